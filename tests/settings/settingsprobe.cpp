// A test helper that performs one settings operation and prints its outcome, so that tests can
// run it as an unprivileged user (a refused write is real only for someone the file system
// refuses) or with a small file-size limit (a disk that fills up in the middle of a write).
//
//   settingsprobe [--file-size-limit BYTES] read FILE SECTION KEY DEFAULT   prints the value
//   settingsprobe [--file-size-limit BYTES] write FILE SECTION KEY VALUE    prints "ok" or the
//   error settingsprobe path                                                      prints
//   besideExecutable() settingsprobe autostart 0|1 prints "ok" or the error
#include "inifile.h"
#include "xdgautostart.h"

#include <QCoreApplication>
#include <QStringList>

#include <csignal>
#include <cstdio>
#include <exception>
#include <sys/resource.h>

namespace {

void print(const QString &text) {
    std::fputs(qPrintable(text + u'\n'), stdout);
}

int usage() {
    std::fputs("usage: settingsprobe [--file-size-limit BYTES] read|write|path|autostart ...\n",
               stderr);
    return 2;
}

void limitFileSize(rlim_t bytes) {
    // Past the limit a write fails with EFBIG instead of ending the process.
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{bytes, bytes};
    setrlimit(RLIMIT_FSIZE, &limit);
}

} // namespace

int main(int argc, char *argv[]) {
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    if (args.size() >= 2 && args.front() == u"--file-size-limit") {
        limitFileSize(args.at(1).toULongLong());
        args = args.mid(2);
    }
    if (args.isEmpty())
        return usage();
    const QString command = args.takeFirst();
    try {
        if (command == u"read" && args.size() == 4) {
            print(IniFile(args.at(0)).ReadString(args.at(1), args.at(2), args.at(3)));
        } else if (command == u"write" && args.size() == 4) {
            IniFile(args.at(0)).WriteString(args.at(1), args.at(2), args.at(3));
            print(QStringLiteral("ok"));
        } else if (command == u"path" && args.isEmpty()) {
            print(IniFile::besideExecutable());
        } else if (command == u"autostart" && args.size() == 1) {
            XdgAutostart().apply(args.at(0) == u"1");
            print(QStringLiteral("ok"));
        } else {
            return usage();
        }
    } catch (const std::exception &error) {
        print(QString::fromUtf8(error.what()));
        return 1;
    }
    return 0;
}
