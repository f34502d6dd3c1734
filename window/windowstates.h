#pragma once

#include <QtGlobal>

// The window's states beyond its shape: kept above ordinary windows, left off the taskbar, and
// its opacity. Each is remembered here and handed to the window when it is set. A window manager
// drops a window's states when it is unmapped (every hide, every change of decorations) and takes
// new ones only for a window it manages, so on-top and off-the-taskbar are sent only while the
// window shows, and all three go out again after every show. The opacity follows the form's two
// properties: translucency on or off (AlphaBlend) and its byte (AlphaBlendValue, 255 opaque).
class WindowStates {
public:
    // What the states need of the window.
    class Window {
    public:
        virtual ~Window() = default;
        // Whether the window is shown now, so that the window manager takes its states.
        virtual bool isShownNow() const = 0;
        virtual void sendStaysOnTop(bool onTop) = 0;
        virtual void sendSkipTaskbar(bool skip) = 0;
        // 0 transparent to 1 opaque; the window keeps it through hides.
        virtual void sendOpacity(qreal opacity) = 0;
    };

    explicit WindowStates(Window &window);

    bool isOnTop() const { return m_onTop; }
    // Above ordinary windows or not; a hidden window gets it when it shows.
    void applyOnTop(bool onTop);

    bool isTaskbarButtonHidden() const { return m_taskbarButtonHidden; }
    // Off the taskbar or on it; a hidden window gets it when it shows.
    void applyTaskbarButton(bool hidden);

    bool alphaBlend() const { return m_alphaBlend; }
    // Translucency on or off; the same value again changes nothing.
    void setAlphaBlend(bool on);
    int alphaBlendValue() const { return m_alphaBlendValue; }
    // Taken into 0 to 255; kept while translucency is off, and in force whenever it is on.
    void setAlphaBlendValue(int value);

    // Call after every show of the window: the window manager has forgotten the states.
    // This is the one place that puts them back, on every system: only here are all three known,
    // and a show is the moment every window system has in common. The X11 hints only see that
    // what is sent while the window is not yet mapped again reaches the window manager.
    void windowShown();

private:
    qreal opacity() const;

    Window &m_window;
    bool m_onTop = false;
    bool m_taskbarButtonHidden = false;
    bool m_alphaBlend = false;
    int m_alphaBlendValue = 255;
};
