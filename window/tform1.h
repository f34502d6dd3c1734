#pragma once

#include "face.h"
#include "formenvironment.h"
#include "inifile.h"
#include "optionkeys.h"
#include "outerplacement.h"
#include "ui_tform1.h"
#include "windowstates.h"

#include <QIcon>
#include <QPoint>
#include <QPointF>
#include <QString>
#include <QWidget>

#include <array>
#include <functional>
#include <memory>

class QAction;
class QMenu;
class QTimer;

// The program's only window. It takes one of two shapes: clock mode, a frameless window cut to
// the face, and panel mode, a decorated window that shows the options or the help panel. The
// controls of the layout are members under their names; the handlers carry the names of the
// control and event they serve and call one another directly. Everything outside the window
// (clock, settings file, desktop, window manager, autostart entry, error display) comes in
// through the FormEnvironment it is made with. Small helpers hold what is not the handlers' own:
// the outer placement through changes of the frame (OuterPlacement), the states the window
// manager forgets at every unmap (WindowStates) and which presses may move the window
// (DragHandles); each sees the window through a small adapter of its own. Its handlers are spread
// over files by concern (see CMakeLists.txt).
class TForm1 : public QWidget, private Ui::TForm1 {
    Q_OBJECT
    Q_PROPERTY(bool AlphaBlend READ AlphaBlend WRITE setAlphaBlend)
    Q_PROPERTY(int AlphaBlendValue READ AlphaBlendValue WRITE setAlphaBlendValue)

public:
    // Loads the layout, then runs FormCreate while the window is still hidden.
    explicit TForm1(FormEnvironment environment, QWidget *parent = nullptr);
    ~TForm1() override;

    // Outer height of the window in both modes, frame included.
    static constexpr int OuterHeight = 252;
    // Client width of the window in both modes.
    static constexpr int ClientWidth = 492;

    bool AlphaBlend() const { return m_states.alphaBlend(); }
    void setAlphaBlend(bool on);
    int AlphaBlendValue() const { return m_states.alphaBlendValue(); }
    // 0 to 255, 255 being opaque.
    void setAlphaBlendValue(int value);

    // True in clock mode, false in panel mode.
    bool isClockMode() const;
    bool isTopmost() const { return m_states.isOnTop(); }
    bool isTaskbarButtonHidden() const { return m_states.isTaskbarButtonHidden(); }
    // Whether the right-click menu and its keys are in force.
    bool isMenuAttached() const { return m_menuAttached; }

    // The system asks the program to end (logout, shutdown, a termination signal): closes the
    // window as F5 does, saving the position; an error on the way is reported through the
    // environment's reportUnattended instead of a message box.
    void closeAtSystemRequest();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    // Tests drive the handlers directly through it (tests/window/formdriver.h).
    friend struct FormDriver;

    // A new blank face in Bmp, handed to Img.
    void BmpCreate();
    // The refresh: time text and face for the value of RSlider_Time.
    void RSlider_TimeChange();
    // The initialisation; safe to run again on a window that exists.
    void FormCreate();
    // Clock mode for every Mode but 1, panel mode for 1; the outer top-left stays where it is.
    void Regs(quint8 Mode);
    // Opens the options view (Sender named "N_Opt") or the help view (any other Sender).
    void N_OptHelpClick(QObject *Sender);
    // Closes the window, which ends the program.
    void N_CloseClick();
    // Runs whenever the window becomes visible.
    void FormShow();
    // Saves the window position ("Left", then "Top").
    void FormClose();
    // A press on a drag handle (see DragHandles): starts the window move for a left press unless
    // the position is fixed.
    void FormMouseDown(QWidget *Sender, Qt::MouseButton Button, QPointF globalPos);
    // Accept in the options view.
    void SBut_OkClick();
    // Cancel in the options view and OK in the help view: re-initialise where the window is.
    void SBut_CancelClick();
    // Opacity from the value of RSlider_Transp.
    void RSlider_TranspChange();
    // Transparency on or off with CBox_Transp.
    void CBox_TranspClick();
    // Opens the maker's web site.
    void Lab_SiteClick();
    // Opens a new mail to the maker.
    void Lab_PostClick();
    // The tick: display value and suffix from the current time, then the refresh.
    void Timer1Timer();
    // Lab_Time's size to its text, whenever its panel is drawn.
    void fitTimeLabel();

    // Runs handler; an error it raises ends it and is shown by the environment's error display.
    void guarded(const std::function<void()> &handler);

    void createMenu();
    void setFonts();
    void wireHandlers();
    void setMenuAttached(bool attached);

    // Where each option is kept while the program runs: its control, or the window's position.
    struct OptionBinding {
        std::function<int()> value;
        std::function<void(int)> show;
    };
    std::array<OptionBinding, OptionKeys::Count> optionBindings();
    // Options from the settings file into their controls, in the key table's order.
    void loadOptions();
    // The listed options as they are now into the settings file, in the listed order, in one
    // replace of the file.
    void saveOptions(std::initializer_list<OptionKeys::Index> keys);

    // "Quorvane  ver" and the project's version: the caption, the window's name for screen
    // readers and the subject of the mail link.
    static QString applicationTitle();

    // The window as its placement and its states see it: adapters made in the files of the two
    // concerns (tform1_placement.cpp, tform1_states.cpp).
    static std::unique_ptr<OuterPlacement::Window> placementWindow(TForm1 &form);
    static std::unique_ptr<WindowStates::Window> statesWindow(TForm1 &form);

    // Sets the client size so that the outer height is OuterHeight with the current frame.
    void fitOuterHeight();
    // The mode's visible area: the face in clock mode, everything in panel mode.
    void applyShape();
    // Moves the window back within reach when the screens leave too little of it to see and
    // grab: of the face in clock mode, of the whole form (Accept, Cancel) in panel mode.
    void keepReachable();
    // Shows the hidden window with its outer top-left at outer, within reach.
    void showAt(QPoint outer);

    FormEnvironment m_environment;

    QMenu *PopMenu = nullptr;
    QAction *N_Opt = nullptr;
    QAction *N_Help = nullptr;
    QAction *N_Sep1 = nullptr;
    QAction *N_Close = nullptr;
    QTimer *Timer1 = nullptr;
    // Settings, help and exit images of the menu.
    std::array<QIcon, 3> ImgList;

    // The face raster, handed to Img after every change; new at every initialisation.
    std::unique_ptr<Face> Bmp;
    // The settings file of this run; new at every initialisation.
    std::unique_ptr<IniFile> Ini;
    // " am" or " pm" from the last tick; empty before the first one.
    QString AmPm;

    std::unique_ptr<OuterPlacement::Window> m_placementWindow = placementWindow(*this);
    OuterPlacement m_placement{*m_placementWindow};
    std::unique_ptr<WindowStates::Window> m_statesWindow = statesWindow(*this);
    // On top, off the taskbar, and the opacity (AlphaBlend, AlphaBlendValue).
    WindowStates m_states{*m_statesWindow};
    bool m_menuAttached = true;
    // Whether FormCreate has fixed the outer height yet (the layout's own height until then).
    bool m_heightFixed = false;
    // Set when the system ends the program: errors go where nobody has to answer them.
    bool m_unattended = false;
};
