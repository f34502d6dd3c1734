#pragma once

#include <QString>
#include <QStringList>

// The program's command line: --help and --version, and Qt's own options (-display, -platform
// and the rest), which the application object takes out of argv itself. It is read before the
// application object exists, so the help, the version and a refusal need no display.
namespace CommandLine {

enum class Action { Run, ShowHelp, ShowVersion, Refuse };

struct Parsed {
    Action action = Action::Run;
    // For Refuse: what is wrong, such as "unknown option '--frobnicate'".
    QString error;
    // The value of Qt's -display option, when it was given.
    QString display;
};

// The arguments after the program's name, decoded.
QStringList arguments(int argc, char *argv[]);

// What the arguments ask for; the first that decides wins.
Parsed parse(const QStringList &arguments);

// The text of --help.
QString helpText();
// The text of --version: "Quorvane" and the version.
QString versionText();
// What a refused command line shows: the error and where to find the usage.
QString refusalText(const QString &error);

// Shows the help, the version or the refusal (Platform::showCommandLineAnswer) and returns the
// exit status: 0, or 2 for a refusal. For any action but Run.
int answer(const Parsed &parsed);

} // namespace CommandLine
