/*
 * Carries a lesson pack's path from the command line, or from a later start through the hand-off
 * server, to the lesson window's import. Both ways meet in openLessonPack, which shows the window
 * first and leaves the import to the event loop. Once started, the server stays until the
 * application quits.
 */
#include "app/pack_opening.h"

#include <memory>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QStringList>
#include <QTimer>

#include "app/main_menu.h"
#include "app/pack_hand_off.h"
#include "app/window_registry.h"
#include "player/lesson_window.h"

namespace kelvo {

namespace {

// While the lesson window is busy with lessons being added, a pack waits this long between tries.
constexpr int busyRetryMs = 300;

void importWhenFree(QPointer<frmSpell> window, const QString& pack)
{
    // The window is the timer's context, so destroying it cancels the wait and the pack is
    // dropped.
    QTimer::singleShot(0, window, [window, pack] {
        if (!window)
            return;
        if (window->addingLessons()) {
            QTimer::singleShot(busyRetryMs, window, [window, pack] { importWhenFree(window, pack); });
            return;
        }
        window->importLessonPacks({pack});
    });
}

}  // namespace

std::optional<QString> startPack(int argc, char** argv)
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QFile::decodeName(argv[i]);
    // A relative name counts from the current folder: "a.pack" started in /home/u becomes
    // /home/u/a.pack.
    return lessonPackArgument(arguments, QDir::currentPath());
}

std::vector<std::string> handOverArguments(const std::optional<QString>& pack)
{
    if (!pack)
        return {};
    return {QFile::encodeName(*pack).toStdString()};
}

bool passPackToRunningProgram(const QString& pack) { return handPackToRunningProgram(handOffServerName(), pack); }

void startLessonPackOpening(const BuildProfile& profile, const std::optional<QString>& pack)
{
    static std::unique_ptr<PackHandOffServer> server;
    if (!server) {
        // The callback keeps a reference to profile, which must therefore outlive the server.
        server = PackHandOffServer::start(handOffServerName(),
                                          [&profile](const QString& handed) { openLessonPack(profile, handed); });
        // Frees the server while the application object still exists; a static would otherwise
        // last until after main returns.
        if (server)
            QObject::connect(qApp, &QCoreApplication::aboutToQuit, [] { server.reset(); });
    }
    if (pack)
        openLessonPack(profile, *pack);
}

void openLessonPack(const BuildProfile& profile, const QString& pack)
{
    QWidget* window = lessonWindow();
    if (!window)
        window = openLessonWindow(profile, false);
    if (!window)
        return;
    window->show();
    // As View Lessons leaves the main menu for the lesson window.
    if (frmMain* menu = mainMenu())
        menu->hide();
    window->raise();
    window->activateWindow();
    if (auto* lessons = qobject_cast<frmSpell*>(window))
        importWhenFree(lessons, pack);
}

}  // namespace kelvo
