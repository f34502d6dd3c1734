// The command line: --help and --version, Qt's own options let through with their values, and
// everything else refused with a short error; the texts the user reads (on a terminal, or in a
// message box on Windows).
#include "commandline.h"

#include "version.h"

#include <QTest>

#include <initializer_list>

using CommandLine::Action;

// Registers Action with Qt's meta-type system so that parse_data can make it a column and parse
// can fetch it with QFETCH.
Q_DECLARE_METATYPE(CommandLine::Action)

class TestCommandLine : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void parse_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<Action>("action");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QString>("display");
        // Builds one row from C strings. The error and display strings default to empty, so a row
        // that runs or shows text expects parse to leave both empty.
        const auto row = [](const char *name, std::initializer_list<const char *> arguments,
                            Action action, const char *error = "", const char *display = "") {
            QStringList list;
            for (const char *argument : arguments)
                list.append(QString::fromUtf8(argument));
            QTest::addRow("%s", name)
                << list << action << QString::fromUtf8(error) << QString::fromUtf8(display);
        };
        row("nothing", {}, Action::Run);
        row("--help", {"--help"}, Action::ShowHelp);
        row("-h", {"-h"}, Action::ShowHelp);
        row("--version", {"--version"}, Action::ShowVersion);
        // -platform takes the next argument as its value, so the --help after "offscreen" is still
        // read as an option and decides the action.
        row("help after Qt's options", {"-platform", "offscreen", "--help"}, Action::ShowHelp);
        // The first option that decides the action wins, so --version ahead of --help shows the
        // version. In the next row an unknown option ahead of --help refuses in the same way.
        row("the first that decides", {"--version", "--help"}, Action::ShowVersion);
        row("an error before --help", {"--frobnicate", "--help"}, Action::Refuse,
            "unknown option '--frobnicate'");
        row("Qt's options",
            {"-platform", "xcb", "-style=fusion", "-reverse", "-qwindowgeometry", "100x100+0+0",
             "-session", "abc_def"},
            Action::Run);
        row("Qt's options with two dashes", {"--platform", "xcb", "--nograb"}, Action::Run);
        // The value of -display is handed back in Parsed.display, whether the option has one dash
        // or two, while the action stays Run.
        row("-display", {"-display", ":7"}, Action::Run, {}, ":7");
        row("--display", {"--display", ":7.0"}, Action::Run, {}, ":7.0");
        // -qwindowtitle takes the next argument whatever it looks like, so "--help" here is a
        // window title and not a request for help.
        row("a value that looks like an option", {"-qwindowtitle", "--help"}, Action::Run);
        row("an unknown option", {"--frobnicate"}, Action::Refuse, "unknown option '--frobnicate'");
        row("an unknown short option", {"-x"}, Action::Refuse, "unknown option '-x'");
        row("-help is not --help", {"-help"}, Action::Refuse, "unknown option '-help'");
        row("--version with a value", {"--version=2"}, Action::Refuse,
            "unknown option '--version=2'");
        // "-style=fusion" passes in the Qt options row while "-platform=xcb" is refused, so the
        // joined "=" form is accepted only for some of Qt's options.
        row("a joined value Qt does not take", {"-platform=xcb"}, Action::Refuse,
            "unknown option '-platform=xcb'");
        row("a value missing", {"-display"}, Action::Refuse, "option '-display' needs a value");
        row("an argument", {"clock.ini"}, Action::Refuse, "unexpected argument 'clock.ini'");
        row("a lone dash", {"-"}, Action::Refuse, "unexpected argument '-'");
        // After "--" no later argument counts as an option, so "--help" is refused as an argument.
        // "--" with nothing after it just runs.
        row("after --", {"--", "--help"}, Action::Refuse, "unexpected argument '--help'");
        row("-- alone", {"--"}, Action::Run);
    }
    void parse() {
        QFETCH(QStringList, arguments);
        QFETCH(Action, action);
        QFETCH(QString, error);
        QFETCH(QString, display);
        // parse gets only the arguments after the program name, as CommandLine::arguments returns
        // them.
        const CommandLine::Parsed parsed = CommandLine::parse(arguments);
        QCOMPARE(parsed.action, action);
        QCOMPARE(parsed.error, error);
        QCOMPARE(parsed.display, display);
    }

    void arguments() {
        char program[] = "quorvane";
        char first[] = "--display";
        char second[] = ":1";
        char *argv[] = {program, first, second, nullptr};
        // arguments drops argv[0] and turns the next argc - 1 entries into strings. The array ends
        // with a null pointer, as main's argv does.
        QCOMPARE(CommandLine::arguments(3, argv),
                 QStringList({QStringLiteral("--display"), QStringLiteral(":1")}));
    }

    void texts() {
        QCOMPARE(CommandLine::versionText(),
                 QStringLiteral("Quorvane ") + QLatin1String(Version::Number));
        const QString help = CommandLine::helpText();
        QVERIFY(help.startsWith(QStringLiteral("Usage: quorvane [OPTION]...\n")));
        for (const char *option : {"-h, --help", "--version", "-display", "-platform"})
            QVERIFY2(help.contains(QLatin1String(option)), option);
        QCOMPARE(CommandLine::refusalText(QStringLiteral("unknown option '-x'")),
                 QStringLiteral("quorvane: unknown option '-x'\n"
                                "Try 'quorvane --help' for more information."));
    }
};

// Runs the tests under a QCoreApplication with no GUI, since parsing and the texts need no window.
QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_commandline.moc"
