// libFuzzer target for the integer parser. The input is a value's text. Checks: no crash and no
// sanitizer report; the parser agrees with std::from_chars applied to the same forms (decimal with
// an optional sign, hexadecimal after "$", "0x", "0X", "x" or "X" as 32 bits), which accepts a
// text only when every character is part of the number; and a text it accepts is no longer
// accepted with any character after it that no form allows.
#include "integertext.h"

#include <QByteArray>

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string_view>

namespace {

std::optional<int> expected(std::string_view text) {
    for (const std::string_view prefix : {"0x", "0X", "$", "x", "X"}) {
        if (!text.starts_with(prefix))
            continue;
        const std::string_view digits = text.substr(prefix.size());
        std::uint64_t value = 0;
        const auto [end, error] =
            std::from_chars(digits.data(), digits.data() + digits.size(), value, 16);
        if (digits.empty() || error != std::errc() || end != digits.data() + digits.size() ||
            value > 0xFFFFFFFFu)
            return std::nullopt;
        return static_cast<int>(static_cast<std::uint32_t>(value));
    }
    std::string_view number = text;
    if (number.starts_with('+')) {
        number.remove_prefix(1);
        if (number.starts_with('-'))
            return std::nullopt;
    }
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
    if (number.empty() || error != std::errc() || end != number.data() + number.size() ||
        value < INT32_MIN || value > INT32_MAX)
        return std::nullopt;
    return static_cast<int>(value);
}

[[noreturn]] void fail(const char *what, const QByteArray &text) {
    std::fprintf(stderr, "invariant broken: %s: \"%s\"\n", what, text.toHex(' ').constData());
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QByteArray text(reinterpret_cast<const char *>(data), qsizetype(size));
    const std::optional<int> parsed = IntegerText::parse(text);
    if (parsed != expected(std::string_view(text.constData(), size_t(text.size()))))
        fail("parser and from_chars disagree", text);
    if (!parsed)
        return 0;
    for (const char trailing : {' ', '\t', '.', '%', 'g', 'x', '-', '+', '\0', '\xff'}) {
        if (IntegerText::parse(text + trailing))
            fail("a number with a trailing character is accepted", text + trailing);
    }
    return 0;
}
