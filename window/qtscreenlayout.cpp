/*
 * Turns Qt's screen signals into one changed() per burst: a screen being added or removed, a new
 * primary screen, or a change to any watched screen's geometry or available area restarts one
 * single-shot timer, whose timeout emits changed(); screens() then reads Qt's current list.
 */
#include "qtscreenlayout.h"

#include <QGuiApplication>
#include <QScreen>

QtScreenLayout::QtScreenLayout(QObject *parent)
    : ScreenLayout(parent) {
    m_settle.setSingleShot(true);
    // With no delay the timeout waits only for the event loop, and start() on a running timer
    // restarts it, so signals within one pass give one changed().
    m_settle.setInterval(0);
    connect(&m_settle, &QTimer::timeout, this, &ScreenLayout::changed);

    auto *application = qGuiApp;
    connect(application, &QGuiApplication::screenAdded, this, [this](QScreen *screen) {
        // The new screen is connected before the timer starts, so its later resizes also reach
        // changed().
        watch(screen);
        m_settle.start();
    });
    connect(application, &QGuiApplication::screenRemoved, &m_settle, qOverload<>(&QTimer::start));
    connect(application, &QGuiApplication::primaryScreenChanged, &m_settle,
            qOverload<>(&QTimer::start));
    for (QScreen *screen : QGuiApplication::screens())
        watch(screen);
}

void QtScreenLayout::watch(QScreen *screen) {
    connect(screen, &QScreen::geometryChanged, &m_settle, qOverload<>(&QTimer::start));
    connect(screen, &QScreen::availableGeometryChanged, &m_settle, qOverload<>(&QTimer::start));
}

QList<ReachablePlace::Screen> QtScreenLayout::screens() const {
    QList<ReachablePlace::Screen> result;
    for (const QScreen *screen : QGuiApplication::screens())
        result.append({screen->geometry(), screen->availableGeometry()});
    return result;
}
