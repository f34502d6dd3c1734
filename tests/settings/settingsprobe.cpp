// A test helper that performs one settings operation and prints its outcome, so that tests can
// run it as an unprivileged user (a refused write is real only for someone the file system
// refuses), with a small file-size limit (a disk that fills up in the middle of a write), in
// several copies at once, or watch what an operation costs in memory.
//
//   settingsprobe [OPTIONS] read FILE SECTION KEY DEFAULT     prints the value
//   settingsprobe [OPTIONS] load FILE                         prints the eight options, one read
//   settingsprobe [OPTIONS] write FILE SECTION KEY VALUE      prints "ok" or the error
//   settingsprobe [OPTIONS] create-write FILE SECTION KEY VALUE   the same, making a missing
//                                                            folder as a per-user file does
//   settingsprobe [OPTIONS] save FILE SECTION KEY=VALUE...    one batch; "ok" or the error
//   settingsprobe [OPTIONS] saves FILE FIRST COUNT            COUNT batches of the eight options,
//                                                            all set to FIRST, FIRST + 1, ...
//   settingsprobe [OPTIONS] path beside|user                  prints the settings file's path
//                                                            for the placement, as the
//                                                            environment gives it
//   settingsprobe [OPTIONS] autostart machine|user 0|1        prints "ok" or the error
//
// OPTIONS: --file-size-limit BYTES, and --peak-memory, which adds a line "peak-memory-kib N".
#include "autostart.h"
#include "inifile.h"
#include "optionkeys.h"
#include "platform.h"
#include "settingslocation.h"

#include <QCoreApplication>
#include <QStringList>

#include <csignal>
#include <cstdio>
#include <exception>

#ifdef Q_OS_WIN
#include <windows.h>
// windows.h first: psapi.h needs its types.
#include <psapi.h>
#else
#include <sys/resource.h>
#endif

namespace {

void print(const QString &text) {
    std::fputs(qPrintable(text + u'\n'), stdout);
}

int usage() {
    std::fputs("usage: settingsprobe [--file-size-limit BYTES] [--peak-memory] "
               "read|load|write|create-write|save|saves|path|autostart ...\n",
               stderr);
    return 2;
}

#ifdef Q_OS_WIN
// Windows has no per-process limit of file sizes; the tests that need one are skipped there.
bool limitFileSize(unsigned long long) {
    return false;
}

long peakMemoryKib() {
    PROCESS_MEMORY_COUNTERS counters{};
    if (!GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters))
        return 0;
    return long(counters.PeakWorkingSetSize / 1024);
}
#else
bool limitFileSize(rlim_t bytes) {
    // Past the limit a write fails with EFBIG instead of ending the process.
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{bytes, bytes};
    return setrlimit(RLIMIT_FSIZE, &limit) == 0;
}

long peakMemoryKib() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}
#endif

const QString Option = QString::fromLatin1(OptionKeys::Section);

QString load(const QString &path) {
    const IniSnapshot snapshot = IniFile(path).snapshot();
    QStringList values;
    for (const OptionKeys::Key &key : OptionKeys::All) {
        values.append(QString::number(
            snapshot.ReadInteger(Option, QString::fromLatin1(key.name), key.defaultValue)));
    }
    return values.join(u' ');
}

// Every option set to value, in one replace, the way Accept saves them.
void saveAll(IniFile &ini, int value) {
    IniChanges changes;
    for (const OptionKeys::Key &key : OptionKeys::All)
        changes.WriteInteger(QString::fromLatin1(key.name), value);
    ini.Write(Option, changes);
}

bool save(const QString &path, const QString &section, const QStringList &assignments) {
    IniChanges changes;
    for (const QString &assignment : assignments) {
        const qsizetype equals = assignment.indexOf(u'=');
        if (equals < 0)
            return false;
        changes.WriteString(assignment.first(equals), assignment.sliced(equals + 1));
    }
    IniFile(path).Write(section, changes);
    return true;
}

} // namespace

int main(int argc, char *argv[]) {
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    bool reportPeakMemory = false;
    for (;;) {
        if (args.size() >= 2 && args.front() == u"--file-size-limit") {
            if (!limitFileSize(args.at(1).toULongLong()))
                return usage();
            args = args.mid(2);
        } else if (!args.isEmpty() && args.front() == u"--peak-memory") {
            reportPeakMemory = true;
            args = args.mid(1);
        } else {
            break;
        }
    }
    if (args.isEmpty())
        return usage();
    const QString command = args.takeFirst();
    int exitCode = 0;
    try {
        if (command == u"read" && args.size() == 4) {
            print(IniFile(args.at(0)).ReadString(args.at(1), args.at(2), args.at(3)));
        } else if (command == u"load" && args.size() == 1) {
            print(load(args.at(0)));
        } else if (command == u"write" && args.size() == 4) {
            IniFile(args.at(0)).WriteString(args.at(1), args.at(2), args.at(3));
            print(QStringLiteral("ok"));
        } else if (command == u"save" && args.size() >= 3) {
            if (!save(args.at(0), args.at(1), args.mid(2)))
                return usage();
            print(QStringLiteral("ok"));
        } else if (command == u"saves" && args.size() == 3) {
            IniFile ini(args.at(0));
            const int first = args.at(1).toInt();
            const int count = args.at(2).toInt();
            for (int i = 0; i < count; ++i)
                saveAll(ini, first + i);
            print(QStringLiteral("ok"));
        } else if (command == u"create-write" && args.size() == 4) {
            IniFile(args.at(0), IniFile::MissingFolder::Create)
                .WriteString(args.at(1), args.at(2), args.at(3));
            print(QStringLiteral("ok"));
        } else if (command == u"path" && args.size() == 1 &&
                   (args.at(0) == u"beside" || args.at(0) == u"user")) {
            const auto placement = args.at(0) == u"user"
                                       ? SettingsLocation::Placement::UserConfig
                                       : SettingsLocation::Placement::BesideExecutable;
            print(SettingsLocation::locate(placement, SettingsLocation::current()).path);
        } else if (command == u"autostart" && args.size() == 2 &&
                   (args.at(0) == u"machine" || args.at(0) == u"user")) {
            const auto scope =
                args.at(0) == u"user" ? Autostart::Scope::User : Autostart::Scope::Machine;
            Platform::autostart(scope)->apply(args.at(1) == u"1");
            print(QStringLiteral("ok"));
        } else {
            return usage();
        }
    } catch (const std::exception &error) {
        print(QString::fromUtf8(error.what()));
        exitCode = 1;
    }
    if (reportPeakMemory)
        print(QStringLiteral("peak-memory-kib ") + QString::number(peakMemoryKib()));
    return exitCode;
}
