#include "player/lesson_window_remote.h"

#include <cmath>
#include <utility>

#include <QFileInfo>
#include <QTimer>
#include <QWidget>

#include "media/frame_arithmetic.h"
#include "media/video_component.h"
#include "player/face_units.h"
#include "player/playback_steps.h"
#include "platform/code_page.h"
#include "library/lesson_files.h"
#include "player/lesson_window.h"
#include "ui/window_label.h"

namespace kelvo {

LessonWindowRemote::LessonWindowRemote(frmSpell& window)
    : LessonWindowFace(&window)
    , window_(window)
    , last_(look())
    // Slow motion counts as playing: its start and end change the status
    // even where the video's own state stays (a paused video starts stepping).
    , slowMotionWatch_(window.Timer4->bindableActive().addNotifier([this] { lookAgain(); }))
{
    connect(window_.MediaPlayer1, &VideoComponent::playStateChanged, this, &LessonWindowRemote::lookAgain);
    connect(window_.MediaPlayer1, &VideoComponent::positionChanged, this, &LessonWindowRemote::positionShown);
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

bool LessonWindowRemote::videoLoaded() const { return kelvo::videoLoaded(*window_.MediaPlayer1); }

std::int64_t LessonWindowRemote::lengthUs() const
{
    const VideoComponent& video = *window_.MediaPlayer1;
    return videoLoaded() ? microsecondsOfUnits(video.length(), video.framesPerSecond()) : 0;
}

std::int64_t LessonWindowRemote::positionUs() const
{
    const VideoComponent& video = *window_.MediaPlayer1;
    return videoLoaded() ? microsecondsOfUnits(video.position(), video.framesPerSecond()) : 0;
}

void LessonWindowRemote::moveBy(std::int64_t offsetUs)
{
    if (!videoLoaded())
        return;
    const VideoComponent& video = *window_.MediaPlayer1;
    moveToUnits(video.position() + unitsOfMicroseconds(offsetUs, video.framesPerSecond()));
}

bool LessonWindowRemote::moveTo(std::int64_t us)
{
    if (!videoLoaded() || us < 0 || us > lengthUs())
        return false;
    moveToUnits(unitsOfMicroseconds(us, window_.MediaPlayer1->framesPerSecond()));
    return true;
}

void LessonWindowRemote::moveToUnits(double units)
{
    VideoComponent& video = *window_.MediaPlayer1;
    // As rewind and forward do: the full-screen offer withdrawn, positions
    // in units, the component holding them inside the video and the loop.
    window_.withdrawFullScreenOffer();
    video.setPositionUnit(1);
    video.setPosition(frames::clampUnits(units, video.length()));
    pictureMoved();
}

double LessonWindowRemote::practiceSpeed() const { return window_.practice().speed; }

void LessonWindowRemote::setPracticeSpeed(double rate)
{
    window_.setPracticeSpeed(nearestPracticeSpeed(rate));
    lookAgain();
}

LessonWindowRemote::Look LessonWindowRemote::look() const
{
    return Look{status(), lesson(), videoLoaded(), lengthUs(), practiceSpeed()};
}

void LessonWindowRemote::lookAgain()
{
    Look now = look();
    if (now == last_)
        return;
    last_ = std::move(now);
    emit changed();
}

void LessonWindowRemote::windowUnloaded()
{
    last_ = look();
    emit changed();
}

void LessonWindowRemote::pictureMoved()
{
    if (!videoLoaded())
        return;
    // The component reads the place it goes to at once; its signal of the
    // landing then brings the same position and is no jump of its own.
    const VideoComponent& video = *window_.MediaPlayer1;
    lastShown_ = video.position();
    emit positionJumped(microsecondsOfUnits(lastShown_, video.framesPerSecond()));
}

void LessonWindowRemote::positionShown(double units)
{
    const double before = std::exchange(lastShown_, units);
    // The engine may learn the length only after the load was told of.
    if (lengthUs() != last_.lengthUs)
        lookAgain();
    // Play goes forward only; back into the loop's section, without a
    // handler moving it, is the loop turning from B to A (in play or in the
    // steps of slow motion).
    const VideoComponent& video = *window_.MediaPlayer1;
    const double sectionStart = std::floor(video.loopStart() / 2) * 2;  // the first unit of A's frame
    if (video.hasLoop() && units < before && units >= sectionStart)
        emit positionJumped(microsecondsOfUnits(units, video.framesPerSecond()));
}

}  // namespace kelvo
