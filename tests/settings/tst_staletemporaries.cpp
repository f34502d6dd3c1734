// What interrupted saves leave behind is cleared away at the next start, and nothing else: not a
// save in progress in another running copy, not a user's file beside the settings file, not a
// folder or a link.
#include "filestore.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTest>

#include <chrono>
#include <filesystem>
#include <system_error>

namespace {

enum class Kind { File, Folder, Link };

// A folder with blanks and letters beyond ASCII in its name, as a user's own folder may have.
const QString FolderName = QStringLiteral("Мои часы (копия)");

// Files and folders alike.
bool setModified(const QString &path, qint64 secondsAgo) {
    std::error_code error;
    std::filesystem::last_write_time(
        std::filesystem::path(path.toStdU16String()),
        std::filesystem::file_time_type::clock::now() - std::chrono::seconds(secondsAgo), error);
    return !error;
}

bool create(const QString &path, Kind kind, qint64 secondsAgo) {
    switch (kind) {
    case Kind::Folder:
#ifdef Q_OS_WIN
        // Windows' C library cannot date a folder: it stays new, and only its kind is under test.
        return QDir().mkpath(path);
#else
        return QDir().mkpath(path) && setModified(path, secondsAgo);
#endif
    case Kind::Link: {
        // The link leads to a stale file of another name, which must stay too.
        const QString target = path + QStringLiteral("-target");
        return create(target, Kind::File, secondsAgo) && QFile::link(target, path);
    }
    case Kind::File: {
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write("[Option]\r\n") > 0 &&
               (file.close(), setModified(path, secondsAgo));
    }
    }
    return false;
}

} // namespace

class TestStaleTemporaries : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void entries_data();
    void entries();
    void leftoverNamedAsQtDoesStays();
};

void TestStaleTemporaries::entries_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<int>("secondsAgo");
    QTest::addColumn<bool>("removed");

    // The name a save gives its temporary file: the file's, the program's marker, 12 characters.
    const QString ours = QStringLiteral("Quorvane.ini.quorvane-tmp-k3j9x0qz2mab");
    QTest::addRow("our leftover two minutes old") << ours << Kind::File << 120 << true;
    QTest::addRow("our leftover a day old")
        << QStringLiteral("Quorvane.ini.quorvane-tmp-000000000000") << Kind::File << 86400 << true;
    QTest::addRow("a fresh one, another running copy's save") << ours << Kind::File << 0 << false;
    QTest::addRow("half a minute old") << ours << Kind::File << 30 << false;
    QTest::addRow("the settings file itself")
        << QStringLiteral("Quorvane.ini") << Kind::File << 120 << false;
    // A user's own files beside the settings file, however old.
    for (const char *ending : {"backup", "broken", "before", "bak", "orig"}) {
        QTest::addRow("a user's .%s", ending)
            << QStringLiteral("Quorvane.ini.") + QLatin1String(ending) << Kind::File << 86400
            << false;
    }
    // Named as Qt names its temporary files (a dot and six letters), as this program's saves
    // once did: such a name cannot be told from a user's own.
    QTest::addRow("an old leftover named the old way")
        << QStringLiteral("Quorvane.ini.qWeRtY") << Kind::File << 86400 << false;
    QTest::addRow("the marker without random characters")
        << QStringLiteral("Quorvane.ini.quorvane-tmp-") << Kind::File << 86400 << false;
    QTest::addRow("too few random characters")
        << QStringLiteral("Quorvane.ini.quorvane-tmp-k3j9x0qz2ma") << Kind::File << 86400 << false;
    QTest::addRow("more after the random characters")
        << QStringLiteral("Quorvane.ini.quorvane-tmp-k3j9x0qz2mab.bak") << Kind::File << 86400
        << false;
    QTest::addRow("another file's leftover")
        << QStringLiteral("Settings.ini.quorvane-tmp-k3j9x0qz2mab") << Kind::File << 86400 << false;
    QTest::addRow("a longer name") << QStringLiteral("MyQuorvane.ini.quorvane-tmp-k3j9x0qz2mab")
                                   << Kind::File << 86400 << false;
    QTest::addRow("a folder of that name") << ours << Kind::Folder << 86400 << false;
#ifndef Q_OS_WIN
    QTest::addRow("a link of that name") << ours << Kind::Link << 86400 << false;
#endif
}

void TestStaleTemporaries::entries() {
    QFETCH(QString, name);
    QFETCH(Kind, kind);
    QFETCH(int, secondsAgo);
    QFETCH(bool, removed);

    QTemporaryDir temporary;
    QVERIFY(temporary.isValid());
    const QDir dir(temporary.filePath(FolderName));
    QVERIFY(QDir().mkpath(dir.path()));
    const QString settings = dir.filePath(QStringLiteral("Quorvane.ini"));
    if (name != QLatin1String("Quorvane.ini"))
        QVERIFY(create(settings, Kind::File, 120));
    const QString entry = dir.filePath(name);
    QVERIFY(create(entry, kind, secondsAgo));
    const QStringList before = dir.entryList(QDir::AllEntries | QDir::NoDotAndDotDot);

    FileStore::removeStaleTemporaries(settings);

    QStringList expected = before;
    if (removed)
        expected.removeOne(name);
    QCOMPARE(dir.entryList(QDir::AllEntries | QDir::NoDotAndDotDot), expected);
    QVERIFY(QFileInfo::exists(settings));
}

// The name Qt gives its own temporary files, as an interrupted save of an older version of the
// program left it behind: it stays, as a user's file of that name would.
void TestStaleTemporaries::leftoverNamedAsQtDoesStays() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString settings = dir.filePath(QStringLiteral("Quorvane.ini"));
    QVERIFY(create(settings, Kind::File, 0));
    QString leftover;
    {
        // Without "XXXXXX" in it, the name gets ".XXXXXX" added, as QSaveFile's does.
        QTemporaryFile file(settings);
        file.setAutoRemove(false);
        QVERIFY(file.open());
        leftover = file.fileName();
    }
    QVERIFY(setModified(leftover, 86400));

    FileStore::removeStaleTemporaries(settings);

    QVERIFY2(QFileInfo::exists(leftover), qPrintable(leftover));
    QVERIFY(QFileInfo::exists(settings));
}

QTEST_APPLESS_MAIN(TestStaleTemporaries)
#include "tst_staletemporaries.moc"
