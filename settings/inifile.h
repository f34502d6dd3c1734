#pragma once

#include "inichanges.h"
#include "inisnapshot.h"

#include <QString>

// An INI file in the classic profile format, read and written one key at a time or in batches.
// It holds only the file's path: every read asks the file and every write has reached the disk
// before it returns. Names match without regard to ASCII case; the file is 8-bit text and bytes
// the program does not understand pass through unchanged. Only a regular file of at most
// FileStore::MaxFileSize bytes is read or written; anything else at the path reads as a file that
// cannot be read and refuses writes.
class IniFile {
public:
    // What a save does when the file's folder does not exist.
    enum class MissingFolder {
        Refuse, // the write is refused, as any other
        Create, // the folder and any missing folders above it are made, private to the user
    };

    explicit IniFile(QString path, MissingFolder missingFolder = MissingFolder::Refuse);

    const QString &path() const { return m_path; }

    // The file as it is now, read once, for a load of many keys.
    IniSnapshot snapshot() const;

    // The value without surrounding blanks, cut at 2047 characters; defaultValue when the file,
    // the section or the key is missing, or the file cannot be read.
    QString ReadString(const QString &section, const QString &key,
                       const QString &defaultValue) const;
    // Sets the value in place (or adds section and key); throws SettingsError
    // "Unable to write to <path>" (the path with the system's own separators) when the write is
    // refused, also when the file exists but cannot be read. Never leaves a damaged file.
    void WriteString(const QString &section, const QString &key, const QString &value);

    // Decimal or hexadecimal ($, 0x, 0X, x, X) 32-bit integer; anything else gives defaultValue.
    int ReadInteger(const QString &section, const QString &key, int defaultValue) const;
    void WriteInteger(const QString &section, const QString &key, int value);

    // An integer that is not 0.
    bool ReadBool(const QString &section, const QString &key, bool defaultValue) const;
    void WriteBool(const QString &section, const QString &key, bool value);

    // Writes all the keys of changes into section with one replace of the file: the bytes are
    // those the single writes in the same order would give, and either all keys are saved or,
    // when the write is refused (SettingsError "Unable to write to <path>"), none is and the file
    // stays as it was. The file is read afresh first, so keys another running copy wrote survive.
    void Write(const QString &section, const IniChanges &changes);

private:
    QString m_path;
    MissingFolder m_missingFolder;
};
