#pragma once

#include "tform1.h"

#include <QAction>

// Runs the main window's handlers directly, as the window's own events would, and reads the state
// the window keeps beside its controls. The window names it as its friend.
struct FormDriver {
    static void tick(TForm1 &form) { form.Timer1Timer(); }
    static void initialise(TForm1 &form) { form.FormCreate(); }
    static void switchMode(TForm1 &form, quint8 mode) { form.Regs(mode); }
    static void openOptions(TForm1 &form) { form.N_OptHelpClick(form.N_Opt); }
    static void openHelp(TForm1 &form) { form.N_OptHelpClick(form.N_Help); }
    static void cancel(TForm1 &form) { form.SBut_CancelClick(); }
    static const QString &amPm(const TForm1 &form) { return form.AmPm; }
};
