// The key of one clock: the same settings file gives the same key however its path is written,
// another file or another desktop session another key.
#include "instancekey.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {
#ifdef Q_OS_WIN
constexpr bool HasLinks = false;
#else
constexpr bool HasLinks = true;
#endif
} // namespace

class TestInstanceKey : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Runs before every test function and before every data row, so each row gets a fresh
    // temporary folder holding only a/b; that is why the link made in sameFileSameKey never
    // already exists.
    void init() {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        QVERIFY(QDir(m_dir->path()).mkpath(QStringLiteral("a/b")));
    }

    void keyIsShortHex() {
        // The key is 32 lowercase hex digits even with an empty session.
        const QString key = InstanceKey::of(path("a/Quorvane.ini"), {}, Qt::CaseSensitive);
        QVERIFY(QRegularExpression(QStringLiteral("^[0-9a-f]{32}$")).match(key).hasMatch());
    }

    void sameFileSameKey_data() {
        QTest::addColumn<QString>("spelling");
        QTest::addRow("with . and ..") << QStringLiteral("a/b/../Quorvane.ini");
        QTest::addRow("doubled slashes") << QStringLiteral("a//./Quorvane.ini");
        QTest::addRow("through a linked folder") << QStringLiteral("link/Quorvane.ini");
    }
    // Each spelling is compared twice, first before the settings file exists and then after it is
    // written, so the key must not depend on whether the file is there yet.
    void sameFileSameKey() {
        QFETCH(QString, spelling);
        if (spelling.contains(QStringLiteral("link")) && !HasLinks)
            QSKIP("QFile::link makes a shortcut on Windows, which the file system does not follow");
        // Made for every row, even those that never use it.
        QVERIFY(QFile::link(path("a"), path("link")));
        for (const bool exists : {false, true}) {
            if (exists)
                writeFile(path("a/Quorvane.ini"));
            QCOMPARE(InstanceKey::of(path(spelling), QStringLiteral("x11::0"), Qt::CaseSensitive),
                     InstanceKey::of(path("a/Quorvane.ini"), QStringLiteral("x11::0"),
                                     Qt::CaseSensitive));
        }
    }

    // Two folders' files linked to one file are one file: one clock.
    void linkedFileSameKey() {
        if (!HasLinks)
            QSKIP("QFile::link makes a shortcut on Windows, which the file system does not follow");
        writeFile(path("a/Quorvane.ini"));
        // The second path is a link to the file itself rather than to a folder.
        QVERIFY(QFile::link(path("a/Quorvane.ini"), path("a/b/Quorvane.ini")));
        QCOMPARE(InstanceKey::of(path("a/b/Quorvane.ini"), {}, Qt::CaseSensitive),
                 InstanceKey::of(path("a/Quorvane.ini"), {}, Qt::CaseSensitive));
    }

    void otherKeys_data() {
        QTest::addColumn<QString>("settings");
        QTest::addColumn<QString>("session");
        QTest::addColumn<QString>("otherSettings");
        QTest::addColumn<QString>("otherSession");
        QTest::addRow("another folder") << QStringLiteral("a/Quorvane.ini") << QString()
                                        << QStringLiteral("a/b/Quorvane.ini") << QString();
        QTest::addRow("another display")
            << QStringLiteral("a/Quorvane.ini") << QStringLiteral("x11::0")
            << QStringLiteral("a/Quorvane.ini") << QStringLiteral("x11::1");
        QTest::addRow("another case, where case counts")
            << QStringLiteral("a/Quorvane.ini") << QString() << QStringLiteral("a/QUORVANE.INI")
            << QString();
        // Neither "new" nor "new/other" exists, so the two paths cannot be told apart by resolving
        // them on disk; the keys must still differ.
        QTest::addRow("a folder not made yet")
            << QStringLiteral("new/Quorvane.ini") << QString()
            << QStringLiteral("new/other/Quorvane.ini") << QString();
    }
    void otherKeys() {
        QFETCH(QString, settings);
        QFETCH(QString, session);
        QFETCH(QString, otherSettings);
        QFETCH(QString, otherSession);
        QVERIFY(InstanceKey::of(path(settings), session, Qt::CaseSensitive) !=
                InstanceKey::of(path(otherSettings), otherSession, Qt::CaseSensitive));
    }

    // Where the file system ignores case, so does the key.
    void caseIgnoredWhereTheFileSystemDoes() {
        QCOMPARE(InstanceKey::of(path("a/Quorvane.ini"), {}, Qt::CaseInsensitive),
                 InstanceKey::of(path("a/QUORVANE.INI"), {}, Qt::CaseInsensitive));
        // These paths do not exist at all, yet case is still ignored.
        QCOMPARE(InstanceKey::of(QStringLiteral("/Nowhere/Quorvane.ini"), {}, Qt::CaseInsensitive),
                 InstanceKey::of(QStringLiteral("/NOWHERE/quorvane.ini"), {}, Qt::CaseInsensitive));
    }

    void x11Session_data() {
        QTest::addColumn<QString>("display");
        QTest::addColumn<QString>("session");
        // The session keeps the host and the display number and drops the screen number: ":0.1"
        // gives "x11::0", and "host.example:10.0" gives "x11:host.example:10".
        QTest::addRow("local") << QStringLiteral(":0") << QStringLiteral("x11::0");
        QTest::addRow("screen 0") << QStringLiteral(":0.0") << QStringLiteral("x11::0");
        QTest::addRow("screen 1, same server")
            << QStringLiteral(":0.1") << QStringLiteral("x11::0");
        QTest::addRow("another server") << QStringLiteral(":1") << QStringLiteral("x11::1");
        QTest::addRow("over the network")
            << QStringLiteral("host.example:10.0") << QStringLiteral("x11:host.example:10");
        // With no display, the session is "x11:" with nothing after the colon.
        QTest::addRow("none") << QString() << QStringLiteral("x11:");
    }
    void x11Session() {
        QFETCH(QString, display);
        QFETCH(QString, session);
        QCOMPARE(InstanceKey::x11Session(display), session);
    }

    // The first path exists, so it is compared against the canonical form of the temporary folder.
    // When "new" is missing, the expected path keeps the temporary folder exactly as written, with
    // "x/.." folded away.
    void canonicalPathOfMissingParts() {
        QCOMPARE(InstanceKey::canonicalPath(path("a/b/../Quorvane.ini")),
                 QDir(m_dir->path()).canonicalPath() + QStringLiteral("/a/Quorvane.ini"));
        QCOMPARE(InstanceKey::canonicalPath(path("new/x/../Quorvane.ini")),
                 m_dir->path() + QStringLiteral("/new/Quorvane.ini"));
    }

private:
    QString path(const char *relative) const { return path(QString::fromUtf8(relative)); }
    // Joins with a forward slash, so the spellings in the data rows are used exactly as written.
    QString path(const QString &relative) const { return m_dir->path() + u'/' + relative; }
    // Creates an empty file, or empties an existing one; opening it is enough.
    static void writeFile(const QString &file) {
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly));
    }

    // Replaced in every init, which deletes the previous row's folder.
    std::unique_ptr<QTemporaryDir> m_dir;
};

QTEST_GUILESS_MAIN(TestInstanceKey)
#include "tst_instancekey.moc"
