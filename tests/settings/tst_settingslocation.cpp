/*
 * Checks where the settings file goes. In locate, SettingsLocation::locate gets a program folder,
 * an XDG_CONFIG_HOME value and a home folder directly, and must return the file's path and whether
 * a missing folder is created or refused. In fromTheEnvironment, a separate probe program reads a
 * prepared environment itself, so the same rules are seen as a running process meets them.
 */
#include "probeprocess.h"
#include "settingslocation.h"

#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>

using SettingsLocation::Placement;

// The QTest data columns and QFETCH below hold these two enum types, which needs them declared as
// metatypes.
Q_DECLARE_METATYPE(Placement)
Q_DECLARE_METATYPE(IniFile::MissingFolder)

class TestSettingsLocation : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void locate_data();
    void locate();
    void fromTheEnvironment_data();
    void fromTheEnvironment();
};

void TestSettingsLocation::locate_data() {
    // Column names and their order must match each addRow's << chain and the QFETCH names in
    // locate.
    QTest::addColumn<Placement>("placement");
    QTest::addColumn<QString>("xdgConfigHome");
    QTest::addColumn<QString>("home");
    QTest::addColumn<QString>("expected");

    const QString home = QStringLiteral("/home/jo");
    const QString inHome = QStringLiteral("/home/jo/.config/quorvane/Quorvane.ini");
    const Placement beside = Placement::BesideExecutable;
    const Placement user = Placement::UserConfig;

    // Beside the executable, whatever the user's folders are.
    QTest::addRow("beside: the program's folder")
        << beside << QStringLiteral("/srv/cfg") << home
        << QStringLiteral("/opt/quorvane/bin/Quorvane.ini");

    // Per user: the base directory rules.
    QTest::addRow("user: unset") << user << QString() << home << inHome;
    // An absolute value is used as given, with the program's folder and file name added:
    // "/srv/cfg" gives "/srv/cfg/quorvane/Quorvane.ini".
    QTest::addRow("user: absolute") << user << QStringLiteral("/srv/cfg") << home
                                    << QStringLiteral("/srv/cfg/quorvane/Quorvane.ini");
    // A relative value falls back to the home folder's .config, just as if the variable were
    // unset.
    QTest::addRow("user: relative is ignored") << user << QStringLiteral("cfg") << home << inHome;
    QTest::addRow("user: dot-relative is ignored")
        << user << QStringLiteral("./cfg") << home << inHome;
    // "~/cfg" is taken literally, so it counts as relative and is ignored like "cfg".
    QTest::addRow("user: a tilde is not expanded, so relative")
        << user << QStringLiteral("~/cfg") << home << inHome;
    // A trailing slash must not double the separator: "/srv/cfg/" gives the same path as
    // "/srv/cfg".
    QTest::addRow("user: trailing slash") << user << QStringLiteral("/srv/cfg/") << home
                                          << QStringLiteral("/srv/cfg/quorvane/Quorvane.ini");
    // The root gives "/quorvane/Quorvane.ini", again with no doubled slash.
    QTest::addRow("user: the root")
        << user << QStringLiteral("/") << home << QStringLiteral("/quorvane/Quorvane.ini");
    // Blanks and non-ASCII letters must pass through unchanged.
    QTest::addRow("user: blanks and non-ASCII kept")
        << user << QStringLiteral("/home/Jo Ёж/мои настройки") << home
        << QStringLiteral("/home/Jo Ёж/мои настройки/quorvane/Quorvane.ini");
    // A trailing slash on home is dropped, so "/home/jo/" gives the same path as the unset row.
    QTest::addRow("user: home with trailing slash")
        << user << QString() << QStringLiteral("/home/jo/") << inHome;
    // With home "/", the .config folder sits at the top: "/.config/quorvane/Quorvane.ini".
    QTest::addRow("user: home is the root (HOME unset)")
        << user << QString() << QStringLiteral("/")
        << QStringLiteral("/.config/quorvane/Quorvane.ini");
}

void TestSettingsLocation::locate() {
    QFETCH(Placement, placement);
    QFETCH(QString, xdgConfigHome);
    QFETCH(QString, home);
    QFETCH(QString, expected);

    // The braced values go in the order program folder, config home, home. The program folder is
    // fixed here, which is why the beside row expects its path under it.
    const SettingsLocation::Location location = SettingsLocation::locate(
        placement, {QStringLiteral("/opt/quorvane/bin"), xdgConfigHome, home});
    QCOMPARE(location.path, expected);
    // The program's own folder is there while it runs; a user's folder is made by the first save.
    QCOMPARE(location.missingFolder, placement == Placement::UserConfig
                                         ? IniFile::MissingFolder::Create
                                         : IniFile::MissingFolder::Refuse);
}

void TestSettingsLocation::fromTheEnvironment_data() {
    // A QString alone cannot tell an unset variable from an empty one, so a separate flag says
    // whether to set it at all.
    QTest::addColumn<bool>("configHomeSet");
    QTest::addColumn<QString>("configHome");
    QTest::addColumn<QString>("expected"); // under the temporary folder

    // Unset and empty both fall back to $HOME/.config. Here $HOME is the temporary folder's
    // "home", so expected paths start with "/home".
    QTest::addRow("unset") << false << QString()
                           << QStringLiteral("/home/.config/quorvane/Quorvane.ini");
    QTest::addRow("empty") << true << QString()
                           << QStringLiteral("/home/.config/quorvane/Quorvane.ini");
    QTest::addRow("relative") << true << QStringLiteral("cfg")
                              << QStringLiteral("/home/.config/quorvane/Quorvane.ini");
    // "<tmp>" is replaced at run time, because the absolute path is only known once the
    // QTemporaryDir exists.
    QTest::addRow("absolute") << true << QStringLiteral("<tmp>/cfg")
                              << QStringLiteral("/cfg/quorvane/Quorvane.ini");
}

// The same rules in a program of its own, with $XDG_CONFIG_HOME and $HOME as the system hands
// them over.
void TestSettingsLocation::fromTheEnvironment() {
    QFETCH(bool, configHomeSet);
    QFETCH(QString, configHome);
    QFETCH(QString, expected);
#ifdef Q_OS_WIN
    QSKIP("the per-user layout is the Linux package's; Windows takes the home folder from the "
          "user's profile, not from $HOME");
#endif

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // An empty path from install counts as failure. Otherwise the returned path is what run starts
    // below.
    const QString probe = ProbeProcess::install(dir.filePath(QStringLiteral("bin")));
    QVERIFY(!probe.isEmpty());

    // Starting from the system environment means only HOME and XDG_CONFIG_HOME differ for the
    // probe.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), dir.filePath(QStringLiteral("home")));
    // The variable is removed first, so a value set in the test's own environment cannot leak into
    // the "unset" row.
    environment.remove(QStringLiteral("XDG_CONFIG_HOME"));
    // replace edits the fetched copy in place. Rows without "<tmp>" pass through unchanged, and
    // the "empty" row sets the variable to an empty string.
    if (configHomeSet)
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"),
                           configHome.replace(QStringLiteral("<tmp>"), dir.path()));
    const ProbeProcess::Result result = ProbeProcess::run(
        probe, {QStringLiteral("path"), QStringLiteral("user")}, false, environment);
    // On failure, the probe's error output is printed with the message.
    QVERIFY2(result.exitCode == 0, qPrintable(result.errors));
    // Expected paths are relative to the temporary folder. For example, "absolute" expects
    // <tmp>/cfg/quorvane/Quorvane.ini, and "unset" expects
    // <tmp>/home/.config/quorvane/Quorvane.ini.
    QCOMPARE(result.output, dir.path() + expected);
}

// Locating the file needs no GUI, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(TestSettingsLocation)
#include "tst_settingslocation.moc"
