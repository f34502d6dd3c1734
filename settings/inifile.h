#pragma once

#include <QString>

// An INI file in the classic profile format, read and written one key at a time. It holds only
// the file's path: every read asks the file and every write has reached the disk before it
// returns. Names match without regard to ASCII case; the file is 8-bit text and bytes the program
// does not understand pass through unchanged.
class IniFile {
public:
    explicit IniFile(QString path);

    // "Quorvane.ini" in the folder of the running executable, absolute.
    static QString besideExecutable();

    const QString &path() const { return m_path; }

    // The value without surrounding blanks, cut at 2047 characters; defaultValue when the file,
    // the section or the key is missing, or the file cannot be read.
    QString ReadString(const QString &section, const QString &key,
                       const QString &defaultValue) const;
    // Sets the value in place (or adds section and key); throws SettingsError
    // "Unable to write to <path>" when the write is refused, also when the file exists but
    // cannot be read. Never leaves a damaged file.
    void WriteString(const QString &section, const QString &key, const QString &value);

    // Decimal or hexadecimal ($, 0x, 0X, x, X) 32-bit integer; anything else gives defaultValue.
    int ReadInteger(const QString &section, const QString &key, int defaultValue) const;
    void WriteInteger(const QString &section, const QString &key, int value);

    // An integer that is not 0.
    bool ReadBool(const QString &section, const QString &key, bool defaultValue) const;
    void WriteBool(const QString &section, const QString &key, bool value);

private:
    QString m_path;
};
