#pragma once
// The main menu frmMain: the build's background picture with three
// transparent hot spots (lessons, help and online page, quit), three letter
// keys, and the screen-size notice. Its load step is the program's start-up:
// the hand-over by screen size, endOnClose, and the choice between the main
// menu and the lesson window by the state record's startFlag.
#include "ui/fixed_window.h"
#include "ui/window_label.h"
#include "builds/build_profile.h"

namespace kelvo {

class frmMain : public FixedWindow {
    Q_OBJECT

public:
    enum class LoadOutcome {
        ShowMainMenu,       // the main menu is to be shown
        LessonWindowShown,  // startFlag 1: the lesson window shows, the main menu is closed
        ProgramEnded,       // handed over to another build (only returns under a test's stand-in end)
    };

    explicit frmMain(const BuildProfile& profile, QWidget* parent = nullptr);
    ~frmMain() override;

    // The load step on the primary screen as measured now.
    LoadOutcome Form_Load();
    // The load step for a screen of the given size in pixels.
    LoadOutcome Form_Load(PixelSize screen);

    void lblSpell_Click();
    void lblHelp_Click();
    void lblQuit_Click();
    void wrongres_Click();
    // A typed character: V/v opens the lessons, the help key the help page,
    // Q/q quits; every other key does nothing.
    void Form_KeyPress(int keyAscii) override;

    // The controls, topmost first.
    WindowLabel* wrongres;
    WindowLabel* lblQuit;
    WindowLabel* lblHelp;
    WindowLabel* lblSpell;

private:
    void openLessons(bool startGuard);
    void openHelp(bool closeMainMenu);
    void quit();

    const BuildProfile& profile_;
};

}  // namespace kelvo
