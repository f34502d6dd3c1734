#pragma once

#include <QString>

#include <exception>
#include <functional>

class QWidget;

// The one place where an error raised inside a handler is shown to the user: a critical message
// box captioned with the application's display name. Handlers run through guard(), so no
// exception ever crosses Qt's event dispatch.
namespace ErrorDisplay {

// The text as shown: a full stop is added when the last character sorts after '.'.
QString withFullStop(const QString &message);

// Shows the message box (modal, parented to parent so an on-top window cannot hide it).
void show(QWidget *parent, const QString &message);

// Replaces the message box, for tests; an empty function restores it.
using Presenter = std::function<void(QWidget *parent, const QString &caption, const QString &text)>;
void setPresenterForTesting(Presenter presenter);

// Runs handler; an exception ends it and is shown, then the program goes on.
template <typename Handler> void guard(QWidget *parent, Handler &&handler) {
    try {
        std::forward<Handler>(handler)();
    } catch (const std::exception &error) {
        show(parent, QString::fromUtf8(error.what()));
    }
}

} // namespace ErrorDisplay
