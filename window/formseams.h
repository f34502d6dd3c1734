#pragma once

#include <QPointF>
#include <QString>
#include <QTime>

#include <functional>
#include <memory>

class QUrl;
class QWidget;
class WindowManagerHints;

// The parts of the outside world the main window reaches for: the clock, the settings folder, the
// desktop's URL handler, the window manager's move and its state hints. Each empty member means
// the real thing; tests set them before creating the window and reset them afterwards.
struct FormSeams {
    std::function<QTime()> clock;
    QString settingsPath;
    std::function<void(const QUrl &)> openUrl;
    std::function<void(QWidget *pressed, QPointF globalPressPosition)> startMove;
    std::function<std::unique_ptr<WindowManagerHints>()> createHints;
};

// The seams in force for every main window.
FormSeams &formSeams();
