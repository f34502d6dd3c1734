#include "tform1.h"

#include "helplinks.h"
#include "minutetimer.h"

#include <QApplication>
#include <QCloseEvent>
#include <QShowEvent>

void TForm1::FormCreate() {
    // 1. Contact links.
    Lab_Site->setText(HelpLinks::WebAddress);
    Lab_Site->setToolTip(HelpLinks::siteHint());
    Lab_Post->setToolTip(HelpLinks::postHint());

    // 2. A new settings object.
    Ini = std::make_unique<IniFile>(m_environment.settingsPath, m_environment.settingsFolder);

    // 3. Options into the controls and the position; their change handlers may already run here.
    loadOptions();

    // 4. On top only when asked; nothing is undone here.
    if (CBox_Top->isChecked())
        m_states.applyOnTop(true);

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

    // 10. The clock runs (again, after the help view's pause): a tick at each change of the minute.
    Timer1->start();

    // 11. The current time at once, not a second later.
    Timer1Timer();
}

void TForm1::FormShow() {
    if (CBox_Panz->isChecked())
        m_states.applyTaskbarButton(true);
}

void TForm1::FormClose() {
    saveOptions({OptionKeys::Left, OptionKeys::Top});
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
    guarded([this] { FormShow(); });
    // The window manager dropped the window's states when it was unmapped.
    m_states.windowShown();
    applyShape();
    fitOuterHeight();
}

void TForm1::closeEvent(QCloseEvent *event) {
    // A refused position write is shown, and the window closes all the same: a clock that can
    // no longer save its position must not keep its user from quitting.
    guarded([this] { FormClose(); });
    event->accept();
}

void TForm1::closeAtSystemRequest() {
    // Nobody is left to answer a message box at a logout or shutdown.
    m_unattended = true;
    close();
}
