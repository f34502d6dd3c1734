#pragma once

#include <QByteArrayView>

#include <optional>

// The integer forms a settings value may take: decimal with an optional sign, or hexadecimal
// after "$", "0x", "0X", "x" or "X" with no sign, as a 32-bit two's-complement number.
namespace IntegerText {

// The whole text as a 32-bit integer; nullopt for anything else (no partial reading).
std::optional<int> parse(QByteArrayView text);

} // namespace IntegerText
