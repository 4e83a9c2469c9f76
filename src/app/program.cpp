#include "app/program.h"

#include <clocale>

#include <QApplication>

#include "app/library_start.h"
#include "app/window_registry.h"
#include "help/link_failure_sound.h"
#include "media/error_sound.h"
#include "platform/fonts.h"
#include "app/lesson_window_opener.h"

namespace kelvo {

int runProgram(int argc, char** argv, const BuildProfile& profile)
{
    QApplication app(argc, argv);
    // Before any window reads the library: made and filled at the first
    // start, or reported and the program ends, once, before a hand-over.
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

    // The start-up is the main menu's load step: it hands over to another
    // build and ends, or shows the main menu or the lesson window.
    showMainMenu(profile);
    return app.exec();
}

}  // namespace kelvo
