#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// The settings file's text as it was at one moment, so that a load of many keys reads the file
// once. Reads give exactly what IniFile's reads of the same file give.
class IniSnapshot {
public:
    // text is nullopt when the file is missing or cannot be read: every read gives its default.
    explicit IniSnapshot(std::optional<QByteArray> text);

    // The value without surrounding blanks, cut at 2047 characters; defaultValue when the file,
    // the section or the key is missing, or the file cannot be read.
    QString ReadString(const QString &section, const QString &key,
                       const QString &defaultValue) const;
    // Decimal or hexadecimal ($, 0x, 0X, x, X) 32-bit integer; anything else gives defaultValue.
    int ReadInteger(const QString &section, const QString &key, int defaultValue) const;
    // An integer that is not 0.
    bool ReadBool(const QString &section, const QString &key, bool defaultValue) const;

private:
    std::optional<QByteArray> m_text;
};
