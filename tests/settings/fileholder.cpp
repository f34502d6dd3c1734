// A Windows test helper that holds a file open the way a virus scanner or a backup program does:
// reading and writing shared, deletion not, so that Windows refuses to rename anything over it.
// It lets go a given time after a save's temporary file has appeared beside the file, and then
// prints the names of the temporary files it saw meanwhile, so that a test can tell one file
// renamed again and again from a save begun anew.
//
//   fileholder FILE MILLISECONDS
//
// Prints "held" as soon as the file is open, then one name a line. Exits 1 when the file cannot
// be opened, 2 when no temporary file appears within a minute.
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QStringList>
#include <QThread>

#include <windows.h>

#include <cstdio>
#include <optional>

namespace {

void print(const QString &line) {
    std::fputs(qPrintable(line + u'\n'), stdout);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char *argv[]) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3) {
        std::fputs("usage: fileholder FILE MILLISECONDS\n", stderr);
        return 2;
    }
    const QFileInfo file(args.at(1));
    const int holdMs = args.at(2).toInt();

    const HANDLE handle = CreateFileW(
        QDir::toNativeSeparators(file.filePath()).toStdWString().c_str(), GENERIC_READ,
        FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return 1;
    print(QStringLiteral("held"));

    const QDir folder = file.dir();
    const QStringList temporaryNames{file.fileName() + QStringLiteral(".quorvane-tmp-*")};
    QSet<QString> seen;
    QDeadlineTimer giveUp(60000);
    std::optional<QDeadlineTimer> letGo;
    while (!letGo || !letGo->hasExpired()) {
        const QStringList names = folder.entryList(temporaryNames, QDir::Files | QDir::Hidden);
        for (const QString &name : names)
            seen.insert(name);
        if (!letGo && !names.isEmpty())
            letGo = QDeadlineTimer(holdMs);
        if (!letGo && giveUp.hasExpired()) {
            CloseHandle(handle);
            return 2;
        }
        QThread::msleep(1);
    }
    CloseHandle(handle);
    for (const QString &name : seen)
        print(name);
    return 0;
}
