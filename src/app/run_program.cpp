#include "app/run_program.h"

#include <clocale>

#include <QApplication>
#include <QDBusConnection>
#include <QDir>
#include <QFileInfo>

#include <memory>

#include "startup/dispatch.h"
#include "app/library_start.h"
#include "app/window_registry.h"
#include "desktop/mpris_service.h"
#include "player/lesson_window.h"
#include "program/program_control.h"
#include "help/link_failure_sound.h"
#include "media/error_sound.h"
#include "platform/fonts.h"
#include "platform/screen_size.h"
#include "platform/window_scale.h"
#include "app/lesson_window_opener.h"
#include "app/pack_opening.h"

namespace kelvo {

namespace {

// A session names its bus in the environment or has it at its runtime
// folder's "bus"; without either, nothing is asked of the bus at all (no
// attempt to launch one).
bool sessionBusOffered()
{
    if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        return true;
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    return !runtime.isEmpty() && QFileInfo::exists(QDir(runtime).filePath(QStringLiteral("bus")));
}

}  // namespace

int runProgram(int argc, char** argv, const BuildProfile& profile)
{
    // The executable's launcher has already handed over where it could read
    // the screen before loading the program (startup/launch.h); everywhere
    // else the screen is measured here, before the main menu is built.
    // On a big screen Qt draws every window larger; it reads the factor as the application starts.
    const WindowScaleRequest scale = WindowScaleRequest::forWindow(profile.clientSize);
    // The one argument the program takes is a lesson pack to open; Qt is
    // given none, so nothing else on the command line changes anything.
    const std::optional<QString> pack = startPack(argc, argv);
    int qtArgumentCount = 1;
    QApplication app(qtArgumentCount, argv);
    if (pack && passPackToRunningProgram(*pack))
        return 0;
    scale.settle();
    const QSize screen = primaryScreenPixels();
    if (const DispatchDecision decision = dispatchFor(profile.dispatchColumn, PixelSize{screen.width(), screen.height()});
        decision.startBuild) {
        startBuildAndEnd(*decision.startBuild, handOverArguments(pack));
    }
    // Before any window reads the library, in the build that stays: made and
    // filled at the first start, or reported once and the program ends.
    prepareLessonLibrary();
    // libmpv parses numbers with the C library and needs the C numeric locale.
    std::setlocale(LC_NUMERIC, "C");
    // The layout tables' faces draw with their metric-compatible substitutes.
    installFontSubstitutions();
    // Windows ask the registry for other windows; the lesson window it opens
    // is frmSpell on the real engine.
    installWindowRegistry();
    installLessonWindowOpener();

    // The error sound's engine starts with the first sound asked for, so a
    // run that never needs it never starts it.
    setLinkFailureSoundPlayer([&app](const std::string& path) {
        static ErrorSound* const sound = new ErrorSound(&app);
        sound->play(QString::fromLocal8Bit(path.c_str()));
    });

    // The desktop's media controls and its screen saver, where the session
    // has a bus; the screen is let blank again before the process ends.
    std::unique_ptr<MprisService> mediaControls;
    if (sessionBusOffered()) {
        mediaControls = MprisService::start(QDBusConnection::sessionBus(),
                                            [] { return qobject_cast<frmSpell*>(lessonWindow()); });
        if (mediaControls)
            addProgramEndStep([service = mediaControls.get()] { service->releaseScreen(); });
    }

    // The start-up is the main menu's load step: it hands over to another
    // build and ends, or shows the main menu or the lesson window.
    showMainMenu(profile);
    startLessonPackOpening(profile, pack);
    return app.exec();
}

}  // namespace kelvo
