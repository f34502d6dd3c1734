#pragma once

#include <stdexcept>

// The entry that starts the program whenever a user logs in, kept where the operating system
// looks for such entries.
class Autostart {
public:
    // Whose logins the entry starts the program at.
    enum class Scope {
        // Every user's: the system's own place, which only an administrator may change; for a
        // copy of the program that lives in a folder of its own.
        Machine,
        // Only the user's who runs the program, in that user's own place, which is made when
        // missing; for a program installed for its users.
        User,
    };

    virtual ~Autostart() = default;

    // Writes the entry for the running executable when enabled (throws AutostartRefused when it
    // cannot), deletes it otherwise (silently, whatever happens).
    virtual void apply(bool enabled) = 0;
};

// The system refused to write the autostart entry (no right to its place, the place missing).
class AutostartRefused : public std::runtime_error {
public:
    AutostartRefused()
        : std::runtime_error("Failed to set data for 'Quorvane'") {}
};
