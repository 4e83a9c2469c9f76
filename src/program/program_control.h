#pragma once
// The program-wide rules every window follows for ending and restarting the
// process and for closing windows.
//
// endOnClose is false when the process starts and is set to true by the
// start-up once it stays. Closing a window other than the main menu by its
// close box ends the program while endOnClose is true; the program closes
// such windows itself through closeWindowFromCode, which keeps the program
// running.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class QWidget;

namespace kelvo {

struct BuildProfile;

bool endOnClose();
void setEndOnClose(bool on);

// The end of the close handling of every window but the main menu, after the
// window's own work: ends the program if endOnClose is true, then sets
// endOnClose to true.
void finishCloseHandling();

// Closing a window as a step of the program (Quit, moving between windows):
// endOnClose false, then close; the window's close handling then does not
// end the program and sets endOnClose back to true. A window without close
// handling (the main menu) leaves endOnClose true all the same. A window that
// is not open (nullptr) is skipped.
void closeWindowFromCode(QWidget* window);

// Ends the process at once; no window's close handling runs. The steps
// added by addProgramEndStep run first, in the order they were added.
void endProgram();

// A step that must run before the process ends (releasing what the program
// holds outside itself, such as a request to keep the screen on).
void addProgramEndStep(std::function<void()> step);

// Starts a build's executable ("kelvo1") from the install root as a new,
// independent process with a normal window and ends this process at once.
// A start that fails is reported (the path and the reason) and the program
// ends with status 1. The arguments are the file the start-up was given to
// open, which the build that stays takes over; a restart passes none.
void startBuildAndEnd(std::string_view buildName, const std::vector<std::string>& arguments = {});

// Starts the running build's own executable anew and ends this process: the
// one way back to the main menu from the lesson window.
void RestartProgram(const BuildProfile& profile);

// Tests put a function in place of the end of the process; it runs instead,
// and the caller returns as if the process had ended. nullptr restores the
// real end.
void setProgramEndForTesting(std::function<void()> end);

}  // namespace kelvo
