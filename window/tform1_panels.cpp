#include "tform1.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTimer>

void TForm1::N_OptHelpClick(QObject *Sender) {
    if (Sender && Sender->objectName() == QLatin1String("N_Opt")) {
        Pan_Opt->show();
        Pan_Help->hide();
    } else {
        Pan_Opt->hide();
        Pan_Help->show();
        // The help view pauses the clock so the time slider is the user's.
        Timer1->stop();
    }
    Pan_Time->setVisible(!Pan_Help->isHidden());
    Regs(1);
    setMenuAttached(false);
}

void TForm1::N_CloseClick() {
    close();
}

void TForm1::SBut_OkClick() {
    m_environment.autostart->apply(CBox_Arun->isChecked());
    applyOnTop(CBox_Top->isChecked());
    applyTaskbarButton(CBox_Panz->isChecked());
    Regs(0);
    setMenuAttached(true);

    saveOptions({OptionKeys::AutoRun, OptionKeys::OnTop, OptionKeys::Panz, OptionKeys::Transp,
                 OptionKeys::Fix, OptionKeys::TranspVal, OptionKeys::Left, OptionKeys::Top});
}

void TForm1::SBut_CancelClick() {
    const QPoint outer = m_placement.outerPosition();
    hide();
    FormCreate();
    move(outer);
    show();
    m_placement.keepAt(outer);
    keepReachable();
    setMenuAttached(true);
}

// Attached, the menu opens on a right click and its keys act anywhere in the window; detached,
// neither. The keys are window shortcuts of the form, so they come and go with the form's actions.
void TForm1::setMenuAttached(bool attached) {
    m_menuAttached = attached;
    for (QAction *item : {N_Opt, N_Help, N_Close}) {
        if (attached)
            addAction(item);
        else
            removeAction(item);
    }
}

void TForm1::contextMenuEvent(QContextMenuEvent *event) {
    if (!m_menuAttached) {
        event->ignore();
        return;
    }
    PopMenu->popup(event->globalPos());
}
