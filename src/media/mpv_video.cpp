#include "media/mpv_video.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <utility>

#include <QFileInfo>
#include <QMetaObject>
#include <QTimer>
#include <QWidget>
#include <mpv/client.h>

#include "media/frame_arithmetic.h"
#include "media/frame_store_budget.h"
#include "media/mpv_names.h"
#include "media/picture_engine_options.h"
#include "media/upright_filter.h"

namespace kelvo {

namespace {

// How long a load may take before it counts as failed. Files that cannot be
// opened fail within milliseconds; this only bounds a pathological file.
constexpr int loadTimeoutMs = 3000;

// While a load waits for its first frame, how often it looks for a frame to draw.
constexpr double renderPollSeconds = 0.002;

// A step plays one frame and pauses again. At normal speed the engine would
// wait out the frame's 40 ms first; at this speed, with the picture's clock
// apart from the sound's, the next frame comes as soon as it is decoded.
constexpr double stepSpeed = 100;

// A step whose frame has not come by then (the end of a file whose last frame
// the length overcounts) counts as done.
constexpr int stepTimeoutMs = 1000;

// Two times of the engine that name the same frame.
bool sameTime(double a, double b) { return std::abs(a - b) < 1e-6; }

}  // namespace

MpvVideo::MpvVideo(QObject* parent, MpvVideoOptions options)
    : VideoComponent(parent),
      engine_(pictureEngineOptions({
                  // A practice speed below or above 1 keeps the music's pitch.
                  {mpv::optAudioPitchCorrection, mpv::yes},
                  {mpv::propPause, mpv::yes},
              }),
          options.audioOutput,
          {[this](const mpv_event& event) { handleEvent(event); },
           [this] {
               noteState();
               if (std::exchange(positionMayHaveMoved_, false))
                   reportPosition();
           }}),
      picture_(engine_, [this] { return loaded(); }),
      storeBudget_(options.frameStoreBytes.value_or(frame_budget::ofThisProcess()))
{
    // A few looks a frame, so the picture changes within a quarter frame of the sound's clock.
    storeClock_.setTimerType(Qt::PreciseTimer);
    connect(&storeClock_, &QTimer::timeout, this, &MpvVideo::followStoreClock);
    storeTurn_.setTimerType(Qt::PreciseTimer);
    storeTurn_.setSingleShot(true);
    connect(&storeTurn_, &QTimer::timeout, this, &MpvVideo::followStoreClock);
    connect(&picture_, &MpvPicture::escapePressed, this, [this] { setPictureMode(FittedMode); });
    // Without an engine every load fails and nothing else changes.
    engine_.observeFlag(mpv::propEofReached);
    // The time shown: a step is done when it moves, and while the video
    // plays each new frame reports it (the position signal).
    engine_.observeNumber(mpv::propTimePos);
    engine_.startSoftwareRendering([this] { picture_.drawOfferedFrame(); });
}

MpvVideo::~MpvVideo()
{
    dropStore();
}

// ---- engine events ----

void MpvVideo::handleEvent(const mpv_event& event)
{
    switch (event.event_id) {
    case MPV_EVENT_START_FILE:
        advance(EngineStep::FileStarted);
        break;
    case MPV_EVENT_FILE_LOADED:
        advance(EngineStep::FileLoaded);
        if (engineState_ == EngineState::Opened)
            fitToFile();
        break;
    case MPV_EVENT_END_FILE: {
        const auto* end = static_cast<const mpv_event_end_file*>(event.data);
        const bool wasLoaded = loaded();
        advance(end && end->reason == MPV_END_FILE_REASON_ERROR ? EngineStep::FileFailed : EngineStep::FileEnded);
        // Reading failed during play: the video is over.
        if (wasLoaded && !loaded() && state_ == Playing && !endRaised_)
            raiseEnd();
        break;
    }
    case MPV_EVENT_PLAYBACK_RESTART:
        if (awaitFirstFrame_) {
            awaitFirstFrame_ = false;
            d0_ = engine_.number(mpv::propTimePos).value_or(0.0);
        }
        if (move_ == Move::seek)
            moveDone();
        positionMayHaveMoved_ = true;
        break;
    case MPV_EVENT_PROPERTY_CHANGE: {
        const auto* property = static_cast<const mpv_event_property*>(event.data);
        if (qstrcmp(property->name, mpv::propTimePos) == 0) {
            observedTime_.reset();
            if (property->format == MPV_FORMAT_DOUBLE)
                observedTime_ = *static_cast<const double*>(property->data);
            checkStep();
            positionMayHaveMoved_ = true;
        } else if (property->format == MPV_FORMAT_FLAG && qstrcmp(property->name, mpv::propEofReached) == 0) {
            if (*static_cast<const int*>(property->data) == 0) {
                advance(EngineStep::EndLeft);
            } else if (storeShows_ && loop_) {
                // Playing from the frame store the sound may end before the
                // loop's last frame does: the loop turns there (or the move
                // under way, inside the loop, plays on).
                if (move_ == Move::none)
                    turnToLoopStart();
                else
                    keepPlayingAfterMove();
            } else if (loaded() && move_ != Move::seek) {
                // A seek under way may still report the end it leaves.
                advance(EngineStep::EndReached);
                if (isPlayHeld(engineState_) && !endRaised_)
                    raiseEnd();
            }
            positionMayHaveMoved_ = true;  // at the end it reads the length
        }
        break;
    }
    default:
        break;
    }
}

bool MpvVideo::waitForLoad(int timeoutMs)
{
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    // The engine holds its first frame back until it has been drawn, so the
    // wait draws frames too; it polls for them in short slices.
    const auto waitUntil = [&](auto done) {
        while (!done()) {
            const auto left = std::chrono::duration<double>(deadline - Clock::now()).count();
            if (left <= 0)
                return false;
            engine_.waitForEvent(std::min(left, renderPollSeconds));
        }
        return true;
    };
    const auto opened = [this] {
        return engineState_ == EngineState::Opened || engineState_ == EngineState::Failed;
    };
    if (!waitUntil(opened) || engineState_ == EngineState::Failed)
        return false;
    // Only a file with a picture counts: sound alone or an empty stream is not a lesson video.
    const QByteArray track = engine_.text(mpv::propVideoTrack);
    if (track.isEmpty() || track == mpv::no)
        return false;
    // The first frame's time is the origin of every position.
    return waitUntil([this] { return !awaitFirstFrame_; });
}

// ---- loading ----

bool MpvVideo::setFile(const QString& path)
{
    if (!file_.isEmpty() || engineState_ != EngineState::Empty)
        unload();
    if (path.isEmpty())
        return true;
    const QFileInfo info(path);
    if (!engine_.started() || !info.isFile() || !info.isReadable())
        return false;

    // An absolute path, never a URL or a protocol prefix for the engine to follow.
    const QByteArray local = info.absoluteFilePath().toUtf8();
    engine_.setFlag(mpv::propPause, true);  // the first frame shows and waits for play
    holdForSteps(true);
    advance(EngineStep::Load);
    awaitFirstFrame_ = true;
    move_ = Move::none;
    nextFrame_.reset();
    heldTime_.reset();
    observedTime_.reset();
    d0_ = 0;
    if (!engine_.command({mpv::cmdLoadFile, local.constData(), mpv::loadReplace}) || !waitForLoad(loadTimeoutMs)) {
        engine_.command({mpv::cmdStop});
        advance(EngineStep::Unload);
        awaitFirstFrame_ = false;
        noteState();
        return false;
    }
    fps_ = frames::chooseFps(engine_.number(mpv::propContainerFps), engine_.number(mpv::propEstimatedFps));
    file_ = path;
    positionReported_ = 0;  // a load starts at 0 without a report
    advance(EngineStep::Ready);
    endRaised_ = false;
    picture_.redraw();
    noteState();
    return true;
}

void MpvVideo::unload()
{
    engine_.command({mpv::cmdStop});
    clearLoop();
    playAfterMove_ = false;
    file_.clear();
    engineBehind_ = false;
    advance(EngineStep::Unload);
    move_ = Move::none;
    nextFrame_.reset();
    heldTime_.reset();
    observedTime_.reset();
    positionReported_ = 0;
    awaitFirstFrame_ = false;
    requested_.reset();
    picture_.clear();
    noteState();
    // Full screen ends with the video, unless the same step loads the next
    // one (automatic plays go from lesson to lesson without leaving it).
    if (pictureMode_ == FullScreenMode)
        QMetaObject::invokeMethod(this, &MpvVideo::leaveFullScreenIfUnloaded, Qt::QueuedConnection);
}

void MpvVideo::fitToFile()
{
    if (const char* filter = uprightFilter(engine_.number(mpv::propVideoRotation)); *filter)
        engine_.setText(mpv::fileVideoFilters, filter);
    // Exact seeks in MPEG streams need the engine to start reading a second
    // early, or they land on the next key frame. In files with an index it
    // would only make a seek just after a key frame decode the whole key-frame
    // interval before it.
    const QByteArray format = engine_.text(mpv::propFileFormat);
    if (format != mpv::mpegProgramStream && format != mpv::mpegTransportStream)
        engine_.setText(mpv::fileHrSeekDemuxerOffset, "0");
}

void MpvVideo::close()
{
    if (!file_.isEmpty())
        unload();
}

// ---- playing ----

void MpvVideo::play()
{
    if (!loaded())
        return;
    if (engineBehind_) {
        // The picture shows a stored frame the engine has not gone to: it
        // goes there first, and plays once it is there.
        const double at = position();
        engineBehind_ = false;
        requested_ = at;
        seekToFrame(frames::frameOfUnits(at, frameCount()));
        holdForSteps(false);
        hold(EngineStep::Play, true);
        playAfterMove_ = true;
        return;
    }
    if (atEnd()) {
        if (!rewindAtEnd_)
            return;  // stays at the end
        seekToStart();
    } else if (stepping_ && move_ != Move::seek && hasSound()) {
        // While it held the picture the engine read ahead through the sound
        // at the steps' speed, up to the end of the file: a seek to the
        // frame shown gives play its sound back (a seek under way does the
        // same). The engine plays once the seek is done, so that no frame it
        // had decoded ahead shows before it.
        seekToFrame(frames::frameOfUnits(position(), frameCount()));
        holdForSteps(false);
        hold(EngineStep::Play, true);
        playAfterMove_ = true;
        return;
    }
    holdForSteps(false);
    hold(EngineStep::Play, false);
}

// Unpaused after a plain pause, the engine sounds at once or about a fifth of
// a second later, depending on what its sound output still held; after an
// exact seek to the frame held it starts afresh and sounds at once. The
// picture stays on the frame; a stored frame the engine is behind is left to
// play, which seeks first anyway.
void MpvVideo::readyToPlay()
{
    if (!loaded() || isPlayHeld(engineState_) || move_ != Move::none || engineBehind_ || storeShows_ || atEnd())
        return;
    const double at = position();
    requested_ = at;
    seekToFrame(frames::frameOfUnits(at, frameCount()));
}

bool MpvVideo::hasSound() const
{
    const QByteArray track = engine_.text(mpv::propAudioTrack);
    return !track.isEmpty() && track != mpv::no;
}

void MpvVideo::pause()
{
    if (!loaded())
        return;
    hold(EngineStep::Pause, true);
    holdForSteps(true);
}

void MpvVideo::stop()
{
    if (!loaded())
        return;
    playAfterMove_ = false;
    pauseEngine(true);  // before the seek, so nothing plays on from the start
    holdForSteps(true);
    seekToStart();
    advance(EngineStep::Stop);
    noteState();
}

void MpvVideo::hold(EngineStep step, bool enginePaused)
{
    playAfterMove_ = false;
    advance(step);
    pauseEngine(enginePaused);
    noteState();
    // The frames kept for steps back outside a loop go when play takes over.
    if (!loop_ && store_ && isPlayHeld(engineState_))
        dropStore();
    if (storeShows_ && isPlayHeld(engineState_)) {
        storeClock_.start(std::max(2, int(250 / fps_)));
        observedTime_ = soundClock();
    }
    drawFromStore();
}

void MpvVideo::pauseEngine(bool paused)
{
    // The engine's own loop is armed only while it plays. Held on the last
    // frame of a section, it decodes the frame after it and takes that for
    // the section's end, and would turn to the first frame by itself; while
    // held, positions are kept inside the section by the loop's own rule.
    // Playing from the frame store the loop turns by the sound's clock instead.
    if (!paused && loop_ && !storeShows_)
        armLoop();
    engine_.setFlag(mpv::propPause, paused);
    if (paused)
        disarmLoop();
}

// ---- positions ----

bool MpvVideo::atEnd() const
{
    // The engine may be at the end before its event about it has been read.
    return isAtEnd(engineState_) || engine_.flag(mpv::propEofReached);
}

long MpvVideo::frameCount() const
{
    return frames::frameCount(engine_.number(mpv::propDuration), fps_);
}

long MpvVideo::frameShown() const
{
    return frameAt(engine_.number(mpv::propTimePos));
}

long MpvVideo::frameAt(std::optional<double> time) const
{
    return time ? frames::frameAtTime(*time, d0_, fps_, frameCount()) : 0;
}

std::optional<double> MpvVideo::timeShown() const
{
    // While the engine plays on, the time it last reported names the frame
    // it shows, the one the position signal carried. A held picture is read
    // from the engine at once: the report of where a seek or a step landed
    // comes after the engine's word that it landed, and may still be on its way.
    if (engineState_ == EngineState::Playing && move_ == Move::none && observedTime_)
        return observedTime_;
    return engine_.number(mpv::propTimePos);
}

double MpvVideo::length() const
{
    return loaded() ? frames::lengthUnits(frameCount()) : 0.0;
}

double MpvVideo::position() const
{
    if (!loaded())
        return 0;
    if (requested_) {
        // A position set inside a frame (odd units) holds while that frame shows.
        if (move_ != Move::none || nextFrame_ || engineBehind_ || held())
            return *requested_;
        requested_.reset();
    }
    if (atEnd())
        return length();
    return frames::unitsOfFrame(frameAt(timeShown()));
}

bool MpvVideo::held() const
{
    if (!heldTime_)
        return false;
    // Its time tells the picture even where frames do not follow at the
    // nominal rate; its frame, where the engine moves the time on at the end.
    const auto time = engine_.number(mpv::propTimePos);
    return (time && sameTime(*time, *heldTime_)) || frameShown() == heldFrame_;
}

long MpvVideo::frameHeld() const
{
    return held() ? heldFrame_ : frameShown();
}

void MpvVideo::setPosition(double units)
{
    if (!loaded())
        return;
    // Beyond the end the last frame shows and the position reads the length:
    // playing on from there ends the video at once.
    double wanted = frames::clampUnits(units, length());
    if (loop_)
        wanted = loop_->keep(wanted);
    requested_ = wanted;
    moveToFrame(frames::frameOfUnits(wanted, frameCount()));
    drawFromStore();
}

void MpvVideo::seekToStart()
{
    requested_ = 0;
    nextFrame_.reset();
    seekToFrame(0);
}

void MpvVideo::moveToFrame(long frame)
{
    if (move_ != Move::none) {
        nextFrame_ = frame;  // taken up when the move under way is done
        return;
    }
    // Stepping needs a held picture: not playing, and not at the end, where
    // only a seek leaves the end for play to go on.
    // Without its video track (playing from the frame store) the engine
    // cannot step; its seeks then move the sound alone, which is quick.
    const bool canStep = !isPlayHeld(engineState_) && !atEnd() && !storeShows_;
    // A held picture the frame store holds (or is decoding) is shown from
    // there, and the engine stays where it is until play or a frame the
    // store lacks needs it: it would only decode the same frames again.
    if (!storeShows_ && !isPlayHeld(engineState_) && storeWillHold(frame)) {
        engineBehind_ = true;
        queuePositionReport();
        return;
    }
    if (std::exchange(engineBehind_, false)) {
        seekToFrame(frame);  // from where the engine is the frame shown is not a step away
        return;
    }
    const long shown = frameHeld();
    switch (frames::moveTo(frame, shown, canStep)) {
    case frames::FrameMove::stay:
        heldTime_ = engine_.number(mpv::propTimePos);
        heldFrame_ = frame;
        queuePositionReport();
        break;
    case frames::FrameMove::step:
        if (frame > shown + 1)
            nextFrame_ = frame;
        stepToFrame(shown + 1);
        break;
    case frames::FrameMove::seek:
        seekToFrame(frame);
        break;
    }
}

void MpvVideo::queuePositionReport()
{
    // No engine report follows: the new position is reported from the event
    // loop all the same.
    if (!std::exchange(positionReportQueued_, true))
        QMetaObject::invokeMethod(this, [this] {
            positionReportQueued_ = false;
            reportPosition();
        }, Qt::QueuedConnection);
}

void MpvVideo::seekToFrame(long frame)
{
    engineBehind_ = false;
    const QByteArray time = QByteArray::number(frames::seekTime(frame, d0_, fps_), 'f', 6);
    if (engine_.command({mpv::cmdSeek, time.constData(), mpv::seekAbsoluteExact})) {
        move_ = Move::seek;
        moveTarget_ = frame;
        heldTime_.reset();
        advance(EngineStep::Seeked);
        endRaised_ = false;
    }
}

void MpvVideo::stepToFrame(long frame)
{
    engineBehind_ = false;
    stepFrom_ = engine_.number(mpv::propTimePos).value_or(-1.0);
    if (!engine_.command({mpv::cmdFrameStep})) {
        seekToFrame(frame);
        return;
    }
    move_ = Move::step;
    moveTarget_ = frame;
    heldTime_.reset();
    const int step = ++stepCount_;
    QTimer::singleShot(stepTimeoutMs, this, [this, step] {
        if (move_ == Move::step && step == stepCount_)
            moveDone();
    });
}

void MpvVideo::checkStep()
{
    if (move_ != Move::step)
        return;
    // The step is done when the picture has moved on and the engine holds it again.
    const auto time = engine_.number(mpv::propTimePos);
    if (time && !sameTime(*time, stepFrom_) && engine_.flag(mpv::propPause))
        moveDone();
}

void MpvVideo::moveDone()
{
    move_ = Move::none;
    heldTime_ = engine_.number(mpv::propTimePos);
    heldFrame_ = moveTarget_;
    if (std::exchange(playAfterMove_, false))
        pauseEngine(false);
    if (const auto next = std::exchange(nextFrame_, std::nullopt))
        moveToFrame(*next);
    if (move_ == Move::none && std::exchange(storeWaitsForMove_, false))
        storeFinished(storeGeneration_);
}

void MpvVideo::applySpeed()
{
    // Held for steps the engine runs fast; without its picture (playing
    // from the frame store) it does not step, and fast it would only run
    // its sound ahead to the end of the file.
    engine_.setNumber(mpv::propSpeed, stepping_ && !storeShows_ ? stepSpeed : practiceSpeed_);
}

void MpvVideo::holdForSteps(bool on)
{
    if (!on && move_ == Move::step) {
        // Play takes over from a step under way.
        move_ = Move::none;
        nextFrame_.reset();
    }
    if (on == stepping_)
        return;
    // The engine is set up for steps whenever it holds the picture, not only
    // once stepping starts: the first step after a change of speed would wait
    // for the sound to start again, and then show two frames at once.
    stepping_ = on;
    applySpeed();
    engine_.setText(mpv::propVideoSync, on ? mpv::videoSyncNone : mpv::videoSyncAudio);
    // Each step plays a moment of sound too: the engine stays silent while it holds.
    engine_.setFlag(mpv::propMute, on || mute_);
}

// ---- events to the window ----

void MpvVideo::noteState()
{
    const int now = componentState(engineState_);
    if (now == state_)
        return;
    events_.queueStateChange(state_, now);
    state_ = now;
}

void MpvVideo::reportPosition()
{
    if (!loaded())
        return;
    drawFromStore();
    const double now = position();
    if (now == positionReported_)
        return;
    positionReported_ = now;
    emit positionChanged(now);
}

void MpvVideo::raiseEnd()
{
    endRaised_ = true;
    // Queued ahead of the state change it causes: a handler that goes on to
    // the next lesson has done so before it hears that the player stopped.
    events_.queueEnd(endResultMediaEnded);
}

// ---- picture and sound ----

void MpvVideo::setPictureMode(int mode)
{
    pictureMode_ = mode == FullScreenMode ? FullScreenMode : FittedMode;
    if (pictureMode_ == FullScreenMode)
        picture_.showFullScreen();
    else
        picture_.hideFullScreen();
    storeAgainAtShownSize();
}

void MpvVideo::setPictureArea(const QRectF& part)
{
    if (part == picture_.pictureArea())
        return;
    picture_.setPictureArea(part);
    storeAgainAtShownSize();
}

void MpvVideo::storeAgainAtShownSize()
{
    // A loop's section is stored again at the size it shows now; meanwhile
    // the engine shows its own pictures.
    if (loop_ && store_ && store_->section().size != picture_.shownSize())
        startStore();
    else if (std::exchange(storeFrameDrawn_, -1) >= 0)
        drawFromStore();  // the stored frame goes to the surface that shows now
}

void MpvVideo::leaveFullScreenIfUnloaded()
{
    if (!loaded() && pictureMode_ == FullScreenMode)
        setPictureMode(FittedMode);
}

void MpvVideo::setMute(bool on)
{
    mute_ = on;
    engine_.setFlag(mpv::propMute, on || stepping_);
}

bool MpvVideo::engineMute() const
{
    return engine_.flag(mpv::propMute);
}

bool MpvVideo::enginePaused() const
{
    return engine_.flag(mpv::propPause);
}

// ---- practice tools ----

void MpvVideo::setMirrored(bool on)
{
    mirrored_ = on;
    picture_.setMirrored(on);
}

void MpvVideo::setPracticeSpeed(double speed)
{
    practiceSpeed_ = std::clamp(speed, minPracticeSpeed, maxPracticeSpeed);
    // While the picture is held the engine runs at the steps' own speed;
    // the next play takes this one up.
    if (!stepping_ || storeShows_)
        engine_.setNumber(mpv::propSpeed, practiceSpeed_);
}

void MpvVideo::setLoop(double aUnits, double bUnits)
{
    if (!loaded())
        return;
    loop_ = SectionLoop::make(aUnits, bUnits, length());
    if (!loop_)
        return;
    if (!engine_.flag(mpv::propPause))
        armLoop();
    if (!loop_->holds(position()))
        setPosition(loop_->a);
    startStore();
}

void MpvVideo::clearLoop()
{
    dropStore();
    loop_.reset();
    disarmLoop();
}

void MpvVideo::armLoop()
{
    // The engine loops by itself: it treats the time past the last frame
    // as the end of the file (also where that is the file's own end) and
    // then seeks exactly to the first frame, so playback never reaches the
    // end and no end is reported.
    engine_.setNumber(mpv::propAbLoopA, frames::seekTime(loop_->firstFrame(), d0_, fps_));
    engine_.setNumber(mpv::propAbLoopB, d0_ + (double(loop_->lastFrame()) + 0.5) / fps_);
}

void MpvVideo::disarmLoop()
{
    engine_.setText(mpv::propAbLoopA, mpv::no);
    engine_.setText(mpv::propAbLoopB, mpv::no);
}

void MpvVideo::stepFrame(int direction)
{
    if (!loaded())
        return;
    pause();
    // From the frame last asked for: a step asked while the one before is
    // on its way goes on from there.
    const long count = frameCount();
    const long from = frames::frameOfUnits(position(), count);
    const long to = std::clamp(from + (direction < 0 ? -1 : 1), 0L, std::max(count - 1, 0L));
    // Outside a loop a step back keeps the frames it decodes, from the key
    // frame before: the next steps back show them at once.
    if (direction < 0 && to < from)
        keepFramesUpTo(to);
    setPosition(frames::unitsOfFrame(to));
}

std::optional<double> MpvVideo::audioTime() const
{
    return engine_.number(mpv::propAudioPts);
}

// ---- the container ----

QWidget* MpvVideo::container()
{
    return picture_.container();
}

void MpvVideo::setContainerVisible(bool visible)
{
    if (QWidget* surface = picture_.container())
        surface->setVisible(visible);
}

bool MpvVideo::containerVisible() const
{
    const QWidget* surface = picture_.container();
    return surface && !surface->isHidden();
}

void MpvVideo::setContainerEnabled(bool enabled)
{
    if (QWidget* surface = picture_.container())
        surface->setEnabled(enabled);
}

bool MpvVideo::containerEnabled() const
{
    const QWidget* surface = picture_.container();
    return surface && !surface->testAttribute(Qt::WA_ForceDisabled);
}

}  // namespace kelvo
