#pragma once

#include "inifile.h"

#include <QString>

// Where the program keeps its settings file, "Quorvane.ini". Each build makes one choice (the
// CMake option QUORVANE_SETTINGS_LOCATION): beside the executable, for a copy in a folder of its
// own that carries its options with it, or in each user's configuration folder, for a program
// installed system-wide for everyone on the machine.
namespace SettingsLocation {

enum class Placement {
    BesideExecutable, // <executable's folder>/Quorvane.ini
    UserConfig,       // $XDG_CONFIG_HOME/quorvane/Quorvane.ini
};

// What the path depends on; current() reads it from the running program.
struct Environment {
    QString executableFolder; // absolute
    QString xdgConfigHome;    // $XDG_CONFIG_HOME as it is, empty when unset
    QString home;             // the user's home folder
};

struct Location {
    QString path;
    // The executable's folder exists while the program runs; a user's configuration folder may
    // not exist yet and is made by the first save.
    IniFile::MissingFolder missingFolder = IniFile::MissingFolder::Refuse;
};

// The settings file for the placement. A per-user file lives under $XDG_CONFIG_HOME, or under
// ~/.config when the variable is unset, empty or not an absolute path (the XDG base directory
// rules ignore a relative one).
Location locate(Placement placement, const Environment &environment);

// The running program's folder, $XDG_CONFIG_HOME and $HOME. Call once the application object
// exists.
Environment current();

} // namespace SettingsLocation
