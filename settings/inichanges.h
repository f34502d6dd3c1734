#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <utility>

// Keys of one section to be written together, in the order given: IniFile::Write applies them
// to the file in one replace, with the bytes that writing them one at a time would give.
class IniChanges {
public:
    void WriteString(const QString &key, const QString &value);
    void WriteInteger(const QString &key, int value);
    void WriteBool(const QString &key, bool value);

    bool isEmpty() const { return m_values.isEmpty(); }

    // Key and value as the file's bytes (Latin-1), in the order written.
    const QList<std::pair<QByteArray, QByteArray>> &values() const { return m_values; }

private:
    QList<std::pair<QByteArray, QByteArray>> m_values;
};
