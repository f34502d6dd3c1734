/*
 * Shows and raises the top-level window of any widget; null does nothing.
 */
#include "raisewindow.h"

#include <QWidget>

void showAndRaise(QWidget *window) {
    if (!window)
        return;
    QWidget *topLevel = window->window();
    // Clearing just the minimized bit keeps maximized or full-screen states.
    if (topLevel->isMinimized())
        topLevel->setWindowState(topLevel->windowState() & ~Qt::WindowMinimized);
    if (!topLevel->isVisible())
        topLevel->show();
    topLevel->raise();
}
