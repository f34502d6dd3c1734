#pragma once

#include "singleinstance.h"

#include <QString>

#include <functional>

class QWidget;

// One clock per settings file, as the program's start uses it.
namespace OneClock {

// Asks the clock already running for this settings file to come forward. True when it did: this
// start ends then. When the running clock does not answer, or the name cannot be had, report
// gets a line that says so, and this start runs a clock all the same (false): a clock the user
// can see is worth more than the rule.
bool handedToRunningClock(SingleInstance &instance, const SingleInstance::Request &request,
                          const std::function<void(const QString &)> &report);

// From now on, every later start brings window forward (Platform::bringForward), whatever it
// shows; nothing else about the window changes.
void bringForwardOnRequest(SingleInstance &instance, QWidget *window);

} // namespace OneClock
