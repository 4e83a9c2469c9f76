// MpvVideo's frame store (see "The frame store" in docs/architecture.md):
// while a loop is set, the section's frames are decoded once on a thread of
// their own (FrameStore) at the size the picture is shown; outside a loop a
// step back keeps the frames it decodes. While the picture is held, a
// position the store holds shows its stored frame at once and the engine
// stays where it is until play needs it there. Once a loop's whole section is
// stored, the engine plays the sound alone (its video track off) and keeps
// the clock; the picture shows the stored frame for the sound's time, and the
// turn is a seek of the sound alone, which is quick: with the video track on,
// the turn waits for the decoding from the key frame before the section.

#include <algorithm>
#include <cmath>
#include <utility>

#include <QMetaObject>

#include "media/frame_arithmetic.h"
#include "media/frame_store_budget.h"
#include "media/mpv_names.h"
#include "media/mpv_video.h"

namespace kelvo {

namespace {

// The video track the engine picks by itself.
constexpr const char* automaticTrack = "auto";

// The turn's seek is sent this much before the section's sound ends: the
// engine takes a little while to start its sound again after a seek (at
// normal speed 13 ms through PulseAudio, less at the slower practice speeds),
// so the first beat after the turn comes on time. It leaves out a few
// milliseconds of the last frame's sound.
constexpr double turnLeadMs = 5;

// Frames kept for steps back outside a loop, up to the frame a step shows:
// two seconds of steps. The rest of the key-frame interval is decoded but
// not kept; drawing every frame of it at the size shown would cost more
// than decoding it (and a 10 s interval in full screen would not fit).
constexpr long keptFramesBack = 50;

}  // namespace

// The lesson's share: a take shown beside or over it has a store of its own.
std::size_t MpvVideo::sharedBudget() const
{
    return frame_budget::lessonShare(storeBudget_, frame_budget::takeShownInProcess());
}

void MpvVideo::startStore()
{
    dropStore();
    if (!loop_ || storeBudget_ == 0 || !loaded())
        return;
    const QSize size = picture_.shownSize();
    const long last = std::min(loop_->lastFrame(), frameCount() - 1);
    if (size.isEmpty() || last < loop_->firstFrame())
        return;
    const int generation = storeGeneration_;
    store_ = std::make_unique<FrameStore>(
        FrameStore::Section{file_, loop_->firstFrame(), last, fps_, size, sharedBudget()}, [this, generation] {
            QMetaObject::invokeMethod(this, [this, generation] { storeFinished(generation); }, Qt::QueuedConnection);
        });
}

void MpvVideo::keepFramesUpTo(long frame)
{
    if (loop_ || storeBudget_ == 0 || !loaded())
        return;
    // The frames kept already, or on their way, serve this step too.
    if (store_ && frame <= store_->section().last &&
        (!store_->finished() ? frame >= store_->section().first : store_->holds(frame)))
        return;
    const QSize size = picture_.shownSize();
    if (size.isEmpty())
        return;
    dropStore();
    const int generation = storeGeneration_;
    FrameStore::Section section{file_, std::max(0L, frame - keptFramesBack + 1), frame, fps_, size, sharedBudget()};
    section.fromKeyFrame = true;
    store_ = std::make_unique<FrameStore>(section, [this, generation] {
        QMetaObject::invokeMethod(this, [this, generation] { storeFinished(generation); }, Qt::QueuedConnection);
    });
}

bool MpvVideo::storeWillHold(long frame) const
{
    if (!store_)
        return false;
    if (store_->finished())
        return store_->holds(frame);
    const FrameStore::Section& section = store_->section();
    return frame >= section.first && frame <= section.last;
}

void MpvVideo::catchUpEngine()
{
    if (!engineBehind_ || !loaded())
        return;
    const double at = position();
    engineBehind_ = false;
    requested_ = at;
    seekToFrame(frames::frameOfUnits(at, frameCount()));
}

void MpvVideo::dropStore()
{
    ++storeGeneration_;
    catchUpEngine();
    storeClock_.stop();
    storeTurn_.stop();
    if (std::exchange(storeShows_, false)) {
        // With its picture back the engine would go on from a sound read
        // ahead alone (to the end of the file, at times): an exact seek to the
        // frame shown starts picture and sound together again.
        const double shown = position();
        engine_.setText(mpv::propVideoTrack, automaticTrack);
        applySpeed();
        if (loop_ && !engine_.flag(mpv::propPause))
            armLoop();
        if (loaded() && move_ == Move::none) {
            requested_ = shown;
            seekToFrame(frames::frameOfUnits(shown, frameCount()));
            keepPlayingAfterMove();
        }
    }
    if (std::exchange(storeFrameDrawn_, -1) >= 0)
        picture_.returnToEngine();
    storeWaitsForMove_ = false;
    store_.reset();
}

void MpvVideo::storeFinished(int generation)
{
    if (generation != storeGeneration_ || !store_ || !loaded())
        return;
    // The frame shown was waited for from the store, which could not store it.
    if (engineBehind_ && !store_->holds(frames::frameOfUnits(position(), frameCount())))
        catchUpEngine();
    // A section stored only in part still shows its stored frames while the
    // picture is held; playing it needs the engine's pictures past them.
    // Without sound the engine would have nothing left to play.
    if (loop_ && store_->complete() && hasSound() && soundPlaysAlone() && move_ != Move::none) {
        // The engine is on its way to a frame (the section stored again at a
        // new size seeks back to the frame shown): taking its picture away
        // now would leave it to go on with its sound alone, as far as the
        // file's end. The store takes over once the move is done.
        storeWaitsForMove_ = true;
    } else if (loop_ && store_->complete() && hasSound() && soundPlaysAlone()) {
        storeShows_ = true;
        // Taking the video track away makes the engine seek by itself, not
        // always to where it was (MPEG streams): an exact seek of our own to
        // the frame shown takes its place.
        const double shown = position();
        applySpeed();
        engine_.setText(mpv::propVideoTrack, mpv::no);
        // The engine's own loop does not play sound alone (its sound ends at
        // once, over and over): the turn is ours (followStoreClock).
        disarmLoop();
        if (move_ == Move::none) {
            requested_ = shown;
            seekToFrame(frames::frameOfUnits(shown, frameCount()));
            keepPlayingAfterMove();
        }
        if (isPlayHeld(engineState_))
            storeClock_.start(std::max(2, int(250 / fps_)));
    }
    drawFromStore();
}

bool MpvVideo::soundPlaysAlone() const
{
    // In MPEG program and transport streams the engine's sound without its
    // picture ends right after every seek (libmpv 0.35): there the engine
    // keeps playing its own pictures, and the store serves the held picture.
    const QByteArray format = engine_.text(mpv::propFileFormat);
    return format != mpv::mpegProgramStream && format != mpv::mpegTransportStream;
}

void MpvVideo::drawFromStore()
{
    if (!store_)
        return;
    // While the engine plays its own pictures, they show.
    const bool engineDraws = !storeShows_ && isPlayHeld(engineState_);
    const long frame = engineDraws ? -1 : frames::frameOfUnits(position(), frameCount());
    const auto stored = engineDraws ? std::nullopt : store_->frame(frame);
    if (!stored) {
        if (std::exchange(storeFrameDrawn_, -1) >= 0)
            picture_.returnToEngine();
        return;
    }
    if (frame == storeFrameDrawn_)
        return;
    storeFrameDrawn_ = frame;
    picture_.showStored(*stored);
}

void MpvVideo::followStoreClock()
{
    if (!storeShows_ || !isPlayHeld(engineState_)) {
        storeClock_.stop();
        return;
    }
    if (move_ == Move::none) {
        // The sound's clock: the time the engine reports without its picture
        // moves on only as often as the sound is fed.
        observedTime_ = soundClock();
        // Where the sound ends before the loop's last frame (a loop over the
        // file's end) the loop turns at its end. The engine reports that end
        // only as a change of its flag, which two ends close together can
        // leave unreported: the flag is looked at here as well.
        if (loop_ && engine_.flag(mpv::propEofReached)) {
            turnToLoopStart();
            return;
        }
        if (observedTime_ && loop_) {
            const double end = d0_ + double(loop_->lastFrame() + 1) / fps_;
            const double msLeft = (end - *observedTime_) / practiceSpeed_ * 1000 - turnLeadMs;
            if (msLeft <= 0) {
                turnToLoopStart();
                return;
            }
            // The turn comes before the next look: it is timed to the millisecond.
            if (msLeft < storeClock_.interval() && !storeTurn_.isActive())
                storeTurn_.start(int(std::ceil(msLeft)));
        }
    }
    reportPosition();
}

void MpvVideo::keepPlayingAfterMove()
{
    // The engine holds itself at the end of the file (keep-open), which the
    // sound alone may reach: while play is on, it plays on from where the
    // move lands.
    if (isPlayHeld(engineState_))
        playAfterMove_ = true;
}

std::optional<double> MpvVideo::soundClock() const
{
    if (const auto played = engine_.number(mpv::propAudioPts))
        return played;
    return engine_.number(mpv::propTimePos);
}

void MpvVideo::turnToLoopStart()
{
    storeTurn_.stop();
    if (!loop_ || !storeShows_ || move_ != Move::none)
        return;
    requested_ = loop_->a;
    seekToFrame(loop_->firstFrame());
    keepPlayingAfterMove();
    reportPosition();
}

}  // namespace kelvo
