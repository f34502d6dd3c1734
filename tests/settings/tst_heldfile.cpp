// A save that meets the settings file held open by another program (a virus scanner, a backup
// program) without deletion shared, which makes Windows refuse the rename: the same temporary file
// is renamed again until the holder lets go, for about half a second. A holder that stays longer
// gets the error box with the path as Windows writes it, and nothing is lost or left behind.
#include "errordisplay.h"
#include "filebytes.h"
#include "inifile.h"
#include "settingserror.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

class TestHeldFile : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void save_data();
    void save();
};

void TestHeldFile::save_data() {
    QTest::addColumn<int>("holdMs"); // after the save's temporary file appears
    QTest::addColumn<bool>("saved");

    QTest::addRow("let go within the retries") << 100 << true;
    QTest::addRow("held for longer") << 3000 << false;
}

void TestHeldFile::save() {
    QFETCH(int, holdMs);
    QFETCH(bool, saved);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString folder = dir.filePath(QStringLiteral("Мои часы"));
    QVERIFY(QDir().mkdir(folder));
    const QString path = folder + QStringLiteral("/Quorvane.ini");
    const QByteArray original("[Option]\r\nLeft=123\r\n");
    QVERIFY(FileBytes::store(path, original));

    QProcess holder;
    holder.start(QStringLiteral(QUORVANE_FILE_HOLDER), {path, QString::number(holdMs)});
    QVERIFY2(holder.waitForReadyRead(60000), qPrintable(holder.errorString()));
    QCOMPARE(holder.readLine().trimmed(), QByteArray("held"));

    QString error;
    try {
        IniChanges changes;
        changes.WriteInteger(QStringLiteral("Left"), -1);
        changes.WriteInteger(QStringLiteral("Top"), 2);
        IniFile(path).Write(QStringLiteral("Option"), changes);
    } catch (const SettingsError &refused) {
        error = QString::fromUtf8(refused.what());
    }

    QVERIFY(holder.waitForFinished(60000));
    QCOMPARE(holder.exitCode(), 0);
    // One temporary file for the whole save, however often its rename was refused.
    const QList<QByteArray> seen = holder.readAllStandardOutput().trimmed().split('\n');
    QCOMPARE(seen.size(), 1);
    QVERIFY2(seen.front().trimmed().startsWith("Quorvane.ini.quorvane-tmp-"), seen.front());

    if (saved) {
        QCOMPARE(error, QString());
        QCOMPARE(FileBytes::contents(path), QByteArray("[Option]\r\nLeft=-1\r\nTop=2\r\n"));
    } else {
        // What the error box shows: the path with backslashes, as Windows writes it.
        const QString shown = ErrorDisplay::withFullStop(error);
        QCOMPARE(shown,
                 QStringLiteral("Unable to write to ") + QDir::toNativeSeparators(path) + u'.');
        QVERIFY2(shown.contains(QStringLiteral(":\\")) && !shown.contains(u'/'), qPrintable(shown));
        QCOMPARE(FileBytes::contents(path), original);
    }
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System),
             QStringList{QStringLiteral("Quorvane.ini")});
}

QTEST_GUILESS_MAIN(TestHeldFile)
#include "tst_heldfile.moc"
