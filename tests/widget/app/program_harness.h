#pragma once
// What the widget tests of the start-up, the main menu and the help page
// share: a temporary install root with the database folder, the screen size
// of the build under test, a stand-in for the end of the process (the test
// goes on and counts the ends), the lesson window's opener recording whether
// each opening starts the start-up guard, and stand-in executables that
// record that they were started.
#include <string>
#include <string_view>
#include <vector>

#include <QPoint>

#include "builds/build_profile.h"
#include "support/temp_install_root.h"

class QWidget;

namespace kelvo::test {

class ProgramHarness {
public:
    explicit ProgramHarness(const BuildProfile& profile);
    ~ProgramHarness();
    ProgramHarness(const ProgramHarness&) = delete;
    ProgramHarness& operator=(const ProgramHarness&) = delete;

    // How often the program ended (each end returns to the test).
    int ends() const { return ends_; }
    // One entry per opening of the lesson window: whether it started Timer1.
    const std::vector<bool>& lessonOpenings() const { return lessonOpenings_; }

    // Sets the measured screen size in pixels.
    void setScreen(int width, int height);
    // Writes a database whose state record holds the startFlag field.
    void setStartFlag(const std::string& field);

    // An executable of the install root ("kelvo1") that only records its start.
    void installStandIn(std::string_view build);
    // Waits until the stand-in of a build has been started.
    bool waitForStart(std::string_view build, int timeoutMs = 10000) const;
    bool wasStarted(std::string_view build) const;

    TempInstallRoot root;

private:
    int ends_ = 0;
    std::vector<bool> lessonOpenings_;
};

// Clicks as the user does: the press and release go to the topmost visible
// control at the place (a point of the window's client area), or to the
// window itself where no control lies.
void clickAt(QWidget* window, QPoint place);
// Clicks the centre of a control, hit-tested as clickAt does.
void clickCentreOf(QWidget* window, QWidget* control);

}  // namespace kelvo::test
