#pragma once

// The system-wide entry that starts the program whenever a user logs in, kept where the operating
// system looks for such entries.
class Autostart {
public:
    virtual ~Autostart() = default;

    // Writes the entry for the running executable when enabled (throws SettingsError "Failed to
    // set data for 'Quorvane'" when it cannot), deletes it otherwise (silently, whatever
    // happens).
    virtual void apply(bool enabled) = 0;
};
