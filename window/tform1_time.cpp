#include "tform1.h"

#include "timeindication.h"

#include <QScopedValueRollback>

void TForm1::BmpCreate() {
    Bmp = std::make_unique<Face>();
    Img->setPicture(Bmp->image());
}

void TForm1::RSlider_TimeChange() {
    const TimeIndication::Counts counts = TimeIndication::countsOf(RSlider_Time->value());
    const QString text = TimeIndication::timeText(counts, AmPm);
    if (Lab_Time->text() != text) {
        Lab_Time->setText(text);
        fitTimeLabel();
    }
    // Screen readers hear the time the face shows; tell them only when it changes.
    if (Img->accessibleName() != text)
        Img->setAccessibleName(text);
    Bmp->paint(counts);
    Img->setPicture(Bmp->image());
}

void TForm1::Timer1Timer() {
    const QScopedValueRollback ticking(m_ticking, true);
    const QTime now = m_environment.clock->now().time();
    // The suffix first, so that a refresh set off by the new value already carries it.
    AmPm = TimeIndication::amPm(now.hour());
    RSlider_Time->setValue(TimeIndication::displayValue(now.hour(), now.minute()));
    RSlider_TimeChange();
}

void TForm1::fitTimeLabel() {
    // Sizing the label to its text loads the fonts. Clock mode draws the face alone and so never
    // needs one; the label is sized when its panel is drawn again.
    if (Pan_Time->updatesEnabled())
        Lab_Time->adjustSize();
}
