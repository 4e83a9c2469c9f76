/*
 * Lets code outside the window follow a lesson and control it. Commands become presses of the
 * window's own labels, so they run the same click handlers as the mouse. In the other direction,
 * status() and lesson() read the window afresh, and lookAgain() compares the result with the last
 * one told and emits changed() only on a difference. Player events, Timer4 starting or stopping, a
 * finished press and the window's reload all lead to lookAgain().
 */
#include "player/lesson_window_remote.h"

#include <QFileInfo>
#include <QTimer>
#include <QWidget>

#include "media/video_component.h"
#include "platform/code_page.h"
#include "library/lesson_files.h"
#include "player/lesson_window.h"
#include "ui/window_label.h"

namespace kelvo {

// The window's Timer4 and MediaPlayer1 must exist already: the initialisers read both through
// status().
LessonWindowRemote::LessonWindowRemote(frmSpell& window)
    : LessonWindowFace(&window)
    , window_(window)
    , lastStatus_(status())
    , lastLesson_(lesson())
    // Slow motion counts as playing: its start and end change the status
    // even where the video's own state stays (a paused video starts stepping).
    , slowMotionWatch_(window.Timer4->bindableActive().addNotifier([this] { lookAgain(); }))
{
    connect(window_.MediaPlayer1, &VideoComponent::playStateChanged, this, &LessonWindowRemote::lookAgain);
    LessonWindowFaces::announcer().announce(this);
}

LessonWindowFace::Status LessonWindowRemote::status() const
{
    // Asked before the player, because stepping pauses the video: slow motion would otherwise read
    // as Paused.
    if (window_.Timer4->isActive())
        return Status::Playing;
    switch (window_.MediaPlayer1->playerState()) {
    case VideoComponent::Playing:
        return Status::Playing;
    case VideoComponent::Paused:
        return Status::Paused;
    default:
        return Status::Stopped;
    }
}

std::optional<LessonWindowFace::Lesson> LessonWindowRemote::lesson() const
{
    const auto code = window_.currentCode();
    if (!code || code->empty())
        return std::nullopt;
    Lesson lesson;
    lesson.slot = window_.CurrentSlot;
    lesson.code = *code;
    lesson.description = fromAnsi(window_.recordBuffer.description()).trimmed();
    if (const auto picture = mediaFile(*code, ".jpg")) {
        const QString path = QString::fromLocal8Bit(picture->c_str());
        // Without such a file on disk the lesson is still reported, with picturePath left unset.
        if (QFileInfo(path).isFile())
            lesson.picturePath = QFileInfo(path).absoluteFilePath();
    }
    return lesson;
}

void LessonWindowRemote::playPause()
{
    if (status() == Status::Stopped)
        press(window_.Label2, &frmSpell::Label2_Click);
    else if (isShown(window_.Pauseoff))
        press(window_.Pauseoff, &frmSpell::Pauseoff_Click);
    else
        press(window_.pause, &frmSpell::pause_Click);
}

void LessonWindowRemote::play()
{
    if (status() == Status::Stopped)
        press(window_.Label2, &frmSpell::Label2_Click);
    else if (status() == Status::Paused)
        press(window_.Pauseoff, &frmSpell::Pauseoff_Click);
}

void LessonWindowRemote::pause()
{
    // Asks the player rather than status(), so during slow motion, where status() says Playing but
    // the video is paused, nothing is pressed.
    if (window_.MediaPlayer1->playerState() == VideoComponent::Playing)
        press(window_.pause, &frmSpell::pause_Click);
}

void LessonWindowRemote::stop() { press(window_.stop, &frmSpell::stop_Click); }

void LessonWindowRemote::next() { press(window_.Label6, &frmSpell::Label6_Click); }

void LessonWindowRemote::previous() { press(window_.Label5, &frmSpell::Label5_Click); }

void LessonWindowRemote::press(QWidget* hotSpot, void (frmSpell::*handler)())
{
    // A hot spot takes a click only where it shows.
    if (!isShown(hotSpot) || !hotSpot->isEnabled())
        return;
    (window_.*handler)();
    // What the handler changed is told now, whether or not the video's
    // events about it are still to come.
    lookAgain();
}

void LessonWindowRemote::lookAgain()
{
    Status status = this->status();
    std::optional<Lesson> lesson = this->lesson();
    if (status == lastStatus_ && lesson == lastLesson_)
        return;
    // Stored before the signal, so a receiver that leads back here finds no difference and no
    // second signal follows.
    lastStatus_ = status;
    lastLesson_ = std::move(lesson);
    emit changed();
}

// Emits even when status and lesson are unchanged, unlike lookAgain().
void LessonWindowRemote::windowUnloaded()
{
    lastStatus_ = status();
    lastLesson_ = lesson();
    emit changed();
}

}  // namespace kelvo
