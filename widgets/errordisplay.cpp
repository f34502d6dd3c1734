/*
 * Gives an error message a full stop and hands it, with the application's display name as caption,
 * to a presenter: either a modal critical message box or one line on standard error.
 */
#include "errordisplay.h"

#include <QGuiApplication>
#include <QMessageBox>

#include <cstdio>

namespace ErrorDisplay {

// A last character with code at or below '.', such as '!' or ')', counts as an ending: "Stop!"
// stays, while "No file" becomes "No file.".
QString withFullStop(const QString &message) {
    if (message.isEmpty() || message.back().unicode() <= u'.')
        return message;
    return message + u'.';
}

void showMessageBox(QWidget *parent, const QString &caption, const QString &text) {
    QMessageBox box(QMessageBox::Critical, caption, text, QMessageBox::Ok, parent);
    // A message is never markup: a path or text with '<' must show as written.
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

void printToStandardError(QWidget *, const QString &caption, const QString &text) {
    const QByteArray line = (caption + QStringLiteral(": ") + text + u'\n').toLocal8Bit();
    std::fwrite(line.constData(), 1, size_t(line.size()), stderr);
    std::fflush(stderr);
}

void show(QWidget *parent, const Presenter &present, const QString &message) {
    present(parent, QGuiApplication::applicationDisplayName(), withFullStop(message));
}

} // namespace ErrorDisplay
