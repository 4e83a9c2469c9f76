#pragma once
// The windows a window asks the program for: the main menu, the help page
// and the lesson window. The program's window registry answers; no window
// builds another, so the windows do not depend on one another.
class QWidget;

namespace kelvo {

struct BuildProfile;

class ProgramWindows {
public:
    virtual ~ProgramWindows() = default;

    // Shows the main menu, creating it (and running its load step) when it is
    // not open; nothing when that step goes elsewhere.
    virtual QWidget* showMainMenu(const BuildProfile& profile) = 0;
    // Shows the help page, creating it when it is not open.
    virtual QWidget* showHelpPage(const BuildProfile& profile) = 0;
    // Shows the lesson window and, when startGuard is true, starts its
    // start-up guard right after showing it.
    virtual QWidget* openLessonWindow(const BuildProfile& profile, bool startGuard) = 0;
};

// The program's windows, set once by the program's wiring before any window
// shows. Asking before that is a fault of the wiring: std::logic_error.
void setProgramWindows(ProgramWindows* windows);
ProgramWindows& programWindows();

}  // namespace kelvo
