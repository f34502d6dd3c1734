#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

// One running clock per settings file, user and desktop session. The first start takes a name
// that only its user can reach; a later start for the same settings file finds the holder, asks it
// to come forward and ends. What a crash leaves behind never blocks a start, and a holder that
// does not answer in time lets the new start run a clock of its own. One implementation per
// operating system (Platform::singleInstance); tests use a fake.
class SingleInstance {
public:
    // What a later start hands the running clock.
    struct Request {
        // The later start's startup notification id (DESKTOP_STARTUP_ID on X11), empty when it
        // has none. It carries the time of the user's action that started the program, which
        // lets the window manager give the running clock the focus on that action's behalf.
        QByteArray startupId;

        bool operator==(const Request &) const = default;
    };

    enum class Outcome {
        Taken,       // this start holds the name: it runs the clock
        Forwarded,   // the clock that holds the name took the request: this start ends
        NoAnswer,    // a clock holds the name but did not answer in time
        Unavailable, // the name cannot be made or reached here
    };

    struct Claim {
        Outcome outcome = Outcome::Unavailable;
        // For NoAnswer and Unavailable: what happened, for the report.
        QString detail;
    };

    virtual ~SingleInstance() = default;

    // Takes the name, or hands request to the clock that holds it and waits (about two seconds
    // at most) for its answer. Call once.
    virtual Claim claim(const Request &request) = 0;

    // After the name was taken: handler runs from the event loop for every request of a later
    // start, also for one that arrived before this call.
    virtual void onRequest(std::function<void(const Request &)> handler) = 0;
};
