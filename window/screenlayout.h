#pragma once

#include "reachableplace.h"

#include <QList>
#include <QObject>

// The screens the window can be on, as the window system has them now.
class ScreenLayout : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    // Every screen, the primary one first.
    virtual QList<ReachablePlace::Screen> screens() const = 0;

Q_SIGNALS:
    // A screen came or went, or one's size, place or available area changed.
    void changed();
};
