/*
 * Shows an error text to the user with a full stop added, either through a presenter that tests
 * install or, when none is set, through a modal critical message box captioned with the
 * application's display name.
 */
#include "errordisplay.h"

#include <QGuiApplication>
#include <QMessageBox>

namespace ErrorDisplay {

namespace {

// A function-local static, created on first use and shared by show and setPresenterForTesting.
Presenter &currentPresenter() {
    static Presenter instance;
    return instance;
}

void showMessageBox(QWidget *parent, const QString &caption, const QString &text) {
    QMessageBox box(QMessageBox::Critical, caption, text, QMessageBox::Ok, parent);
    // A message is never markup: a path or text with '<' must show as written.
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

} // namespace

QString withFullStop(const QString &message) {
    if (message.isEmpty() || message.back().unicode() <= u'.')
        return message;
    return message + u'.';
}

void show(QWidget *parent, const QString &message) {
    const QString caption = QGuiApplication::applicationDisplayName();
    const QString text = withFullStop(message);
    if (currentPresenter())
        currentPresenter()(parent, caption, text);
    else
        showMessageBox(parent, caption, text);
}

void setPresenterForTesting(Presenter presenter) {
    currentPresenter() = std::move(presenter);
}

} // namespace ErrorDisplay
