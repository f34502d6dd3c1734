/*
 * Checks where the autostart entry goes, what bytes it holds, and how writing, rewriting and
 * deleting it behave, including for a user without administrator rights. Pure cases call
 * XdgAutostart::entryPath and XdgAutostart::desktopEntry with values given as arguments. The write
 * cases set XDG_CONFIG_DIRS and XDG_CONFIG_HOME in this process, and init and cleanup save and
 * restore them around every row. The unprivileged cases run an installed probe program in a child
 * process with its own environment and then inspect the folders it left.
 */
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

#include <optional>
#include <utility>
#include <vector>

namespace {

// The probe's output when the entry cannot be written; unprivileged expects exit code 1 exactly
// when the output is this text.
const QString FailedMessage = QStringLiteral("Failed to set data for 'Quorvane'");

// A missing or unreadable file gives an empty array, which never equals a generated entry.
QByteArray contents(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// True only when the file opens and every byte is written; a short write counts as failure.
bool store(const QString &path, const QByteArray &bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The exact bytes expected from desktopEntry, with Exec before TryExec and a newline after each
// line; callers pass both values already escaped.
QByteArray entryFor(const QByteArray &exec, const QByteArray &tryExec) {
    return "[Desktop Entry]\nType=Application\nName=Quorvane\nExec=" + exec +
           "\nTryExec=" + tryExec + "\n";
}

} // namespace

using Scope = Autostart::Scope;
// Needed so Scope can be a data column for addColumn and QFETCH.
Q_DECLARE_METATYPE(Scope)

class TestXdgAutostart : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void entryPath_data();
    void entryPath();
    void desktopEntry_data();
    void desktopEntry();
    void writeRewriteDelete_data();
    void writeRewriteDelete();
    void unprivileged_data();
    void unprivileged();
    void pathWithBlankIsQuoted();

private:
    // The variables the tests set in this process, with their values before.
    std::vector<std::pair<const char *, std::optional<QByteArray>>> m_saved;
};

// Runs before every row; nullopt marks a variable that was unset, so cleanup can unset it again
// rather than set it to empty.
void TestXdgAutostart::init() {
    m_saved.clear();
    for (const char *name : {"XDG_CONFIG_DIRS", "XDG_CONFIG_HOME"}) {
        m_saved.emplace_back(name, qEnvironmentVariableIsSet(name)
                                       ? std::optional<QByteArray>(qgetenv(name))
                                       : std::nullopt);
    }
}

// Runs after every row, putting back the values init recorded, whatever the row set with qputenv.
void TestXdgAutostart::cleanup() {
    for (const auto &[name, value] : m_saved) {
        if (value)
            qputenv(name, *value);
        else
            qunsetenv(name);
    }
}

// Only builds strings; entryPath gets them as arguments, so these rows touch no environment.
void TestXdgAutostart::entryPath_data() {
    QTest::addColumn<Scope>("scope");
    QTest::addColumn<QString>("xdgConfigHome");
    QTest::addColumn<QString>("xdgConfigDirs");
    QTest::addColumn<QString>("home");
    QTest::addColumn<QString>("expected");

    const QString home = QStringLiteral("/home/jo");
    const QString etc = QStringLiteral("/etc/xdg/autostart/Quorvane.desktop");
    const QString inHome = QStringLiteral("/home/jo/.config/autostart/Quorvane.desktop");
    const QString configHome = QStringLiteral("/srv/jo");
    const QString configDirs = QStringLiteral("/opt/cfg:/etc/xdg");

    // The machine's: the first absolute folder of $XDG_CONFIG_DIRS, whatever the user's are.
    const Scope machine = Scope::Machine;
    // An empty $XDG_CONFIG_DIRS falls back to /etc/xdg, and the user's configHome being set
    // changes nothing.
    QTest::addRow("machine: unset") << machine << configHome << QString() << home << etc;
    QTest::addRow("machine: first folder") << machine << configHome << configDirs << home
                                           << QStringLiteral("/opt/cfg/autostart/Quorvane.desktop");
    // ":cfg:/srv/cfg" splits into "", "cfg" and "/srv/cfg"; the first two are skipped, so the
    // entry goes under /srv/cfg.
    QTest::addRow("machine: relative and empty entries skipped")
        << machine << QString() << QStringLiteral(":cfg:/srv/cfg") << home
        << QStringLiteral("/srv/cfg/autostart/Quorvane.desktop");
    // No absolute entry at all, so the same fallback to /etc/xdg as when unset.
    QTest::addRow("machine: only relative entries")
        << machine << QString() << QStringLiteral("cfg:./other") << home << etc;

    // The user's: $XDG_CONFIG_HOME by the same rules as the settings file, never the system's.
    const Scope user = Scope::User;
    // With no $XDG_CONFIG_HOME the user's place is home plus "/.config".
    QTest::addRow("user: unset") << user << QString() << configDirs << home << inHome;
    QTest::addRow("user: absolute") << user << configHome << configDirs << home
                                    << QStringLiteral("/srv/jo/autostart/Quorvane.desktop");
    // A relative $XDG_CONFIG_HOME is treated as unset, giving the home's .config.
    QTest::addRow("user: relative is ignored")
        << user << QStringLiteral("cfg") << QString() << home << inHome;
    QTest::addRow("user: a tilde is not expanded, so relative")
        << user << QStringLiteral("~/cfg") << QString() << home << inHome;
    // "/srv/jo/" must not give a doubled slash before "autostart".
    QTest::addRow("user: trailing slash") << user << QStringLiteral("/srv/jo/") << QString() << home
                                          << QStringLiteral("/srv/jo/autostart/Quorvane.desktop");
    QTest::addRow("user: blanks and non-ASCII kept")
        << user << QStringLiteral("/home/Jo Ёж/мои настройки") << QString() << home
        << QStringLiteral("/home/Jo Ёж/мои настройки/autostart/Quorvane.desktop");
    // A home of "/" must give "/.config/...", not "//.config/...".
    QTest::addRow("user: home is the root (HOME unset)")
        << user << QString() << QString() << QStringLiteral("/")
        << QStringLiteral("/.config/autostart/Quorvane.desktop");
}

void TestXdgAutostart::entryPath() {
    QFETCH(Scope, scope);
    QFETCH(QString, xdgConfigHome);
    QFETCH(QString, xdgConfigDirs);
    QFETCH(QString, home);
    QFETCH(QString, expected);

    // The braces hold, in order, the config home, the config dirs and the home.
    QCOMPARE(XdgAutostart::entryPath(scope, {xdgConfigHome, xdgConfigDirs, home}), expected);
}

void TestXdgAutostart::desktopEntry_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QByteArray>("exec");
    // TryExec is a plain string: no quotes, no field codes, only the escapes of every string.
    QTest::addColumn<QByteArray>("tryExec");

    // Exec carries the escaped, possibly quoted value; TryExec only the plain string escapes.
    QTest::addRow("plain") << QStringLiteral("/opt/q/quorvane") << QByteArray("/opt/q/quorvane")
                           << QByteArray("/opt/q/quorvane");
    QTest::addRow("blank") << QStringLiteral("/opt/My Apps/quorvane")
                           << QByteArray("\"/opt/My Apps/quorvane\"")
                           << QByteArray("/opt/My Apps/quorvane");
    // Inside quotes the quote gets an Exec backslash, and that backslash is doubled as a string
    // escape, so the file holds two backslashes before the quote.
    QTest::addRow("quote") << QStringLiteral("/opt/a\"b/q") << QByteArray("\"/opt/a\\\\\"b/q\"")
                           << QByteArray("/opt/a\"b/q");
    QTest::addRow("dollar") << QStringLiteral("/opt/a$b/q") << QByteArray("\"/opt/a\\\\$b/q\"")
                            << QByteArray("/opt/a$b/q");
    QTest::addRow("backtick") << QStringLiteral("/opt/a`b/q") << QByteArray("\"/opt/a\\\\`b/q\"")
                              << QByteArray("/opt/a`b/q");
    // One backslash becomes two for Exec quoting and each of those becomes two as a string escape,
    // giving four; TryExec gets only the string escape, giving two.
    QTest::addRow("backslash") << QStringLiteral("/opt/a\\b/q")
                               << QByteArray("\"/opt/a\\\\\\\\b/q\"")
                               << QByteArray("/opt/a\\\\b/q");
    // An apostrophe makes Exec quoted but needs no escape inside the double quotes.
    QTest::addRow("single quote") << QStringLiteral("/opt/it's/q") << QByteArray("\"/opt/it's/q\"")
                                  << QByteArray("/opt/it's/q");
    // A percent is doubled in Exec only, since there it would start a field code; alone it needs
    // no quotes.
    QTest::addRow("percent") << QStringLiteral("/opt/100%/q") << QByteArray("/opt/100%%/q")
                             << QByteArray("/opt/100%/q");
    QTest::addRow("percent and blank")
        << QStringLiteral("/opt/50% off/q") << QByteArray("\"/opt/50%% off/q\"")
        << QByteArray("/opt/50% off/q");
    // A tab is written as the two characters \t in both keys, and it makes Exec quoted.
    QTest::addRow("tab") << QStringLiteral("/opt/a\tb/q") << QByteArray("\"/opt/a\\tb/q\"")
                         << QByteArray("/opt/a\\tb/q");
    QTest::addRow("newline") << QStringLiteral("/opt/a\nb/q") << QByteArray("\"/opt/a\\nb/q\"")
                             << QByteArray("/opt/a\\nb/q");
    // Non-ASCII characters pass through both keys unquoted and unescaped.
    QTest::addRow("non-ASCII") << QStringLiteral("/opt/Часы/q") << QByteArray("/opt/Часы/q")
                               << QByteArray("/opt/Часы/q");
}

void TestXdgAutostart::desktopEntry() {
    QFETCH(QString, path);
    QFETCH(QByteArray, exec);
    QFETCH(QByteArray, tryExec);

    // The exact bytes are compared before the validator, so a row still checks the contents when
    // the tool is missing.
    const QByteArray entry = XdgAutostart::desktopEntry(path);
    QCOMPARE(entry, entryFor(exec, tryExec));

    // The desktop's own checker has to agree that the entry is well formed.
    const QString validator =
        QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
    // Skipping comes after the byte comparison, so only the validator check is lost.
    if (validator.isEmpty())
        QSKIP("desktop-file-validate (package desktop-file-utils) is not installed");
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("Quorvane.desktop"));
    QVERIFY(store(file, entry));
    QProcess process;
    process.start(validator, {file});
    // The validator gets 60 seconds; both of its output channels go into the failure message.
    QVERIFY(process.waitForFinished(60000));
    const QByteArray report = process.readAllStandardOutput() + process.readAllStandardError();
    QVERIFY2(process.exitCode() == 0, report.constData());
}

void TestXdgAutostart::writeRewriteDelete_data() {
    QTest::addColumn<Scope>("scope");
    QTest::addRow("machine") << Scope::Machine;
    QTest::addRow("user") << Scope::User;
}

void TestXdgAutostart::writeRewriteDelete() {
    QFETCH(Scope, scope);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The system's autostart folder is there; the user's configuration folder is not yet.
    QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("xdg/autostart"))));
    // One absolute folder in $XDG_CONFIG_DIRS, so the machine's entry lands in dir/xdg/autostart.
    qputenv("XDG_CONFIG_DIRS", QFile::encodeName(dir.filePath(QStringLiteral("xdg"))));
    // dir/cfg does not exist yet, so the user scope has to create both cfg and cfg/autostart.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir.filePath(QStringLiteral("cfg"))));
    const QString machineEntry = dir.filePath(QStringLiteral("xdg/autostart/Quorvane.desktop"));
    const QString userEntry = dir.filePath(QStringLiteral("cfg/autostart/Quorvane.desktop"));
    const QString entry = scope == Scope::Machine ? machineEntry : userEntry;
    // The written entry must name this test's own executable.
    const QByteArray expected = XdgAutostart::desktopEntry(QCoreApplication::applicationFilePath());

    // Enabling writes only into the chosen scope's place; the next check proves the other place
    // stays empty.
    XdgAutostart(scope).apply(true);
    QCOMPARE(contents(entry), expected);
    QVERIFY(!QFile::exists(scope == Scope::Machine ? userEntry : machineEntry));
    if (scope == Scope::Machine) {
        // Every session on the machine reads it.
        QVERIFY(QFile::permissions(entry) & QFileDevice::ReadOther);
        // The machine scope must not create the user's configuration folder as a side effect.
        QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("cfg"))));
    } else {
        // Made as the settings folder is: each folder for its user alone.
        const QFileDevice::Permissions ownerOnly =
            QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
        const QFileDevice::Permissions everyone =
            ownerOnly | QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
            QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
        // Masking with every owner, group and other bit ignores any other flags, so each folder
        // must be exactly 0700.
        for (const QString &folder : {QStringLiteral("cfg"), QStringLiteral("cfg/autostart")})
            QCOMPARE(QFileInfo(dir.filePath(folder)).permissions() & everyone, ownerOnly);
    }

    // A stale entry must be replaced whole, not kept or appended to.
    QVERIFY(store(entry, "stale"));
    XdgAutostart(scope).apply(true);
    QCOMPARE(contents(entry), expected);

    XdgAutostart(scope).apply(false);
    QVERIFY(!QFile::exists(entry));
    // Disabling again with nothing to remove must still leave no file.
    XdgAutostart(scope).apply(false);
    QVERIFY(!QFile::exists(entry));
}

void TestXdgAutostart::unprivileged_data() {
    QTest::addColumn<Scope>("scope");
    QTest::addColumn<bool>("placeLocked"); // else missing: no autostart folder, for the user no
                                           // ~/.config either
    QTest::addColumn<bool>("entryBefore");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<QString>("expected");

    const QString ok = QStringLiteral("ok");
    const Scope machine = Scope::Machine;
    // The probe's user cannot make an autostart folder inside xdg, so enabling fails.
    QTest::addRow("machine: missing folder, enabled")
        << machine << false << false << true << FailedMessage;
    // Disabling with nothing there succeeds without making any folder.
    QTest::addRow("machine: missing folder, disabled") << machine << false << false << false << ok;
    QTest::addRow("machine: no right, enabled")
        << machine << true << false << true << FailedMessage;
    QTest::addRow("machine: no right, enabled, entry stays")
        << machine << true << true << true << FailedMessage;
    // Disabling reports ok even though the entry in the 0555 folder cannot be removed; the checks
    // below expect it still there.
    QTest::addRow("machine: no right, disabled, entry stays")
        << machine << true << true << false << ok;

    // The user's own place needs no rights beyond the user's home.
    const Scope user = Scope::User;
    // The home is open to the probe's user, so it makes .config/autostart and writes the entry.
    QTest::addRow("user: folders made, enabled") << user << false << false << true << ok;
    QTest::addRow("user: nothing made, disabled") << user << false << false << false << ok;
    QTest::addRow("user: no right, enabled") << user << true << false << true << FailedMessage;
    QTest::addRow("user: no right, enabled, entry stays")
        << user << true << true << true << FailedMessage;
    QTest::addRow("user: no right, disabled, entry stays") << user << true << true << false << ok;
}

// A user without an administrator's rights, in a process of their own: the system's autostart
// folder (locked or missing) is never theirs, their own configuration folder is.
void TestXdgAutostart::unprivileged() {
    QFETCH(Scope, scope);
    QFETCH(bool, placeLocked);
    QFETCH(bool, entryBefore);
    QFETCH(bool, enabled);
    QFETCH(QString, expected);
    // Fails rather than skips when the probe cannot be run without rights.
    QVERIFY2(ProbeProcess::canDropPrivileges(), "running as root needs setpriv");

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // 0755 lets the probe's user reach bin and home beneath the temporary folder.
    QVERIFY(ProbeProcess::setMode(dir.path(), 0755));
    const QString probe = ProbeProcess::install(dir.filePath(QStringLiteral("bin")));
    QVERIFY(!probe.isEmpty());

    // The home is the user's to make folders in.
    const QString home = dir.filePath(QStringLiteral("home"));
    QVERIFY(QDir().mkpath(home));
    // 0777 lets the probe's user create .config inside a home it does not own.
    QVERIFY(ProbeProcess::setMode(home, 0777));
    const QString xdg = dir.filePath(QStringLiteral("xdg"));
    const QString machineFolder = xdg + QStringLiteral("/autostart");
    const QString userFolder = home + QStringLiteral("/.config/autostart");
    const QString folder = scope == Scope::Machine ? machineFolder : userFolder;
    const QString otherFolder = scope == Scope::Machine ? userFolder : machineFolder;
    const QString entry = folder + QStringLiteral("/Quorvane.desktop");
    QVERIFY(QDir().mkpath(xdg));
    // Where the user's entry goes, the system's folder is there but not theirs.
    if (scope == Scope::User) {
        // In the user scope the machine's folder exists read-only, so writing there would fail
        // visibly.
        QVERIFY(QDir().mkpath(machineFolder));
        QVERIFY(ProbeProcess::setMode(machineFolder, 0555));
    }
    const QByteArray before("[Desktop Entry]\nType=Application\nName=Quorvane\nExec=/old/q\n");
    if (placeLocked) {
        QVERIFY(QDir().mkpath(folder));
        if (entryBefore)
            QVERIFY(store(entry, before));
        // Locked only after the earlier entry is stored, making the folder read-only for the
        // probe's user.
        QVERIFY(ProbeProcess::setMode(folder, 0555));
    }
    // Makes both places writable again when the row ends, including on failure, so QTemporaryDir
    // can delete the tree.
    const auto guard = qScopeGuard([&] {
        ProbeProcess::setMode(folder, 0755);
        ProbeProcess::setMode(otherFolder, 0755);
    });

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_CONFIG_DIRS"), xdg);
    environment.insert(QStringLiteral("HOME"), home);
    // Without XDG_CONFIG_HOME the user's place falls back to HOME/.config.
    environment.remove(QStringLiteral("XDG_CONFIG_HOME"));
    const ProbeProcess::Result result = ProbeProcess::run(
        probe,
        {QStringLiteral("autostart"),
         scope == Scope::User ? QStringLiteral("user") : QStringLiteral("machine"),
         enabled ? QStringLiteral("1") : QStringLiteral("0")},
        true, environment);
    QCOMPARE(result.output, expected);
    // Exit code 1 goes with the failure message and 0 with "ok".
    QCOMPARE(result.exitCode, expected == FailedMessage ? 1 : 0);

    // The entry was written only when enabling did not fail.
    const bool written = enabled && expected != FailedMessage;
    ProbeProcess::setMode(folder, 0755);
    // The folder exists only if the row made it beforehand or the write created it; a failed or
    // disabling run leaves none behind.
    QCOMPARE(QFileInfo::exists(folder), placeLocked || written);
    QCOMPARE(QFile::exists(entry), entryBefore || written);
    if (written)
        QCOMPARE(contents(entry), XdgAutostart::desktopEntry(probe));
    else if (entryBefore)
        QCOMPARE(contents(entry), before);
    if (QFileInfo::exists(folder)) {
        // Exactly one file when an entry is expected, so no temporary or extra files are left
        // beside it.
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System).size(),
                 entryBefore || written ? 1 : 0);
    }
    // Nothing in the other scope's place.
    QCOMPARE(QDir(otherFolder)
                 .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
             QStringList());
    // In the machine scope the home must stay empty: no .config was created.
    if (scope == Scope::Machine)
        QCOMPARE(QDir(home).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList());
}

void TestXdgAutostart::pathWithBlankIsQuoted() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // Canonical, so the probe path and the expected Exec value match byte for byte.
    const QString root = QDir(dir.path()).canonicalPath();
    // A folder name with a blank, so the probe's own path needs quoting in Exec.
    const QString probe = ProbeProcess::install(root + QStringLiteral("/my clock"));
    QVERIFY(!probe.isEmpty());
    QVERIFY(QDir().mkpath(root + QStringLiteral("/xdg/autostart")));

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_CONFIG_DIRS"), root + QStringLiteral("/xdg"));
    const ProbeProcess::Result result = ProbeProcess::run(
        probe, {QStringLiteral("autostart"), QStringLiteral("machine"), QStringLiteral("1")}, false,
        environment);
    QCOMPARE(result.output, QStringLiteral("ok"));
    // Exec holds the path in quotes, TryExec the bare path, both as file-system bytes from
    // encodeName.
    QCOMPARE(contents(root + QStringLiteral("/xdg/autostart/Quorvane.desktop")),
             entryFor('"' + QFile::encodeName(probe) + '"', QFile::encodeName(probe)));
}

// A main without a GUI application, enough for these file and process checks.
QTEST_GUILESS_MAIN(TestXdgAutostart)
#include "tst_xdgautostart.moc"
