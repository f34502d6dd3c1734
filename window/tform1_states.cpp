#include "tform1.h"

namespace {

// The window as WindowStates hands it the states: on top and off the taskbar through the window
// manager, the opacity through Qt, which keeps it through hides.
class StatesWindow final : public WindowStates::Window {
public:
    StatesWindow(QWidget &window, WindowManagerHints &windowManager)
        : m_window(window)
        , m_windowManager(windowManager) {}

    bool isShownNow() const override { return m_window.isVisible(); }
    void sendStaysOnTop(bool onTop) override { m_windowManager.setStaysOnTop(&m_window, onTop); }
    void sendSkipTaskbar(bool skip) override { m_windowManager.setSkipTaskbar(&m_window, skip); }
    void sendOpacity(qreal opacity) override { m_window.setWindowOpacity(opacity); }

private:
    QWidget &m_window;
    WindowManagerHints &m_windowManager;
};

} // namespace

std::unique_ptr<WindowStates::Window> TForm1::statesWindow(TForm1 &form) {
    return std::make_unique<StatesWindow>(form, *form.m_environment.windowManager);
}

void TForm1::CBox_TranspClick() {
    const bool on = CBox_Transp->isChecked();
    RSlider_Transp->setEnabled(on);
    setAlphaBlend(on);
    RSlider_TranspChange();
}

void TForm1::RSlider_TranspChange() {
    // 8-bit arithmetic, as the opacity is a byte.
    setAlphaBlendValue(quint8(255 - quint8(RSlider_Transp->value())));
}

void TForm1::setAlphaBlend(bool on) {
    m_states.setAlphaBlend(on);
}

void TForm1::setAlphaBlendValue(int value) {
    m_states.setAlphaBlendValue(value);
}
