/*
 * Turns a settings path and a session name into a key: the resolved path, case-folded where asked,
 * is joined to the session with a NUL and hashed with SHA-256.
 */
#include "instancekey.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>

namespace InstanceKey {

QString canonicalPath(const QString &settingsPath) {
    const QFileInfo file(settingsPath);
    if (const QString canonical = file.canonicalFilePath(); !canonical.isEmpty())
        return canonical;
    if (const QString folder = file.absoluteDir().canonicalPath(); !folder.isEmpty())
        return folder + u'/' + file.fileName();
    return QDir::cleanPath(file.absoluteFilePath());
}

QString of(const QString &settingsPath, const QString &session, Qt::CaseSensitivity pathCase) {
    QString path = canonicalPath(settingsPath);
    if (pathCase == Qt::CaseInsensitive)
        path = path.toCaseFolded();
    // No path or environment variable holds a NUL, so path and session cannot run together.
    const QByteArray hash =
        QCryptographicHash::hash((path + QChar(0) + session).toUtf8(), QCryptographicHash::Sha256);
    // The first 16 bytes of the digest, written as 32 lowercase hexadecimal digits.
    return QString::fromLatin1(hash.left(16).toHex());
}

QString x11Session(const QString &display) {
    QString server = display;
    const qsizetype colon = server.lastIndexOf(u':');
    const qsizetype dot = server.lastIndexOf(u'.');
    // Only a dot after the last colon is a screen number, so ":0.1" becomes ":0", while a host
    // name with dots before the colon stays whole.
    if (colon >= 0 && dot > colon)
        server.truncate(dot);
    return QStringLiteral("x11:") + server;
}

} // namespace InstanceKey
