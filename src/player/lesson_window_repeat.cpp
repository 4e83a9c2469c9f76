// The repeat modes (rotate all lessons, repeat one lesson), the stepping timer
// Timer4, the video component's two events, Repoff, the exit button and the
// window's unload.
#include <exception>

#include <QTimer>

#include "library/record_file.h"
#include "platform/fatal_report.h"
#include "platform/install_paths.h"
#include "player/button_faces.h"
#include "ui/lesson_list_box.h"
#include "player/lesson_window.h"
#include "player/lesson_window_remote.h"
#include "player/playback_steps.h"
#include "media/video_component.h"
#include "ui/window_label.h"
#include "ui/window_picture.h"

namespace kelvo {

namespace {

// The media events and the stepping timer turn any failure into a stop.
struct StepFailed {};

template <class Steps>
void stopOnFailure(frmSpell& w, Steps steps)
{
    try {
        steps();
    } catch (const StepFailed&) {
        w.stop_Click();
    } catch (const std::exception&) {
        w.stop_Click();
    }
}

// Selects the next entry of the list, which runs the list's click handling;
// past the last entry the list refuses and that is a failure.
void selectNextEntry(frmSpell& w)
{
    if (!w.List1->setListIndex(w.List1->listIndex() + 1))
        throw StepFailed{};
}

}  // namespace

// Arepeat_Click: the rotate-all-lessons button.
void frmSpell::Arepeat_Click()
{
    withdrawFullScreenOffer();
    closeNotesEditor();
    showRotateFace(*this, RotateFace::exit);
    showRepeatOneFace(*this, RepeatOneFace::repeat);
    showSlowFace(*this, SlowFace::slow);
    Label2_Click();
    showControl(Image3, false);
    // Nothing sets this back while the window lives.
    MediaPlayer1->setRewindAtEnd(true);
}

// Videoauto_Click: the repeat-one-lesson button.
void frmSpell::Videoauto_Click()
{
    withdrawFullScreenOffer();
    closeNotesEditor();
    showRepeatOneFace(*this, RepeatOneFace::exit);
    showSlowFace(*this, SlowFace::slow);
    Label2_Click();
    showControl(Image3, false);
    MediaPlayer1->setRewindAtEnd(true);
    showRotateFace(*this, RotateFace::rotate);
}

// Arepeatoff_Click: the exit button of rotate-all.
void frmSpell::Arepeatoff_Click()
{
    stop_Click();
    withdrawFullScreenOffer();
}

// Videoautoff_Click: the exit button of repeat-one.
void frmSpell::Videoautoff_Click()
{
    withdrawFullScreenOffer();
    showRepeatOneFace(*this, RepeatOneFace::repeat);
    stop_Click();
}

// MediaPlayer1_EndOfStream: the video has played to its end.
void frmSpell::MediaPlayer1_EndOfStream(int)
{
    // The last lesson's end stops every mode. The list shows slots 1, 2, 3 ...
    // in order, so entry i is the last one when slot i + 2 is the first free.
    if (FirstFreeSlot == List1->listIndex() + 2) {
        stop_Click();
        return;
    }
    stopOnFailure(*this, [this] {
        if (rotateAllOn()) {
            selectNextEntry(*this);  // its click handling loads and plays the lesson
            pics();
            if (FullScreenOn == 1)
                MediaPlayer1->play();
        } else if (repeatOneOn()) {
            if (FullScreenOn == 0)
                PlayWindowed();
            else
                MediaPlayer1->play();  // rewind at end has brought it back to the start
        } else {
            stop_Click();
        }
    });
}

// MediaPlayer1_PlayStateChange: the player's state changed.
void frmSpell::MediaPlayer1_PlayStateChange(int, int)
{
    if (MediaPlayer1->playerState() == VideoComponent::Stopped && rotateAllOn())
        MediaPlayer1->play();
}

void frmSpell::passOverBrokenLesson()
{
    if (!rotateAllOn())
        return;
    const int pass = ++brokenLessonsPassed_;
    const int entry = List1->listIndex();
    QTimer::singleShot(brokenLessonMs, this, [this, pass, entry] {
        // Only while nothing has changed meanwhile: the rotation runs, on this
        // lesson, still without a video.
        if (pass != brokenLessonsPassed_ || !rotateAllOn() || List1->listIndex() != entry || videoLoaded(*MediaPlayer1))
            return;
        if (!slowMotionShown()) {
            MediaPlayer1_EndOfStream(VideoComponent::endResultMediaEnded);
            return;
        }
        // In slow motion the next lesson starts stepping, as after a stepped video's end.
        stopOnFailure(*this, [this] {
            selectNextEntry(*this);  // at the last lesson this fails and stops
            pics();
            SlowMotion_Click();
        });
    });
}

// Timer4_Timer: the slow-motion tick.
void frmSpell::Timer4_Timer()
{
    stopOnFailure(*this, [this] {
        if (!videoLoaded(*MediaPlayer1))
            throw StepFailed{};  // nothing to step
        MediaPlayer1->setPosition(MediaPlayer1->position() + 1);
        // A section loop wraps the steps from B to A: no end is reached.
        const bool atEnd = !MediaPlayer1->hasLoop() && MediaPlayer1->position() + 1 > MediaPlayer1->length();
        if (atEnd && rotateAllOn()) {
            Timer4->stop();
            selectNextEntry(*this);  // at the last lesson this fails and stops
            pics();
            SlowMotion_Click();  // pauses the new lesson and steps it from its start
        } else if (atEnd && repeatOneOn()) {
            Timer4->stop();
            MediaPlayer1->setRewindAtEnd(true);
            Label2_Click();
            SlowMotion_Click();
        } else if (slowMotionShown() && atEnd) {
            stop_Click();
        }
    });
}

// Repoff: saves the list position in the state record.
void frmSpell::Repoff()
{
    MediaPlayer1->stop();
    withdrawFullScreenOffer();
    unloadVideo();
    showControl(Image3, false);
    MediaPlayer1->setContainerEnabled(false);
    MediaPlayer1->reset(-1.0);
    // The repeat-one button keeps its face.
    showRotateFace(*this, RotateFace::rotate);

    // The rest of the state record survives: only listPos is replaced.
    if (const FileResult saved = saveListPos(paths::databaseFile(), List1->listIndex()); !saved)
        endAfterReport("Cannot save the list position: " + saved.error);
}

// Label4_Click: the exit-to-main-menu button.
void frmSpell::Label4_Click()
{
    stop_Click();
    Repoff();
    restartProgram_();
}

// Form_Unload: the window closes.
void frmSpell::Form_Unload()
{
    rememberWhereLeft();
    MediaPlayer1->stop();
    stop_Click();
    Repoff();
    remote_->windowUnloaded();
}

}  // namespace kelvo
