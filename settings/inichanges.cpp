/*
 * Queues key and value pairs as Latin-1 bytes in call order; integers and bools become the text
 * IniFile's single writes use.
 */
#include "inichanges.h"

void IniChanges::WriteString(const QString &key, const QString &value) {
    m_values.append({key.toLatin1(), value.toLatin1()});
}

void IniChanges::WriteInteger(const QString &key, int value) {
    WriteString(key, QString::number(value));
}

void IniChanges::WriteBool(const QString &key, bool value) {
    WriteString(key, value ? QStringLiteral("1") : QStringLiteral("0"));
}
