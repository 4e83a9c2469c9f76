/*
 * Registers a callback that reuses the open lesson window or builds a new one that deletes itself
 * on close, then shows and activates it before any guard starts.
 */
#include "app/lesson_window_opener.h"

#include "app/window_registry.h"
#include "player/lesson_window.h"
#include "media/mpv_video.h"

namespace kelvo {

void installLessonWindowOpener()
{
    setLessonWindowOpener([](const BuildProfile& profile, bool startGuard) -> QWidget* {
        auto* window = qobject_cast<frmSpell*>(lessonWindow());
        if (!window) {
            window = new frmSpell(profile, new MpvVideo);
            window->setAttribute(Qt::WA_DeleteOnClose);
        }
        window->show();
        window->activateWindow();
        if (startGuard)
            window->startGuard();
        return window;
    });
}

}  // namespace kelvo
