// Following the library: while the lesson window is open, a change of wd.ddt
// by another writer (kelvo-lessons, another window, an import) reloads the
// list as LoadLessonWindow does, with the lesson that was current selected
// again when it is still there. The window's own writes are each followed by
// its load step, so they never look like another writer's. Nothing is
// reloaded under the student's eyes: a change found while a video is loaded
// or a mode, a dialog, the notes editor or the deletion prompt is open waits
// until playback stops or the video ends and the rest are closed.
#include <QApplication>
#include <QPlainTextEdit>
#include <QTimer>

#include "media/video_component.h"
#include "platform/code_page.h"
#include "platform/install_paths.h"
#include "player/library_follower.h"
#include "player/lesson_window.h"
#include "player/playback_steps.h"
#include "ui/window_label.h"

namespace kelvo {

void frmSpell::createLibraryFollower()
{
    libraryFollower_ = new LibraryFollower([this] { return mayFollowLibraryNow(); }, [this] { followLibrary(); }, this);
}

bool frmSpell::mayFollowLibraryNow() const
{
    return loaded_ && isVisible() && !addingLessons_ && !videoLoaded(*MediaPlayer1) && !Timer4->isActive() &&
           FullScreenOn == 0 && !rotateAllOn() && !repeatOneOn() && !isShown(Text3) && !isShown(Wordelyes) &&
           !isShown(WordNo) && !QApplication::activeModalWidget() && !QApplication::activePopupWidget();
}

void frmSpell::followLibrary()
{
    const auto code = currentCode();
    LoadLessonWindow();
    if (code && !isEmptyByTrimmedCode(*code))
        selectLesson(fromAnsi(*code), false);
}

}  // namespace kelvo
