/*
 * Each read takes a fresh IniSnapshot, so every single read loads the whole file once. Single
 * writes become a one-key IniChanges and go through Write, which rereads the file, folds the
 * changes into its text with IniText::withValue in order, and replaces the file in one step,
 * throwing SettingsError when any step is refused.
 */
#include "inifile.h"

#include "filestore.h"
#include "initext.h"
#include "settingserror.h"

#include <QDir>
#include <QFileInfo>

#include <utility>

IniFile::IniFile(QString path, MissingFolder missingFolder)
    : m_path(std::move(path))
    , m_missingFolder(missingFolder) {}

IniSnapshot IniFile::snapshot() const {
    FileStore::Contents contents = FileStore::read(m_path);
    // A missing file and an unreadable one both give a snapshot whose reads all return their
    // defaults.
    if (contents.state != FileStore::Contents::State::Read)
        return IniSnapshot(std::nullopt);
    return IniSnapshot(std::move(contents.bytes));
}

QString IniFile::ReadString(const QString &section, const QString &key,
                            const QString &defaultValue) const {
    return snapshot().ReadString(section, key, defaultValue);
}

void IniFile::WriteString(const QString &section, const QString &key, const QString &value) {
    IniChanges changes;
    changes.WriteString(key, value);
    Write(section, changes);
}

int IniFile::ReadInteger(const QString &section, const QString &key, int defaultValue) const {
    return snapshot().ReadInteger(section, key, defaultValue);
}

void IniFile::WriteInteger(const QString &section, const QString &key, int value) {
    WriteString(section, key, QString::number(value));
}

bool IniFile::ReadBool(const QString &section, const QString &key, bool defaultValue) const {
    return snapshot().ReadBool(section, key, defaultValue);
}

void IniFile::WriteBool(const QString &section, const QString &key, bool value) {
    WriteString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void IniFile::Write(const QString &section, const IniChanges &changes) {
    if (changes.isEmpty())
        return;
    const auto refused = [this] {
        // The path as the user writes it on the system: backslashes on Windows.
        return SettingsError(QStringLiteral("Unable to write to ") +
                             QDir::toNativeSeparators(m_path));
    };
    // Read afresh on every save, so that keys another running copy wrote in between survive.
    const FileStore::Contents contents = FileStore::read(m_path);
    // A file we cannot read cannot be rewritten without losing what it holds.
    if (contents.state == FileStore::Contents::State::Unreadable)
        throw refused();
    const QByteArray sectionName = section.toLatin1();
    // nullopt stands for no file: the first withValue then starts the text with the section header
    // and the key line.
    std::optional<QByteArray> text;
    if (contents.exists())
        text = contents.bytes;
    else if (m_missingFolder == MissingFolder::Create &&
             !FileStore::makeFolders(QFileInfo(m_path).absolutePath()))
        throw refused();
    // Each change works on the text the previous one built, so a repeated key ends with its last
    // value, as separate writes would.
    for (const auto &[key, value] : changes.values())
        text = IniText::withValue(text, sectionName, key, value);
    // changes is not empty, so the loop has set text by now.
    if (!FileStore::replace(m_path, *text))
        throw refused();
}
