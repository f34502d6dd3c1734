// What interrupted saves leave behind is cleared away at the next start, and nothing else: not a
// save in progress in another running copy, not a file of another name, not a folder or a link.
#include "filestore.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTest>

namespace {

enum class Kind { File, Folder, Link };

// A folder with blanks and letters beyond ASCII in its name, as a user's own folder may have.
const QString FolderName = QStringLiteral("Мои часы (копия)");

bool setModified(const QString &path, qint64 secondsAgo) {
    QFile file(path);
    return file.open(QIODevice::ReadWrite) &&
           file.setFileTime(QDateTime::currentDateTimeUtc().addSecs(-secondsAgo),
                            QFileDevice::FileModificationTime);
}

bool create(const QString &path, Kind kind, qint64 secondsAgo) {
    switch (kind) {
    case Kind::Folder:
        return QDir().mkpath(path);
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
    void leftoverAsQtNamesIt();
};

void TestStaleTemporaries::entries_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<int>("secondsAgo");
    QTest::addColumn<bool>("removed");

    QTest::addRow("a leftover two minutes old")
        << QStringLiteral("Quorvane.ini.qWeRtY") << Kind::File << 120 << true;
    QTest::addRow("a leftover a day old")
        << QStringLiteral("Quorvane.ini.ABCDEF") << Kind::File << 86400 << true;
    QTest::addRow("a fresh one, a save in progress")
        << QStringLiteral("Quorvane.ini.qWeRtY") << Kind::File << 0 << false;
    QTest::addRow("half a minute old")
        << QStringLiteral("Quorvane.ini.qWeRtY") << Kind::File << 30 << false;
    QTest::addRow("the settings file itself")
        << QStringLiteral("Quorvane.ini") << Kind::File << 120 << false;
    QTest::addRow("five letters") << QStringLiteral("Quorvane.ini.qWeRt") << Kind::File << 120
                                  << false;
    QTest::addRow("seven letters")
        << QStringLiteral("Quorvane.ini.qWeRtYu") << Kind::File << 120 << false;
    QTest::addRow("a digit among them")
        << QStringLiteral("Quorvane.ini.qWe4tY") << Kind::File << 120 << false;
    QTest::addRow("a backup") << QStringLiteral("Quorvane.ini.bak") << Kind::File << 120 << false;
    QTest::addRow("another file's leftover")
        << QStringLiteral("Settings.ini.qWeRtY") << Kind::File << 120 << false;
    QTest::addRow("a longer name")
        << QStringLiteral("MyQuorvane.ini.qWeRtY") << Kind::File << 120 << false;
    QTest::addRow("no dot") << QStringLiteral("Quorvane.iniqWeRtY") << Kind::File << 120 << false;
    QTest::addRow("a folder of that name")
        << QStringLiteral("Quorvane.ini.qWeRtY") << Kind::Folder << 120 << false;
#ifndef Q_OS_WIN
    QTest::addRow("a link of that name")
        << QStringLiteral("Quorvane.ini.qWeRtY") << Kind::Link << 120 << false;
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

// The name the save's temporary file gets from Qt, left behind as an interrupted save leaves it.
void TestStaleTemporaries::leftoverAsQtNamesIt() {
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
    QVERIFY(setModified(leftover, 120));

    FileStore::removeStaleTemporaries(settings);

    QVERIFY2(!QFileInfo::exists(leftover), qPrintable(leftover));
    QVERIFY(QFileInfo::exists(settings));
}

QTEST_APPLESS_MAIN(TestStaleTemporaries)
#include "tst_staletemporaries.moc"
