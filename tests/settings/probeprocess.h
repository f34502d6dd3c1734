#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

// Runs the settings probe in a process of its own, as an unprivileged user when the tests run as
// root: permission bits refuse nothing to root, so only then is a refused write real.
namespace ProbeProcess {

struct Result {
    int exitCode = -1;
    QString output; // the probe's one line, without its line break
    QString errors;
};

// Copies the probe into folder under name, where anyone may run it; returns its path or empty.
QString install(const QString &folder, const QString &name = QStringLiteral("settingsprobe"));

// Whether runs with asUser = true will drop to "nobody" (we are root) and can (setpriv exists).
bool dropsPrivileges();
bool canDropPrivileges();

// Runs the installed probe with arguments; as "nobody" when asUser and we are root. A tracer
// (a command such as strace and its options) runs all of it, the change of user included.
Result run(const QString &probe, const QStringList &arguments, bool asUser = true,
           const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment(),
           const QString &workingDirectory = QString(), const QStringList &tracer = {});

// Sets a file's or folder's mode bits; false when that fails.
bool setMode(const QString &path, unsigned mode);

} // namespace ProbeProcess
