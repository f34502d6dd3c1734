#include "inifile.h"

#include "filestore.h"
#include "initext.h"
#include "integertext.h"
#include "settingserror.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <utility>

namespace {

// The longest value a read returns; longer values are cut.
constexpr qsizetype MaxValueLength = 2047;

} // namespace

IniFile::IniFile(QString path)
    : m_path(std::move(path)) {}

QString IniFile::besideExecutable() {
    return QCoreApplication::applicationDirPath() + QStringLiteral("/Quorvane.ini");
}

// Names and values travel as Latin-1 both ways, so every byte of the file maps to one character
// and back: bytes of whatever code page the file was written in come back unchanged.
QString IniFile::ReadString(const QString &section, const QString &key,
                            const QString &defaultValue) const {
    const std::optional<QByteArray> text = FileStore::read(m_path);
    if (!text)
        return defaultValue;
    const std::optional<QByteArray> value =
        IniText::value(*text, section.toLatin1(), key.toLatin1());
    if (!value)
        return defaultValue;
    return QString::fromLatin1(value->left(MaxValueLength));
}

void IniFile::WriteString(const QString &section, const QString &key, const QString &value) {
    // Read afresh on every write, so that keys another running copy wrote in between survive.
    const std::optional<QByteArray> text = FileStore::read(m_path);
    const auto refused = [this] {
        return SettingsError(QStringLiteral("Unable to write to ") + m_path);
    };
    // A file we cannot read cannot be rewritten without losing what it holds.
    if (!text && QFileInfo::exists(m_path))
        throw refused();
    const QByteArray next =
        IniText::withValue(text, section.toLatin1(), key.toLatin1(), value.toLatin1());
    if (!FileStore::replace(m_path, next))
        throw refused();
}

int IniFile::ReadInteger(const QString &section, const QString &key, int defaultValue) const {
    const QString text = ReadString(section, key, QString());
    return IntegerText::parse(text.toLatin1()).value_or(defaultValue);
}

void IniFile::WriteInteger(const QString &section, const QString &key, int value) {
    WriteString(section, key, QString::number(value));
}

bool IniFile::ReadBool(const QString &section, const QString &key, bool defaultValue) const {
    return ReadInteger(section, key, defaultValue ? 1 : 0) != 0;
}

void IniFile::WriteBool(const QString &section, const QString &key, bool value) {
    WriteString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}
