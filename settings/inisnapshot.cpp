#include "inisnapshot.h"

#include "initext.h"
#include "integertext.h"

#include <utility>

namespace {

// The longest value a read returns; longer values are cut.
constexpr qsizetype MaxValueLength = 2047;

} // namespace

IniSnapshot::IniSnapshot(std::optional<QByteArray> text)
    : m_text(std::move(text)) {}

// Names and values travel as Latin-1 both ways, so every byte of the file maps to one character
// and back: bytes of whatever code page the file was written in come back unchanged.
QString IniSnapshot::ReadString(const QString &section, const QString &key,
                                const QString &defaultValue) const {
    if (!m_text)
        return defaultValue;
    const std::optional<QByteArray> value =
        IniText::value(*m_text, section.toLatin1(), key.toLatin1());
    if (!value)
        return defaultValue;
    return QString::fromLatin1(value->left(MaxValueLength));
}

int IniSnapshot::ReadInteger(const QString &section, const QString &key, int defaultValue) const {
    const QString text = ReadString(section, key, QString());
    return IntegerText::parse(text.toLatin1()).value_or(defaultValue);
}

bool IniSnapshot::ReadBool(const QString &section, const QString &key, bool defaultValue) const {
    return ReadInteger(section, key, defaultValue ? 1 : 0) != 0;
}
