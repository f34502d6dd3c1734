#include "probeprocess.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#ifndef Q_OS_WIN
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace ProbeProcess {
namespace {

QString setprivPath() {
    return QStandardPaths::findExecutable(QStringLiteral("setpriv"));
}

} // namespace

QString install(const QString &folder, const QString &name) {
#ifdef Q_OS_WIN
    // Windows starts only programs whose name says they are one.
    const QString target = folder + u'/' + name + QStringLiteral(".exe");
#else
    const QString target = folder + u'/' + name;
#endif
    if (!QDir().mkpath(folder) || !QFile::copy(QStringLiteral(QUORVANE_SETTINGS_PROBE), target))
        return QString();
    if (!setMode(folder, 0755) || !setMode(target, 0755))
        return QString();
    return target;
}

bool dropsPrivileges() {
#ifdef Q_OS_WIN
    // Refusals there come from attributes that hold for every user alike.
    return false;
#else
    return ::geteuid() == 0;
#endif
}

bool canDropPrivileges() {
    return !dropsPrivileges() || !setprivPath().isEmpty();
}

Result run(const QString &probe, const QStringList &arguments, bool asUser,
           const QProcessEnvironment &environment, const QString &workingDirectory,
           const QStringList &tracer) {
    QStringList command = tracer;
    if (asUser && dropsPrivileges()) {
        command += QStringList{setprivPath(), QStringLiteral("--reuid=nobody"),
                               QStringLiteral("--regid=nogroup"), QStringLiteral("--clear-groups")};
    }
    command += probe;
    command += arguments;
    QProcess process;
    process.setProgram(command.takeFirst());
    process.setArguments(command);
    process.setProcessEnvironment(environment);
    if (!workingDirectory.isEmpty())
        process.setWorkingDirectory(workingDirectory);
    // Wine on a busy machine now and then refuses to create a process ("Internal error"): a
    // probe that never started has done nothing yet, so it is started again.
    for (int attempt = 0; attempt < 3; ++attempt) {
        process.start();
        if (process.waitForStarted(60000) || process.error() != QProcess::FailedToStart)
            break;
    }
    Result result;
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit) {
        result.errors =
            process.errorString() + u'\n' + QString::fromUtf8(process.readAllStandardError());
        return result;
    }
    result.exitCode = process.exitCode();
    result.output = QString::fromUtf8(process.readAllStandardOutput());
    // Windows' C library ends the lines of standard output in CR LF.
    result.output.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    if (result.output.endsWith(u'\n'))
        result.output.chop(1);
    result.errors = QString::fromUtf8(process.readAllStandardError());
    return result;
}

bool setMode(const QString &path, unsigned mode) {
#ifdef Q_OS_WIN
    // Only the owner's write bit has a counterpart: the read-only attribute.
    QFileDevice::Permissions permissions = QFileDevice::ReadOwner | QFileDevice::ReadUser;
    if (mode & 0200)
        permissions |= QFileDevice::WriteOwner | QFileDevice::WriteUser;
    return QFile::setPermissions(path, permissions);
#else
    return ::chmod(QFile::encodeName(path).constData(), mode_t(mode)) == 0;
#endif
}

} // namespace ProbeProcess
