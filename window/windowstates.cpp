/*
 * Keeps the three states and sends each to the window: on-top and taskbar only while it is shown,
 * opacity whenever translucency or its value changes, and all three from windowShown.
 */
#include "windowstates.h"

WindowStates::WindowStates(Window &window)
    : m_window(window) {}

void WindowStates::applyOnTop(bool onTop) {
    m_onTop = onTop;
    if (m_window.isShownNow())
        m_window.sendStaysOnTop(onTop);
}

void WindowStates::applyTaskbarButton(bool hidden) {
    m_taskbarButtonHidden = hidden;
    if (m_window.isShownNow())
        m_window.sendSkipTaskbar(hidden);
}

void WindowStates::setAlphaBlend(bool on) {
    if (on == m_alphaBlend)
        return;
    m_alphaBlend = on;
    m_window.sendOpacity(opacity());
}

void WindowStates::setAlphaBlendValue(int value) {
    value = qBound(0, value, 255);
    if (value == m_alphaBlendValue)
        return;
    m_alphaBlendValue = value;
    if (m_alphaBlend)
        m_window.sendOpacity(opacity());
}

void WindowStates::windowShown() {
    m_window.sendStaysOnTop(m_onTop);
    m_window.sendSkipTaskbar(m_taskbarButtonHidden);
    m_window.sendOpacity(opacity());
}

qreal WindowStates::opacity() const {
    // With translucency on, a value of 128 gives 128 / 255, about 0.50; with it off the result is
    // 1.0 whatever the value.
    return m_alphaBlend ? m_alphaBlendValue / 255.0 : 1.0;
}
