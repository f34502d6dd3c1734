#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

// A file's bytes as a test sets them up and reads them back, past the code under test.
namespace FileBytes {

inline bool store(const QString &path, const QByteArray &bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Empty when the file cannot be read.
inline QByteArray contents(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace FileBytes
