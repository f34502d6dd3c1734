#include "xdgautostart.h"

#include "configfolders.h"
#include "filestore.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <optional>

namespace {

// An argument holding any of these has to be quoted in an Exec line.
constexpr QStringView ReservedCharacters = u" \t\n\"'\\><~|&;$*?#()`";
// Inside the quotes these take a backslash.
constexpr QStringView QuotedEscapes = u"\"`$\\";

// The Exec argument for a path: quoted when it holds a reserved character, so that a path with a
// blank is one argument and not a command and its arguments.
QString execArgument(const QString &path) {
    const bool needsQuotes = std::any_of(path.begin(), path.end(),
                                         [](QChar c) { return ReservedCharacters.contains(c); });
    if (!needsQuotes)
        return path;
    QString quoted = QStringLiteral("\"");
    for (const QChar c : path) {
        if (QuotedEscapes.contains(c))
            quoted += u'\\';
        quoted += c;
    }
    return quoted + u'"';
}

// The escapes of every string value of a desktop entry: a backslash is written twice, so a
// literal backslash in a quoted Exec argument ends up as four.
QString escapedValue(const QString &text) {
    QString escaped;
    escaped.reserve(text.size() + 8);
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'\\':
            escaped += QStringLiteral("\\\\");
            break;
        case u'\n':
            escaped += QStringLiteral("\\n");
            break;
        case u'\t':
            escaped += QStringLiteral("\\t");
            break;
        case u'\r':
            escaped += QStringLiteral("\\r");
            break;
        default:
            escaped += c;
        }
    }
    return escaped;
}

// The Exec value: in it a percent sign would start a field code, so a literal one is doubled.
QString execValue(const QString &path) {
    return escapedValue(execArgument(path)).replace(u'%', QStringLiteral("%%"));
}

} // namespace

XdgAutostart::Environment XdgAutostart::Environment::current() {
    return {qEnvironmentVariable("XDG_CONFIG_HOME"), qEnvironmentVariable("XDG_CONFIG_DIRS"),
            QDir::homePath()};
}

XdgAutostart::XdgAutostart(Scope scope)
    : m_scope(scope) {}

QString XdgAutostart::entryPath(Scope scope, const Environment &environment) {
    const QString configFolder =
        scope == Scope::User ? ConfigFolders::user(environment.xdgConfigHome, environment.home)
                             : ConfigFolders::system(environment.xdgConfigDirs);
    return ConfigFolders::joined(configFolder, QStringLiteral("autostart/Quorvane.desktop"));
}

QByteArray XdgAutostart::desktopEntry(const QString &executablePath) {
    const QString text = QStringLiteral("[Desktop Entry]\n"
                                        "Type=Application\n"
                                        "Name=Quorvane\n"
                                        "Exec=") +
                         execValue(executablePath) +
                         // Once the program is gone (a package removed, a folder deleted), the
                         // desktop skips the entry instead of failing to start it.
                         QStringLiteral("\nTryExec=") + escapedValue(executablePath) + u'\n';
    return text.toUtf8();
}

void XdgAutostart::apply(bool enabled) {
    const QString path = entryPath(m_scope, Environment::current());
    if (!enabled) {
        // Nothing to report: no entry, or no right to remove it, leaves things as they are.
        QFile::remove(path);
        return;
    }
    std::optional<QFileDevice::Permissions> permissions;
    if (m_scope == Scope::Machine) {
        // Every user's session reads the entry, so it is readable by all whatever the umask. The
        // autostart folder belongs to the system; it is never created here.
        permissions = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                      QFileDevice::ReadOther;
    } else if (!FileStore::makeFolders(QFileInfo(path).path())) {
        throw AutostartRefused();
    }
    if (!FileStore::replace(path, desktopEntry(QCoreApplication::applicationFilePath()),
                            permissions))
        throw AutostartRefused();
}
