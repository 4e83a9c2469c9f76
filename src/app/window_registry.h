#pragma once
// The program's windows by role: at most one main menu, one lesson window
// and one help page are open at a time. A window that is not open is created
// when it is shown; a closed window is gone.
//
// The lesson window is reached through an opener that its own code
// registers, so the main menu does not depend on how frmSpell is built.
#include <functional>

class QWidget;

namespace kelvo {

struct BuildProfile;
class frmMain;
class frmHelp;

// Shows the lesson window frmSpell (creating it, and so running its load,
// when it is not open) and, when startGuard is true, starts its start-up
// guard timer Timer1 right after showing it. Returns the window.
using LessonWindowOpener = std::function<QWidget*(const BuildProfile& profile, bool startGuard)>;

// The lesson window's code hands its opener over here before the start-up
// runs; until then a bare window stands in (caption, client area and the
// close handling of the program's windows).
void setLessonWindowOpener(LessonWindowOpener opener);

// Shows the lesson window through the opener and remembers it.
QWidget* openLessonWindow(const BuildProfile& profile, bool startGuard);
// The lesson window while it is open; nullptr otherwise.
QWidget* lessonWindow();

// The main menu while it is open; nullptr otherwise.
frmMain* mainMenu();
// Shows the main menu. One that is not open is created anew and its load
// step runs first; that step may end the process (hand-over) or go to the
// lesson window instead, and then the main menu is not shown and nothing is
// returned. Returns the main menu when it shows.
frmMain* showMainMenu(const BuildProfile& profile);

// The help page while it is open; nullptr otherwise.
frmHelp* helpPage();
// Shows the help page, creating it when it is not open.
frmHelp* showHelpPage(const BuildProfile& profile);

// Answers the windows' requests for other windows (ProgramWindows) with the
// functions above; the program's wiring and the test entry install it.
void installWindowRegistry();

}  // namespace kelvo
