#pragma once

#include <QString>

#include <exception>
#include <functional>

class QWidget;

// How an error raised inside a handler reaches the user: a critical message box captioned with
// the application's display name. Handlers run through guard(), so no exception ever crosses
// Qt's event dispatch.
namespace ErrorDisplay {

// Shows a message: the caption and the text exactly as the user is to see them.
using Presenter = std::function<void(QWidget *parent, const QString &caption, const QString &text)>;

// The text as shown: a full stop is added when the last character sorts after '.'.
QString withFullStop(const QString &message);

// The message box (modal, parented to parent so an on-top window cannot hide it).
void showMessageBox(QWidget *parent, const QString &caption, const QString &text);

// Writes "caption: text" as one line to standard error, for when no one can answer a box.
void printToStandardError(QWidget *parent, const QString &caption, const QString &text);

// Hands message to present, captioned with the application's display name, with its full stop.
void show(QWidget *parent, const Presenter &present, const QString &message);

// Runs handler; an exception ends it and is shown through present, then the program goes on.
template <typename Handler>
void guard(QWidget *parent, const Presenter &present, Handler &&handler) {
    try {
        std::forward<Handler>(handler)();
    } catch (const std::exception &error) {
        show(parent, present, QString::fromUtf8(error.what()));
    }
}

} // namespace ErrorDisplay
