/*
 * Builds the context menu and its three keyed items, and switches the window between the clock
 * face and the options or help panels. createMenu builds the menu and attaches it. Choosing
 * options or help shows one panel, gives the window its decorations through Regs(1) and detaches
 * the menu, so its keys and right click do nothing until Ok or Cancel attaches it again. Ok hands
 * the ticked choices on, returns to clock mode with Regs(0) and saves them. Cancel reloads the
 * form and shows it again at its outer position.
 */
#include "tform1.h"

#include "helplinks.h"
#include "pngpictures.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTimer>

void TForm1::createMenu() {
    ImgList = {pngIcon({QStringLiteral(":/images/menu_settings.png")}),
               pngIcon({QStringLiteral(":/images/menu_help.png")}),
               pngIcon({QStringLiteral(":/images/menu_exit.png")})};

    PopMenu = new QMenu(this);
    PopMenu->setObjectName(QStringLiteral("PopMenu"));
    // Each item is a window shortcut, so its key acts only once setMenuAttached adds the item to
    // the form.
    const auto addItem = [this](const char *name, const QString &caption, Qt::Key key,
                                const QIcon &icon) {
        QAction *item = PopMenu->addAction(icon, caption);
        item->setObjectName(QLatin1String(name));
        item->setShortcut(QKeySequence(key));
        item->setShortcutContext(Qt::WindowShortcut);
        item->setShortcutVisibleInContextMenu(true);
        return item;
    };
    N_Opt = addItem("N_Opt", QStringLiteral("Настройки"), Qt::Key_F4, ImgList[0]);
    N_Help = addItem("N_Help", QStringLiteral("Помощь"), Qt::Key_F1, ImgList[1]);
    N_Sep1 = PopMenu->addSeparator();
    N_Sep1->setObjectName(QStringLiteral("N_Sep1"));
    N_Close = addItem("N_Close", QStringLiteral("Выход"), Qt::Key_F5, ImgList[2]);
    setMenuAttached(true);
}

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
    // The time panel shows with the help panel only, so the options view hides it.
    Pan_Time->setVisible(!Pan_Help->isHidden());
    Regs(1);
    setMenuAttached(false);
}

void TForm1::N_CloseClick() {
    close();
}

void TForm1::SBut_OkClick() {
    m_environment.autostart->apply(CBox_Arun->isChecked());
    m_states.applyOnTop(CBox_Top->isChecked());
    m_states.applyTaskbarButton(CBox_Panz->isChecked());
    Regs(0);
    setMenuAttached(true);

    saveOptions({OptionKeys::AutoRun, OptionKeys::OnTop, OptionKeys::Panz, OptionKeys::Transp,
                 OptionKeys::Fix, OptionKeys::TranspVal, OptionKeys::Left, OptionKeys::Top});
}

void TForm1::SBut_CancelClick() {
    // The outer position is read before the hide; showAt puts the window back there and moves it
    // onto a screen if that place can no longer be reached.
    const QPoint outer = m_placement.outerPosition();
    hide();
    FormCreate();
    showAt(outer);
    setMenuAttached(true);
}

void TForm1::Lab_SiteClick() {
    m_environment.openUrl(HelpLinks::siteUrl());
}

void TForm1::Lab_PostClick() {
    m_environment.openUrl(HelpLinks::postUrl(applicationTitle()));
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
    // While detached, the event is ignored rather than handled, and no menu opens.
    if (!m_menuAttached) {
        event->ignore();
        return;
    }
    PopMenu->popup(event->globalPos());
}
