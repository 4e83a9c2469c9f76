/*
 * Runs the main menu and the start-up decisions behind it. The constructor binds the controls and
 * clicks; Form_Load then hands over to another build, opens the lesson window or leaves the menu
 * to be shown. Clicks and keys meet in openLessons, openHelp and quit, which hide the menu once
 * they have asked for another window, or before they end the program.
 */
#include "app/main_menu.h"

#include "startup/dispatch.h"
#include "ui/window_controls.h"
#include "program/program_control.h"
#include "library/start_flag.h"
#include "app/window_registry.h"
#include "builds/layout_column.h"
#include "platform/fatal_report.h"
#include "platform/install_paths.h"
#include "platform/screen_size.h"

namespace kelvo {

frmMain::frmMain(const BuildProfile& profile, QWidget* parent)
    : FixedWindow(profile, {QStringLiteral("frmMain"), "main_menu_background", true}, parent)
    , profile_(profile)
{
    setAttribute(Qt::WA_DeleteOnClose);

    const WindowControls controls(this, profile.layoutColumn->mainMenu);
    wrongres = controls.label("wrongres");
    lblQuit = controls.label("lblQuit");
    lblHelp = controls.label("lblHelp");
    lblSpell = controls.label("lblSpell");
    wrongres->setText(qtText(profile.screenNotice));
    // The entries are drawn in the background picture: screen readers hear their words.
    lblSpell->setAccessibleName(QStringLiteral("View Lessons"));
    lblHelp->setAccessibleName(QStringLiteral("Get Lessons"));
    lblQuit->setAccessibleName(QStringLiteral("Quit"));

    connect(lblSpell, &WindowLabel::clicked, this, &frmMain::lblSpell_Click);
    connect(lblHelp, &WindowLabel::clicked, this, &frmMain::lblHelp_Click);
    connect(lblQuit, &WindowLabel::clicked, this, &frmMain::lblQuit_Click);
    connect(wrongres, &WindowLabel::clicked, this, &frmMain::wrongres_Click);
}

frmMain::~frmMain() = default;

frmMain::LoadOutcome frmMain::Form_Load()
{
    const QSize screen = primaryScreenPixels();
    return Form_Load(PixelSize{screen.width(), screen.height()});
}

frmMain::LoadOutcome frmMain::Form_Load(PixelSize screen)
{
    const DispatchDecision decision = dispatchFor(profile_.dispatchColumn, screen);
    // The hand-over is settled before endOnClose is set and the database is read, so a build that
    // is about to be replaced touches neither.
    if (decision.startBuild) {
        startBuildAndEnd(*decision.startBuild);
        return LoadOutcome::ProgramEnded;
    }
    if (decision.showNotice)
        wrongres->show();

    setEndOnClose(true);

    const StartFlagRead startFlag = readStartFlag(paths::databaseFile());
    if (!startFlag.ok)
        endAfterReport(startFlag.error);
    if (startFlag.value == 1) {
        // The lesson window is opened first, so it already exists when the menu is hidden and
        // closed. The outcome returned tells the caller not to show this menu again.
        openLessonWindow(profile_, false);
        hide();
        closeWindowFromCode(this);
        return LoadOutcome::LessonWindowShown;
    }
    return LoadOutcome::ShowMainMenu;
}

void frmMain::lblSpell_Click() { openLessons(profile_.menuClickStartsGuard); }

void frmMain::lblHelp_Click() { openHelp(false); }

void frmMain::lblQuit_Click() { quit(); }

void frmMain::wrongres_Click() { quit(); }

void frmMain::Form_KeyPress(int keyAscii)
{
    const int helpUpper = static_cast<unsigned char>(profile_.helpKey);
    // Shifts the upper-case letter to its lower-case partner: a help key of 'G' is 71, and 71 - 65
    // + 97 gives 103, 'g'. This holds only for letters A to Z.
    const int helpLower = helpUpper - 'A' + 'a';
    if (keyAscii == 'V' || keyAscii == 'v')
        openLessons(true);
    else if (keyAscii == helpUpper || keyAscii == helpLower)
        openHelp(true);
    else if (keyAscii == 'Q' || keyAscii == 'q')
        quit();
}

void frmMain::openLessons(bool startGuard)
{
    openLessonWindow(profile_, startGuard);
    hide();
}

void frmMain::openHelp(bool closeMainMenu)
{
    showHelpPage(profile_);
    hide();
    // The main menu has no close handling of its own: closing it here leaves
    // endOnClose as it is.
    if (closeMainMenu)
        close();
}

void frmMain::quit()
{
    hide();
    // Looked up before any window closes; the result is null when no lesson window is open.
    QWidget* lesson = lessonWindow();
    closeWindowFromCode(this);
    closeWindowFromCode(lesson);
    endProgram();
}

}  // namespace kelvo
