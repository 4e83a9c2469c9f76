/*
 * Keeps track of the lesson window, main menu and help page, and creates each on demand. The show
 * functions reuse a window that is still open and otherwise build and remember a new one.
 * WindowRegistry passes requests made through ProgramWindows to these same functions, so both
 * routes share one set of pointers.
 */
#include "app/window_registry.h"

#include <QEvent>
#include <QPointer>

#include "app/bare_lesson_window.h"
#include "app/main_menu.h"
#include "help/help_page.h"
#include "program/program_windows.h"

namespace kelvo {

namespace {

LessonWindowOpener lessonWindowOpener;
// QPointer turns null when its widget is deleted, so these never dangle; they do not own the
// windows.
QPointer<QWidget> openLesson;
QPointer<frmMain> openMenu;
QPointer<frmHelp> openHelp;

// Marks the lesson window once a close has reached it: closed and hidden, it
// is no longer open even before it is deleted.
class CloseWatch : public QObject {
public:
    using QObject::QObject;
    static constexpr const char* closedProperty = "kelvoCloseReached";

protected:
    // Only notes the close and returns false, so the event still reaches the window. A close that
    // the window refuses sets the mark too, which is why lessonWindow() also requires the window
    // to be hidden.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Close)
            watched->setProperty(closedProperty, true);
        return false;
    }
};

class WindowRegistry final : public ProgramWindows {
public:
    // The kelvo:: prefix picks the free function; without it the call would find this member and
    // recurse.
    QWidget* showMainMenu(const BuildProfile& profile) override { return kelvo::showMainMenu(profile); }
    QWidget* showHelpPage(const BuildProfile& profile) override { return kelvo::showHelpPage(profile); }
    QWidget* openLessonWindow(const BuildProfile& profile, bool startGuard) override
    {
        return kelvo::openLessonWindow(profile, startGuard);
    }
};

QWidget* openBareLessonWindow(const BuildProfile& profile, bool /*startGuard: a bare window has no guard*/)
{
    auto* window = qobject_cast<BareLessonWindow*>(openLesson.data());
    if (!window)
        window = new BareLessonWindow(profile);
    window->show();
    return window;
}

}  // namespace

void setLessonWindowOpener(LessonWindowOpener opener) { lessonWindowOpener = std::move(opener); }

QWidget* openLessonWindow(const BuildProfile& profile, bool startGuard)
{
    QWidget* window = lessonWindowOpener ? lessonWindowOpener(profile, startGuard) : openBareLessonWindow(profile, startGuard);
    if (window && window->windowRole().isEmpty())
        window->setWindowRole(QStringLiteral("frmSpell"));
    // Only a window not already remembered gets a filter, so reopening the same one does not stack
    // them. The filter is the window's child and is deleted with it.
    if (window && openLesson != window) {
        window->setProperty(CloseWatch::closedProperty, false);
        window->installEventFilter(new CloseWatch(window));
    }
    openLesson = window;
    return window;
}

QWidget* lessonWindow()
{
    // A window that is closed but not yet deleted is no longer open.
    if (openLesson && openLesson->isHidden() && openLesson->property(CloseWatch::closedProperty).toBool())
        return nullptr;
    return openLesson.data();
}

frmMain* mainMenu() { return openMenu && !openMenu->isClosed() ? openMenu.data() : nullptr; }

frmMain* showMainMenu(const BuildProfile& profile)
{
    frmMain* menu = mainMenu();
    if (!menu) {
        menu = new frmMain(profile);
        // Remembered before the load step, so mainMenu() can already find this menu while
        // Form_Load runs.
        openMenu = menu;
        if (menu->Form_Load() != frmMain::LoadOutcome::ShowMainMenu)
            return nullptr;
    }
    menu->show();
    menu->activateWindow();
    return menu;
}

frmHelp* helpPage() { return openHelp && !openHelp->isClosed() ? openHelp.data() : nullptr; }

frmHelp* showHelpPage(const BuildProfile& profile)
{
    frmHelp* help = helpPage();
    if (!help) {
        help = new frmHelp(profile);
        openHelp = help;
    }
    help->show();
    help->activateWindow();
    return help;
}

void installWindowRegistry()
{
    // Static because setProgramWindows receives its address, which must outlive this call.
    static WindowRegistry registry;
    setProgramWindows(&registry);
}

}  // namespace kelvo
