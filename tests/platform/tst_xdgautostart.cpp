#include "probeprocess.h"
#include "xdgautostart.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QString FailedMessage = QStringLiteral("Failed to set data for 'Quorvane'");

QByteArray contents(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool store(const QString &path, const QByteArray &bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray entryFor(const QByteArray &exec, const QByteArray &tryExec) {
    return "[Desktop Entry]\nType=Application\nName=Quorvane\nExec=" + exec +
           "\nTryExec=" + tryExec + "\n";
}

} // namespace

class TestXdgAutostart : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void entryPath_data();
    void entryPath();
    void desktopEntry_data();
    void desktopEntry();
    void writeRewriteDelete();
    void refused_data();
    void refused();
    void pathWithBlankIsQuoted();

private:
    QByteArray m_configDirs;
    bool m_hadConfigDirs = false;
};

void TestXdgAutostart::init() {
    m_hadConfigDirs = qEnvironmentVariableIsSet("XDG_CONFIG_DIRS");
    m_configDirs = qgetenv("XDG_CONFIG_DIRS");
}

void TestXdgAutostart::cleanup() {
    if (m_hadConfigDirs)
        qputenv("XDG_CONFIG_DIRS", m_configDirs);
    else
        qunsetenv("XDG_CONFIG_DIRS");
}

void TestXdgAutostart::entryPath_data() {
    QTest::addColumn<bool>("set");
    QTest::addColumn<QByteArray>("configDirs");
    QTest::addColumn<QString>("expected");

    const QString etc = QStringLiteral("/etc/xdg/autostart/Quorvane.desktop");
    QTest::addRow("unset") << false << QByteArray() << etc;
    QTest::addRow("empty") << true << QByteArray("") << etc;
    QTest::addRow("first folder") << true << QByteArray("/opt/cfg:/etc/xdg")
                                  << QStringLiteral("/opt/cfg/autostart/Quorvane.desktop");
    QTest::addRow("relative and empty entries skipped")
        << true << QByteArray(":cfg:/srv/cfg")
        << QStringLiteral("/srv/cfg/autostart/Quorvane.desktop");
}

void TestXdgAutostart::entryPath() {
    QFETCH(bool, set);
    QFETCH(QByteArray, configDirs);
    QFETCH(QString, expected);

    if (set)
        qputenv("XDG_CONFIG_DIRS", configDirs);
    else
        qunsetenv("XDG_CONFIG_DIRS");
    QCOMPARE(XdgAutostart::entryPath(), expected);
}

void TestXdgAutostart::desktopEntry_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QByteArray>("exec");
    // TryExec is a plain string: no quotes, no field codes, only the escapes of every string.
    QTest::addColumn<QByteArray>("tryExec");

    QTest::addRow("plain") << QStringLiteral("/opt/q/quorvane") << QByteArray("/opt/q/quorvane")
                           << QByteArray("/opt/q/quorvane");
    QTest::addRow("blank") << QStringLiteral("/opt/My Apps/quorvane")
                           << QByteArray("\"/opt/My Apps/quorvane\"")
                           << QByteArray("/opt/My Apps/quorvane");
    QTest::addRow("quote") << QStringLiteral("/opt/a\"b/q") << QByteArray("\"/opt/a\\\\\"b/q\"")
                           << QByteArray("/opt/a\"b/q");
    QTest::addRow("dollar") << QStringLiteral("/opt/a$b/q") << QByteArray("\"/opt/a\\\\$b/q\"")
                            << QByteArray("/opt/a$b/q");
    QTest::addRow("backtick") << QStringLiteral("/opt/a`b/q") << QByteArray("\"/opt/a\\\\`b/q\"")
                              << QByteArray("/opt/a`b/q");
    QTest::addRow("backslash") << QStringLiteral("/opt/a\\b/q")
                               << QByteArray("\"/opt/a\\\\\\\\b/q\"")
                               << QByteArray("/opt/a\\\\b/q");
    QTest::addRow("single quote") << QStringLiteral("/opt/it's/q") << QByteArray("\"/opt/it's/q\"")
                                  << QByteArray("/opt/it's/q");
    QTest::addRow("percent") << QStringLiteral("/opt/100%/q") << QByteArray("/opt/100%%/q")
                             << QByteArray("/opt/100%/q");
    QTest::addRow("percent and blank")
        << QStringLiteral("/opt/50% off/q") << QByteArray("\"/opt/50%% off/q\"")
        << QByteArray("/opt/50% off/q");
    QTest::addRow("tab") << QStringLiteral("/opt/a\tb/q") << QByteArray("\"/opt/a\\tb/q\"")
                         << QByteArray("/opt/a\\tb/q");
    QTest::addRow("newline") << QStringLiteral("/opt/a\nb/q") << QByteArray("\"/opt/a\\nb/q\"")
                             << QByteArray("/opt/a\\nb/q");
    QTest::addRow("non-ASCII") << QStringLiteral("/opt/Часы/q") << QByteArray("/opt/Часы/q")
                               << QByteArray("/opt/Часы/q");
}

void TestXdgAutostart::desktopEntry() {
    QFETCH(QString, path);
    QFETCH(QByteArray, exec);
    QFETCH(QByteArray, tryExec);

    const QByteArray entry = XdgAutostart::desktopEntry(path);
    QCOMPARE(entry, entryFor(exec, tryExec));

    // The desktop's own checker has to agree that the entry is well formed.
    const QString validator =
        QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
    if (validator.isEmpty())
        QSKIP("desktop-file-validate (package desktop-file-utils) is not installed");
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("Quorvane.desktop"));
    QVERIFY(store(file, entry));
    QProcess process;
    process.start(validator, {file});
    QVERIFY(process.waitForFinished(60000));
    const QByteArray report = process.readAllStandardOutput() + process.readAllStandardError();
    QVERIFY2(process.exitCode() == 0, report.constData());
}

void TestXdgAutostart::writeRewriteDelete() {
    QTemporaryDir dir;
    QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("xdg/autostart"))));
    qputenv("XDG_CONFIG_DIRS", QFile::encodeName(dir.filePath(QStringLiteral("xdg"))));
    const QString entry = dir.filePath(QStringLiteral("xdg/autostart/Quorvane.desktop"));
    const QByteArray expected = XdgAutostart::desktopEntry(QCoreApplication::applicationFilePath());

    XdgAutostart().apply(true);
    QCOMPARE(contents(entry), expected);
    // Every session on the machine reads it.
    QVERIFY(QFile::permissions(entry) & QFileDevice::ReadOther);

    QVERIFY(store(entry, "stale"));
    XdgAutostart().apply(true);
    QCOMPARE(contents(entry), expected);

    XdgAutostart().apply(false);
    QVERIFY(!QFile::exists(entry));
    XdgAutostart().apply(false);
    QVERIFY(!QFile::exists(entry));
}

void TestXdgAutostart::refused_data() {
    QTest::addColumn<int>("folderMode"); // -1: no autostart folder
    QTest::addColumn<bool>("entryBefore");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<QString>("expected");

    const QString ok = QStringLiteral("ok");
    QTest::addRow("missing folder, enabled") << -1 << false << true << FailedMessage;
    QTest::addRow("missing folder, disabled") << -1 << false << false << ok;
    QTest::addRow("no right, enabled") << 0555 << false << true << FailedMessage;
    QTest::addRow("no right, enabled, entry stays") << 0555 << true << true << FailedMessage;
    QTest::addRow("no right, disabled, entry stays") << 0555 << true << false << ok;
}

void TestXdgAutostart::refused() {
    QFETCH(int, folderMode);
    QFETCH(bool, entryBefore);
    QFETCH(bool, enabled);
    QFETCH(QString, expected);
    QVERIFY2(ProbeProcess::canDropPrivileges(), "running as root needs setpriv");

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(ProbeProcess::setMode(dir.path(), 0755));
    const QString probe = ProbeProcess::install(dir.filePath(QStringLiteral("bin")));
    QVERIFY(!probe.isEmpty());

    const QString xdg = dir.filePath(QStringLiteral("xdg"));
    const QString folder = xdg + QStringLiteral("/autostart");
    const QString entry = folder + QStringLiteral("/Quorvane.desktop");
    QVERIFY(QDir().mkpath(xdg));
    const QByteArray before("[Desktop Entry]\nType=Application\nName=Quorvane\nExec=/old/q\n");
    if (folderMode >= 0) {
        QVERIFY(QDir().mkpath(folder));
        if (entryBefore)
            QVERIFY(store(entry, before));
        QVERIFY(ProbeProcess::setMode(folder, unsigned(folderMode)));
    }
    const auto guard = qScopeGuard([&] { ProbeProcess::setMode(folder, 0755); });

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_CONFIG_DIRS"), xdg);
    const ProbeProcess::Result result = ProbeProcess::run(
        probe, {QStringLiteral("autostart"), enabled ? QStringLiteral("1") : QStringLiteral("0")},
        true, environment);
    QCOMPARE(result.output, expected);
    QCOMPARE(result.exitCode, expected == FailedMessage ? 1 : 0);

    if (folderMode < 0) {
        QVERIFY(!QFileInfo::exists(folder));
        return;
    }
    ProbeProcess::setMode(folder, 0755);
    QCOMPARE(QFile::exists(entry), entryBefore);
    if (entryBefore)
        QCOMPARE(contents(entry), before);
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System).size(),
             entryBefore ? 1 : 0);
}

void TestXdgAutostart::pathWithBlankIsQuoted() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString root = QDir(dir.path()).canonicalPath();
    const QString probe = ProbeProcess::install(root + QStringLiteral("/my clock"));
    QVERIFY(!probe.isEmpty());
    QVERIFY(QDir().mkpath(root + QStringLiteral("/xdg/autostart")));

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_CONFIG_DIRS"), root + QStringLiteral("/xdg"));
    const ProbeProcess::Result result = ProbeProcess::run(
        probe, {QStringLiteral("autostart"), QStringLiteral("1")}, false, environment);
    QCOMPARE(result.output, QStringLiteral("ok"));
    QCOMPARE(contents(root + QStringLiteral("/xdg/autostart/Quorvane.desktop")),
             entryFor('"' + QFile::encodeName(probe) + '"', QFile::encodeName(probe)));
}

QTEST_GUILESS_MAIN(TestXdgAutostart)
#include "tst_xdgautostart.moc"
