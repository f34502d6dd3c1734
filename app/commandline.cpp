/*
 * Reads the command line before the application object exists. arguments decodes each argument
 * after the program's name from the local 8-bit encoding. parse walks the arguments left to right
 * and returns as soon as one decides the outcome. Options are checked against a table of Qt's own,
 * so a misspelt one is refused at once; their values are skipped, and the value of -display is
 * kept. answer turns any result but Run into shown text and an exit status.
 */
#include "commandline.h"

#include "platform.h"
#include "version.h"

#include <QLatin1StringView>

#include <algorithm>
#include <iterator>

namespace CommandLine {
namespace {

// The status answer gives for a refusal; help and version give 0.
constexpr int RefusalStatus = 2;

// takesValue means the next argument is the option's value, unless the value was joined with "=".
struct QtOption {
    QLatin1StringView name;
    bool takesValue;
};

// The options that Qt 6 takes out of argv (QCoreApplication, QGuiApplication, QApplication and
// the xcb platform), written with one dash; Qt takes two as well.
constexpr QtOption QtOptions[] = {
    {QLatin1StringView("platform"), true},        {QLatin1StringView("platformpluginpath"), true},
    {QLatin1StringView("platformtheme"), true},   {QLatin1StringView("plugin"), true},
    {QLatin1StringView("qwindowgeometry"), true}, {QLatin1StringView("geometry"), true},
    {QLatin1StringView("qwindowtitle"), true},    {QLatin1StringView("title"), true},
    {QLatin1StringView("qwindowicon"), true},     {QLatin1StringView("icon"), true},
    {QLatin1StringView("session"), true},         {QLatin1StringView("style"), true},
    {QLatin1StringView("stylesheet"), true},      {QLatin1StringView("qmljsdebugger"), true},
    {QLatin1StringView("display"), true},         {QLatin1StringView("name"), true},
    {QLatin1StringView("visual"), true},          {QLatin1StringView("reverse"), false},
    {QLatin1StringView("testability"), false},    {QLatin1StringView("widgetcount"), false},
    {QLatin1StringView("nograb"), false},         {QLatin1StringView("dograb"), false},
    {QLatin1StringView("qdevel"), false},         {QLatin1StringView("qdebug"), false},
};

// These Qt also takes as "-name=value".
bool takesJoinedValue(QStringView name) {
    // Only these three names are split at "=". "-platform=xcb" keeps the name "platform=xcb",
    // which matches nothing in the table and is refused as unknown.
    return name == u"style" || name == u"stylesheet" || name == u"qmljsdebugger";
}

// Exact, case-sensitive match against the name without its dashes; nullptr when no entry matches.
const QtOption *qtOption(QStringView name) {
    const auto found = std::find_if(std::begin(QtOptions), std::end(QtOptions),
                                    [name](const QtOption &option) { return option.name == name; });
    return found == std::end(QtOptions) ? nullptr : found;
}

Parsed refused(const QString &error) {
    return {Action::Refuse, error, {}};
}

} // namespace

// Starts at 1 to leave out the program's name, so argc 1 gives an empty list.
QStringList arguments(int argc, char *argv[]) {
    QStringList list;
    for (int i = 1; i < argc; ++i)
        list.append(QString::fromLocal8Bit(argv[i]));
    return list;
}

Parsed parse(const QStringList &arguments) {
    Parsed parsed;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments[i];
        // The first argument that decides wins: "--help --frobnicate" shows the help, while
        // "--frobnicate --help" is refused at "--frobnicate".
        if (argument == u"--help" || argument == u"-h")
            return {Action::ShowHelp, {}, {}};
        if (argument == u"--version")
            return {Action::ShowVersion, {}, {}};
        // The program takes no operands, so anything after "--" is refused; "--" as the last
        // argument just ends the walk with Run.
        if (argument == u"--") {
            if (i + 1 < arguments.size())
                return refused(QStringLiteral("unexpected argument '%1'").arg(arguments[i + 1]));
            break;
        }
        // A lone "-" and any word without a leading dash are refused.
        if (!argument.startsWith(u'-') || argument.size() == 1)
            return refused(QStringLiteral("unexpected argument '%1'").arg(argument));

        // One or two dashes are stripped, so "-display" and "--display" match the same entry;
        // "---x" leaves "-x", which is unknown.
        QStringView name = QStringView(argument).sliced(argument.startsWith(u"--") ? 2 : 1);
        const qsizetype equals = name.indexOf(u'=');
        // equals > 0 keeps "-=x" whole. "--style=fusion" becomes the name "style" with its value
        // joined, but "-display=:1" stays "display=:1" and is refused.
        const bool joined = equals > 0 && takesJoinedValue(name.first(equals));
        if (joined)
            name = name.first(equals);
        const QtOption *option = qtOption(name);
        if (!option)
            return refused(QStringLiteral("unknown option '%1'").arg(argument));
        if (!option->takesValue || joined)
            continue;
        // A value-taking option as the last argument, such as a final "-display", has nothing to
        // take.
        if (i + 1 == arguments.size())
            return refused(QStringLiteral("option '%1' needs a value").arg(argument));
        // The next argument is taken as the value even when it starts with a dash, as in "-title
        // -x".
        ++i;
        // A later -display replaces an earlier one.
        if (name == u"display")
            parsed.display = arguments[i];
    }
    return parsed;
}

QString helpText() {
    return QStringLiteral(
        "Usage: quorvane [OPTION]...\n"
        "Shows the time of day as a grid picture in a small window.\n"
        "\n"
        "  -h, --help     show this help and exit\n"
        "      --version  show the version and exit\n"
        "\n"
        "Qt's own options, such as -display and -platform, work as in every Qt program.\n"
        "One clock runs for each settings file: started again, the program brings the\n"
        "running clock forward and ends.");
}

QString versionText() {
    return QStringLiteral("Quorvane ") + QLatin1StringView(Version::Number);
}

QString refusalText(const QString &error) {
    return QStringLiteral("quorvane: %1\nTry 'quorvane --help' for more information.").arg(error);
}

// Run shows nothing and gives 0.
int answer(const Parsed &parsed) {
    const QString caption = QString::fromUtf8(Version::ApplicationTitle);
    switch (parsed.action) {
    case Action::ShowHelp:
        Platform::showCommandLineAnswer(caption, helpText(), false);
        return 0;
    case Action::ShowVersion:
        Platform::showCommandLineAnswer(caption, versionText(), false);
        return 0;
    case Action::Refuse:
        Platform::showCommandLineAnswer(caption, refusalText(parsed.error), true);
        return RefusalStatus;
    case Action::Run:
        break;
    }
    return 0;
}

} // namespace CommandLine
