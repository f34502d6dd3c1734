#include "tform1.h"

#include "errordisplay.h"
#include "formseams.h"
#include "helplinks.h"
#include "optionkeys.h"
#include "programstate.h"
#include "windowmanagerhints.h"

#include <QApplication>
#include <QCloseEvent>
#include <QShowEvent>
#include <QTimer>

#include <algorithm>

namespace {

QString section() {
    return QLatin1String(OptionKeys::Section);
}

QString keyName(OptionKeys::Index index) {
    return QLatin1String(OptionKeys::All[index].name);
}

bool readBool(OptionKeys::Index index) {
    return Ini->ReadBool(section(), keyName(index), OptionKeys::All[index].defaultValue != 0);
}

int readInteger(OptionKeys::Index index) {
    return Ini->ReadInteger(section(), keyName(index), OptionKeys::All[index].defaultValue);
}

// X11 places windows in 16-bit coordinates; a saved position beyond them (the file may hold any
// 32-bit value) would overflow Qt's geometry arithmetic, so it is taken at the nearest end.
int windowCoordinate(int value) {
    return std::clamp(value, -32767, 32767);
}

} // namespace

void TForm1::FormCreate() {
    // 1. Contact links.
    Lab_Site->setText(HelpLinks::WebAddress);
    Lab_Site->setToolTip(HelpLinks::siteHint());
    Lab_Post->setToolTip(HelpLinks::postHint());

    // 2. A new settings object.
    const QString &testPath = formSeams().settingsPath;
    Ini = std::make_unique<IniFile>(testPath.isEmpty() ? IniFile::besideExecutable() : testPath);

    // 3. Options into the controls; their change handlers may already run here.
    CBox_Arun->setChecked(readBool(OptionKeys::AutoRun));
    CBox_Top->setChecked(readBool(OptionKeys::OnTop));
    CBox_Panz->setChecked(readBool(OptionKeys::Panz));
    CBox_Transp->setChecked(readBool(OptionKeys::Transp));
    CBox_Fix->setChecked(readBool(OptionKeys::Fix));
    RSlider_Transp->setValue(readInteger(OptionKeys::TranspVal));
    const int left = readInteger(OptionKeys::Left);
    const int top = readInteger(OptionKeys::Top);
    move(windowCoordinate(left), windowCoordinate(top));

    // 4. On top only when asked; nothing is undone here.
    if (CBox_Top->isChecked())
        applyOnTop(true);

    // 5. Transparency as the controls now say, whatever step 3 set off.
    CBox_TranspClick();

    // 6. The options panel takes the help panel's place; the views show one at a time.
    Pan_Opt->move(Pan_Opt->x(), Pan_Help->y());

    // 7. A new blank face.
    BmpCreate();

    // 8. Clock mode.
    Regs(0);

    // 9. The outer height of both modes.
    m_heightFixed = true;
    fitOuterHeight();

    // 10. The clock runs (again, after the help view's pause).
    Timer1->start();

    // 11. The current time at once, not a second later.
    Timer1Timer();
}

void TForm1::FormShow() {
    if (CBox_Panz->isChecked())
        applyTaskbarButton(true);
}

void TForm1::FormClose() {
    const QPoint outer = outerPosition();
    Ini->WriteInteger(section(), keyName(OptionKeys::Left), outer.x());
    Ini->WriteInteger(section(), keyName(OptionKeys::Top), outer.y());
}

void TForm1::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    // A restore from the taskbar is not a new show.
    if (event->spontaneous())
        return;
    // Hiding the active window makes Qt forget it was active; when the window system kept the
    // focus on it through the hide and show of a mode switch, no new activation follows, and
    // without one the window shows no tooltips and draws as inactive.
    if (QGuiApplication::focusWindow() == windowHandle() && QApplication::activeWindow() != this)
        QApplication::setActiveWindow(this);
    ErrorDisplay::guard(this, [this] { FormShow(); });
    // The window manager drops a window's states when it is unmapped: every show applies them
    // anew, so they survive hides and mode switches.
    m_hints->setStaysOnTop(this, m_topmost);
    m_hints->setSkipTaskbar(this, m_taskbarButtonHidden);
    applyShape();
    fitOuterHeight();
}

void TForm1::closeEvent(QCloseEvent *event) {
    // A refused position write is shown, and the window closes all the same: a clock that can
    // no longer save its position must not keep its user from quitting.
    ErrorDisplay::guard(this, [this] { FormClose(); });
    event->accept();
}
