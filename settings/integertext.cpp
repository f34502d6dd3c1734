/*
 * Reads a settings value as a 32-bit integer: parse picks the hex reader after a "0x", "0X", "$",
 * "x" or "X" prefix and the decimal reader otherwise, and either fails on any byte it does not
 * accept.
 */
#include "integertext.h"

#include <QtGlobal>

namespace IntegerText {
namespace {

int hexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

std::optional<int> parseHex(QByteArrayView digits) {
    if (digits.isEmpty())
        return std::nullopt;
    quint64 value = 0;
    for (const char c : digits) {
        const int digit = hexDigit(c);
        if (digit < 0)
            return std::nullopt;
        // The bound is checked after every digit, so value stays below 16 times 2^32 and the
        // quint64 can never overflow.
        value = value * 16 + quint64(digit);
        // Leading zeros keep the value small, so any length of them is fine.
        if (value > 0xFFFFFFFFu)
            return std::nullopt;
    }
    // Eight hex digits are the 32 bits of a two's-complement number: FFFFFFFF is -1.
    return static_cast<int>(static_cast<quint32>(value));
}

std::optional<int> parseDecimal(QByteArrayView text) {
    bool negative = false;
    if (text.startsWith('+') || text.startsWith('-')) {
        negative = text.front() == '-';
        text = text.sliced(1);
    }
    // A lone sign, or no text at all, is rejected here.
    if (text.isEmpty())
        return std::nullopt;
    // The negative bound is one larger: "-2147483648" reaches exactly 2147483648, and negating
    // that in qint64 gives the int minimum.
    const qint64 limit = negative ? 2147483648LL : 2147483647LL;
    qint64 value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
        if (value > limit)
            return std::nullopt;
    }
    return static_cast<int>(negative ? -value : value);
}

} // namespace

std::optional<int> parse(QByteArrayView text) {
    if (text.startsWith("0x") || text.startsWith("0X"))
        return parseHex(text.sliced(2));
    if (text.startsWith('$') || text.startsWith('x') || text.startsWith('X'))
        return parseHex(text.sliced(1));
    return parseDecimal(text);
}

} // namespace IntegerText
