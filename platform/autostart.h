#pragma once

#include <stdexcept>

// The entry that starts the program whenever a user logs in, kept where the operating system
// looks for such entries.
class Autostart {
public:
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
