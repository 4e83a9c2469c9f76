// The playback buttons of the lesson window: play once, stop, pause and
// continue, rewind and forward, mute and sound on, slow motion and normal
// speed, full screen and its offer. The repeat modes, Timer4's tick, the
// media events, Repoff and the unload are in lesson_window_repeat.cpp.
#include <QTimer>

#include "player/button_faces.h"
#include "player/lesson_window.h"
#include "player/lesson_window_remote.h"
#include "player/playback_steps.h"
#include "media/video_component.h"
#include "ui/window_label.h"
#include "ui/window_picture.h"

namespace kelvo {

namespace {

// Rewind and forward move by this many position units (25 frames).
constexpr double stepUnits = 50;

}  // namespace

bool videoLoaded(const VideoComponent& video) { return !video.file().isEmpty(); }

void frmSpell::connectPlaybackHandlers()
{
    // Slow motion moves one unit a tick; a coarse timer would let ticks drift
    // by several milliseconds each.
    Timer4->setTimerType(Qt::PreciseTimer);
    connect(Timer4, &QTimer::timeout, this, &frmSpell::Timer4_Timer);
    connect(MediaPlayer1, &VideoComponent::endOfPlayback, this, &frmSpell::MediaPlayer1_EndOfStream);
    connect(MediaPlayer1, &VideoComponent::playStateChanged, this, &frmSpell::MediaPlayer1_PlayStateChange);

    const std::pair<WindowLabel*, void (frmSpell::*)()> clicks[] = {
        {Label2, &frmSpell::Label2_Click},
        {stop, &frmSpell::stop_Click},
        {pause, &frmSpell::pause_Click},
        {Pauseoff, &frmSpell::Pauseoff_Click},
        {Rewind, &frmSpell::Rewind_Click},
        {Forward, &frmSpell::Forward_Click},
        {Videomute, &frmSpell::Videomute_Click},
        {videomuteoff, &frmSpell::videomuteoff_Click},
        {SlowMotion, &frmSpell::SlowMotion_Click},
        {Slowoff, &frmSpell::Slowoff_Click},
        {FullScreenLabel, &frmSpell::FullScreenLabel_Click},
        {FullScreenEsc, &frmSpell::FullScreenEsc_Click},
        {Videoauto, &frmSpell::Videoauto_Click},
        {Videoautoff, &frmSpell::Videoautoff_Click},
        {Arepeat, &frmSpell::Arepeat_Click},
        {Arepeatoff, &frmSpell::Arepeatoff_Click},
        {Label4, &frmSpell::Label4_Click},
    };
    for (const auto& [label, handler] : clicks)
        connect(label, &WindowLabel::clicked, this, handler);
}

// Label2_Click: the play-once button.
void frmSpell::Label2_Click()
{
    FullScreenOn = 0;
    showPauseFace(*this, PauseFace::pause);
    withdrawFullScreenOffer();
    closeNotesEditor();
    PlayOn = 1;
    MediaPlayer1->setMute(false);
    MediaPlayer1->stop();
    // The slow-motion button and the repeat buttons keep their faces.
    showMuteFace(*this, MuteFace::mute);
    Timer4->stop();

    // From here on nothing stops the steps: a lesson whose video cannot be
    // loaded still shows its code, description and small picture.
    showControl(Image3, true);
    hideDeletionPrompt();
    PlayWindowed();
    showControl(Image1, false);
    if (const auto code = currentCode())
        setCodeCaption(*code);
    Label3->setCaption(recordBuffer.description());
    showControl(Image2, true);
}

// stop_Click: the stop button.
void frmSpell::stop_Click()
{
    rememberWhereLeft();
    FullScreenOn = 0;
    PlayOn = 0;
    Timer4->stop();

    withdrawFullScreenOffer();
    closeNotesEditor();
    showControl(Image1, true);
    showControl(Image2, true);

    showPauseFace(*this, PauseFace::pause);
    showSlowFace(*this, SlowFace::slow);
    showMuteFace(*this, MuteFace::mute);
    showFullScreenFace(*this, FullScreenFace::fullScreen);
    showRotateFace(*this, RotateFace::rotate);
    showRepeatOneFace(*this, RepeatOneFace::repeat);

    MediaPlayer1->stop();
    MediaPlayer1->setMute(false);
    unloadVideo();
    showControl(Image3, false);
}

// pause_Click: the pause button.
void frmSpell::pause_Click()
{
    if (profile_.pauseWhenIdleShowsNotAvailable)
        showPauseFace(*this, PauseFace::notAvailable);
    withdrawFullScreenOffer();
    // A count-in holds the picture already: the pause ends it there.
    if (cancelCountIn()) {
        showPauseFace(*this, PauseFace::resume);
        return;
    }
    if (MediaPlayer1->playerState() != VideoComponent::Playing)
        return;
    MediaPlayer1->pause();
    showPauseFace(*this, PauseFace::resume);
}

// Pauseoff_Click: the continue button (the pause place while paused).
void frmSpell::Pauseoff_Click()
{
    withdrawFullScreenOffer();
    showPauseFace(*this, PauseFace::pause);
    // With counts and count-in on, the last counts of a cycle lead in first.
    if (MediaPlayer1->playerState() == VideoComponent::Paused && startCountIn())
        return;
    MediaPlayer1->play();
}

// Rewind_Click: the rewind button.
void frmSpell::Rewind_Click()
{
    withdrawFullScreenOffer();
    MediaPlayer1->setPositionUnit(1);
    const double position = MediaPlayer1->position();
    if (position <= stepUnits)
        return;
    MediaPlayer1->setPosition(position - stepUnits);
    remote_->pictureMoved();
}

// Forward_Click: the forward button.
void frmSpell::Forward_Click()
{
    withdrawFullScreenOffer();
    MediaPlayer1->setPositionUnit(1);
    const double position = MediaPlayer1->position();
    if (position <= 0)
        return;
    // The length is not consulted: the player holds the last frame past the end.
    MediaPlayer1->setPosition(position + stepUnits);
    remote_->pictureMoved();
}

// Videomute_Click: the mute button.
void frmSpell::Videomute_Click()
{
    withdrawFullScreenOffer();
    if (MediaPlayer1->playerState() != VideoComponent::Playing)
        return;
    MediaPlayer1->setMute(true);
    showMuteFace(*this, MuteFace::soundOn);
}

// videomuteoff_Click: the sound-on button (the mute place while muted).
void frmSpell::videomuteoff_Click()
{
    withdrawFullScreenOffer();
    MediaPlayer1->setMute(false);
    showMuteFace(*this, MuteFace::mute);
}

// Pauses the loaded video where it is and starts stepping it; false when no
// video is loaded to step.
static bool startStepping(frmSpell& w)
{
    w.MediaPlayer1->setPositionUnit(1);
    if (!videoLoaded(*w.MediaPlayer1))
        return false;
    w.MediaPlayer1->pause();
    w.Timer4->start();
    return true;
}

// SlowMotion_Click: the slow-motion button.
void frmSpell::SlowMotion_Click()
{
    showSlowFace(*this, SlowFace::normalSpeed);
    withdrawFullScreenOffer();
    showFullScreenFace(*this, FullScreenFace::notAvailable);
    showPauseFace(*this, PauseFace::notAvailable);
    closeNotesEditor();
    // The face only: the player's mute setting stays as it was.
    showMuteFace(*this, MuteFace::mute);

    if (Timer4->isActive()) {
        // Stepping ends; the video plays on at normal speed from the frame reached.
        Timer4->stop();
        MediaPlayer1->play();
        return;
    }
    if (startStepping(*this))
        return;
    // Nothing to step: the current lesson starts and is stepped from its
    // beginning. A lesson whose video cannot be loaded at all is left as play
    // once leaves it, with the normal-speed face shown and no stepping.
    Label2_Click();
    startStepping(*this);
}

// Slowoff_Click: the normal-speed button (the slow-motion place while stepping).
void frmSpell::Slowoff_Click()
{
    MediaPlayer1->play();
    Timer4->start();
    SlowMotion_Click();  // finds Timer4 on: stepping ends, the video plays on

    withdrawFullScreenOffer();
    showFullScreenFace(*this, FullScreenFace::fullScreen);
    showSlowFace(*this, SlowFace::slow);
    showPauseFace(*this, PauseFace::pause);
}

// FullScreenLabel_Click: the full-screen button; shows the offer.
void frmSpell::FullScreenLabel_Click()
{
    showFullScreenOffer(*this);
    MediaPlayer1->setContainerWidthTwips(profile_.videoSize.width);
    MediaPlayer1->setContainerHeightTwips(profile_.videoSize.height);
}

// FullScreenEsc_Click: a click on the full-screen offer.
void frmSpell::FullScreenEsc_Click()
{
    FullScreenOn = 1;
    withdrawFullScreenOffer();
    Timer4->stop();
    showSlowFace(*this, SlowFace::slow);
    showPauseFace(*this, PauseFace::pause);
    // The current lesson starts from its beginning at full screen; Esc, which
    // the video component handles, returns to the window. FullScreenOn stays
    // 1, so the automatic plays of the repeat modes stay full screen.
    PlayFullScreen();
}

}  // namespace kelvo
