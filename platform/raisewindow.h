#pragma once

class QWidget;

// What bringing a window forward asks of Qt on every platform: the top-level window shown again
// when it is hidden or minimized, keeping its other states, and raised above other windows.
// Activation differs by platform and follows.
void showAndRaise(QWidget *window);
