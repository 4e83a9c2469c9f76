/*
 * Builds the help page from the build's layout and connects its labels to their handlers. The link
 * labels share link_Click, which looks up the link by control name, builds its address and starts
 * the browser; a failure ends in the nointernet notice. The ways back to the menu within the
 * running process meet in returnToMainMenu, while the profile can make Label1 restart the program
 * instead.
 */
#include "help/help_page.h"

#include "ui/window_controls.h"
#include "program/program_control.h"
#include "program/program_windows.h"
#include "builds/layout_column.h"
#include "help/help_links.h"
#include "help/link_failure_sound.h"
#include "platform/install_paths.h"
#include "platform/open_document.h"
#include "platform/process_start.h"
#include "platform/settings.h"

namespace kelvo {

namespace {

constexpr int keyEscape = 27;
constexpr int keyEnter = 13;

}  // namespace

frmHelp::frmHelp(const BuildProfile& profile, QWidget* parent)
    : FixedWindow(profile, {QStringLiteral("frmHelp"), "help_page_background", true}, parent)
    , profile_(profile)
{
    // The page deletes itself once closed, so it must be made with new and not be used after its
    // close.
    setAttribute(Qt::WA_DeleteOnClose);

    const WindowControls controls(this, profile.layoutColumn->helpPage);
    nointernet = controls.label("nointernet");
    Label1 = controls.label("Label1");
    Read = controls.label("Read");
    Image1 = controls.picture("Image1");
    Image2 = controls.picture("Image2");
    Label4 = controls.label("Label4");
    MemDown = controls.label("MemDown");
    viewlessons = controls.label("viewlessons");
    freeDown = controls.label("freeDown");
    Membership = controls.label("Membership");
    Label5 = controls.label("Label5");
    Label7 = controls.label("Label7");
    Label3 = controls.label("Label3");

    connect(Label1, &WindowLabel::clicked, this, &frmHelp::Label1_Click);
    connect(Read, &WindowLabel::clicked, this, &frmHelp::Read_Click);
    connect(nointernet, &WindowLabel::clicked, this, &frmHelp::nointernet_Click);
    // The lambda keeps a view of the name, not a copy; it stays valid because the names are
    // literals in the static link table.
    for (const HelpLink& link : helpLinks()) {
        const std::string_view control = link.control;
        connect(controls.label(control), &WindowLabel::clicked, this, [this, control] { link_Click(control); });
    }
}

void frmHelp::Label1_Click()
{
    if (profile_.helpReturnRestarts)
        RestartProgram(profile_);
    else
        returnToMainMenu();
}

void frmHelp::Read_Click()
{
    showMinimized();
    openDocument(paths::documentationFile());
}

void frmHelp::link_Click(std::string_view control)
{
    const HelpLink* link = helpLinkOf(control);
    if (!link)
        return;
    // An address that comes back empty never reaches the browser and counts as a failed start, so
    // the user sees the same notice for both.
    const QString address = pageAddress(*link, profile_, settings::siteHost(), settings::siteDomain());
    // The address is one argument of the browser program: no shell ever sees it.
    const bool started = !address.isEmpty()
        && startProgram(settings::browser(), {address.toStdString()}, StartWindow::Maximised).ok;
    if (started)
        return;
    if (profile_.linkFailureSound)
        playLinkFailureSound();
    // The notice appears whether or not the build plays a sound, and a click on it hides it.
    nointernet->show();
}

void frmHelp::nointernet_Click() { nointernet->hide(); }

void frmHelp::Form_KeyPress(int keyAscii)
{
    if (keyAscii == keyEscape || (keyAscii == keyEnter && profile_.helpEnterReturns))
        returnToMainMenu();
}

void frmHelp::returnToMainMenu()
{
    // The menu is shown before this page hides, and the close comes last because it leads to the
    // page's deletion.
    programWindows().showMainMenu(profile_);
    hide();
    closeWindowFromCode(this);
}

void frmHelp::closeStep() { finishCloseHandling(); }

}  // namespace kelvo
