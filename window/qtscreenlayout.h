#pragma once

#include "screenlayout.h"

#include <QTimer>

class QScreen;

// The screens of Qt's platform: QGuiApplication's list and each screen's available area, in
// the same coordinates on every system. Make it once the application object exists.
class QtScreenLayout final : public ScreenLayout {
    Q_OBJECT

public:
    explicit QtScreenLayout(QObject *parent = nullptr);

    QList<ReachablePlace::Screen> screens() const override;

private:
    void watch(QScreen *screen);

    // Qt reports a change signal by signal and screen by screen, a removed screen before it
    // leaves the list: one changed() follows a burst, once the event loop is back.
    QTimer m_settle;
};
