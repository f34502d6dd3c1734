#include "tform1.h"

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

bool TForm1::isShownNow() const {
    return isVisible();
}

void TForm1::sendStaysOnTop(bool onTop) {
    m_environment.windowManager->setStaysOnTop(this, onTop);
}

void TForm1::sendSkipTaskbar(bool skip) {
    m_environment.windowManager->setSkipTaskbar(this, skip);
}

void TForm1::sendOpacity(qreal opacity) {
    setWindowOpacity(opacity);
}
