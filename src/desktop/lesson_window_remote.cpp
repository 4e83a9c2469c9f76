/*
 * Turns remote actions into calls of the lesson window's own click handlers, so the playback steps
 * themselves stay in the window. No status is stored here: remoteStatus works it out afresh from
 * the timer and the video component, and the play and pause actions branch on the current state
 * before they choose a label. The button calls pass through clickIfShown, so a hidden or disabled
 * label turns the action into nothing.
 */
#include "desktop/lesson_window_remote.h"

#include <QFileInfo>
#include <QTimer>

#include "media/video_component.h"
#include "platform/code_page.h"
#include "library/lesson_files.h"
#include "player/lesson_window.h"
#include "ui/window_label.h"

namespace kelvo {

namespace {

bool nothingPlays(const frmSpell& window) { return remoteStatus(window) == RemoteStatus::Stopped; }

// A hot spot takes a click only where it shows.
void clickIfShown(frmSpell& window, QWidget* hotSpot, void (frmSpell::*handler)())
{
    if (isShown(hotSpot) && hotSpot->isEnabled())
        (window.*handler)();
}

}  // namespace

RemoteStatus remoteStatus(const frmSpell& window)
{
    // The timer is asked first: while it runs, a player that reports Paused still counts as
    // Playing.
    if (window.Timer4->isActive())
        return RemoteStatus::Playing;
    switch (window.MediaPlayer1->playerState()) {
    case VideoComponent::Playing:
        return RemoteStatus::Playing;
    case VideoComponent::Paused:
        return RemoteStatus::Paused;
    default:
        return RemoteStatus::Stopped;
    }
}

std::optional<RemoteLesson> remoteLesson(const frmSpell& window)
{
    // A missing code and an empty one both mean that no lesson is selected.
    const auto code = window.currentCode();
    if (!code || code->empty())
        return std::nullopt;
    RemoteLesson lesson;
    lesson.code = *code;
    lesson.description = fromAnsi(window.recordBuffer.description()).trimmed();
    if (const auto picture = mediaFile(*code, ".jpg")) {
        const QString path = QString::fromLocal8Bit(picture->c_str());
        if (QFileInfo(path).isFile())
            lesson.picturePath = QFileInfo(path).absoluteFilePath();
    }
    return lesson;
}

void remotePlayPause(frmSpell& window)
{
    if (nothingPlays(window)) {
        clickIfShown(window, window.Label2, &frmSpell::Label2_Click);
        return;
    }
    if (isShown(window.Pauseoff))
        clickIfShown(window, window.Pauseoff, &frmSpell::Pauseoff_Click);
    else
        clickIfShown(window, window.pause, &frmSpell::pause_Click);
}

void remotePlay(frmSpell& window)
{
    // While something already plays neither branch runs, so a repeated play changes nothing, where
    // remotePlayPause would pause.
    if (nothingPlays(window))
        clickIfShown(window, window.Label2, &frmSpell::Label2_Click);
    else if (remoteStatus(window) == RemoteStatus::Paused)
        clickIfShown(window, window.Pauseoff, &frmSpell::Pauseoff_Click);
}

void remotePause(frmSpell& window)
{
    // Asks the player itself, not remoteStatus, so stepping by the timer alone does not pass as
    // playing here.
    if (window.MediaPlayer1->playerState() == VideoComponent::Playing)
        clickIfShown(window, window.pause, &frmSpell::pause_Click);
}

void remoteStop(frmSpell& window) { clickIfShown(window, window.stop, &frmSpell::stop_Click); }

void remoteNext(frmSpell& window) { clickIfShown(window, window.Label6, &frmSpell::Label6_Click); }

void remotePrevious(frmSpell& window) { clickIfShown(window, window.Label5, &frmSpell::Label5_Click); }

}  // namespace kelvo
