#include "media/mpv_video.h"

#include <algorithm>
#include <chrono>

#include <QFileInfo>
#include <QMetaObject>
#include <QWidget>
#include <mpv/client.h>

#include "media/frame_arithmetic.h"
#include "media/mpv_names.h"

namespace kelvo {

namespace {

// How long a load may take before it counts as failed. Files that cannot be
// opened fail within milliseconds; this only bounds a pathological file.
constexpr int loadTimeoutMs = 3000;

// While a load waits for its first frame, how often it looks for a frame to draw.
constexpr double renderPollSeconds = 0.002;

}  // namespace

MpvVideo::MpvVideo(QObject* parent, MpvVideoOptions options)
    : VideoComponent(parent),
      engine_(
          {
              {mpv::optVideoOutput, mpv::renderToMemory},
              {mpv::optKeepOpen, mpv::yes},
              {mpv::optHrSeekDemuxerOffset, "1"},
              {mpv::optInputVoKeyboard, mpv::no},
              {mpv::optVideoTimingOffset, "0"},
              {mpv::optOsdLevel, "0"},
              {mpv::optAudioDisplay, mpv::no},
              {mpv::propPause, mpv::yes},
          },
          options.audioOutput,
          {[this](const mpv_event& event) { handleEvent(event); }, [this] { noteState(); }}),
      picture_(engine_, [this] { return loaded(); })
{
    connect(&picture_, &MpvPicture::escapePressed, this, [this] { setPictureMode(FittedMode); });
    // Without an engine every load fails and nothing else changes.
    engine_.observeFlag(mpv::propEofReached);
    engine_.startSoftwareRendering([this] { picture_.drawOfferedFrame(); });
}

MpvVideo::~MpvVideo() = default;

// ---- engine events ----

void MpvVideo::handleEvent(const mpv_event& event)
{
    switch (event.event_id) {
    case MPV_EVENT_START_FILE:
        advance(EngineStep::FileStarted);
        break;
    case MPV_EVENT_FILE_LOADED:
        advance(EngineStep::FileLoaded);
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
        seekPending_ = false;
        if (awaitFirstFrame_) {
            awaitFirstFrame_ = false;
            d0_ = engine_.number(mpv::propTimePos).value_or(0.0);
        }
        break;
    case MPV_EVENT_PROPERTY_CHANGE: {
        const auto* property = static_cast<const mpv_event_property*>(event.data);
        if (property->format == MPV_FORMAT_FLAG && qstrcmp(property->name, mpv::propEofReached) == 0) {
            if (*static_cast<const int*>(property->data) == 0) {
                advance(EngineStep::EndLeft);
            } else if (loaded() && !seekPending_) {
                // A seek under way may still report the end it leaves.
                advance(EngineStep::EndReached);
                if (isPlayHeld(engineState_) && !endRaised_)
                    raiseEnd();
            }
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
    advance(EngineStep::Load);
    awaitFirstFrame_ = true;
    seekPending_ = false;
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
    advance(EngineStep::Ready);
    endRaised_ = false;
    picture_.redraw();
    noteState();
    return true;
}

void MpvVideo::unload()
{
    engine_.command({mpv::cmdStop});
    file_.clear();
    advance(EngineStep::Unload);
    seekPending_ = false;
    awaitFirstFrame_ = false;
    requested_.reset();
    picture_.clear();
    noteState();
    // Full screen ends with the video, unless the same step loads the next
    // one (automatic plays go from lesson to lesson without leaving it).
    if (pictureMode_ == FullScreenMode)
        QMetaObject::invokeMethod(this, &MpvVideo::leaveFullScreenIfUnloaded, Qt::QueuedConnection);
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
    if (atEnd()) {
        if (!rewindAtEnd_)
            return;  // stays at the end
        seekToStart();
    }
    hold(EngineStep::Play, false);
}

void MpvVideo::pause()
{
    if (loaded())
        hold(EngineStep::Pause, true);
}

void MpvVideo::stop()
{
    if (!loaded())
        return;
    engine_.setFlag(mpv::propPause, true);  // before the seek, so nothing plays on from the start
    seekToStart();
    advance(EngineStep::Stop);
    noteState();
}

void MpvVideo::hold(EngineStep step, bool enginePaused)
{
    advance(step);
    engine_.setFlag(mpv::propPause, enginePaused);
    noteState();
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
    const auto time = engine_.number(mpv::propTimePos);
    return time ? frames::frameAtTime(*time, d0_, fps_, frameCount()) : 0;
}

double MpvVideo::length() const
{
    return loaded() ? frames::lengthUnits(frameCount()) : 0.0;
}

double MpvVideo::position() const
{
    if (!loaded())
        return 0;
    const long shown = frameShown();
    if (requested_) {
        // A position set inside a frame (odd units) holds while that frame shows.
        if (seekPending_ || shown == requestedFrame_)
            return *requested_;
        requested_.reset();
    }
    if (atEnd())
        return length();
    return frames::unitsOfFrame(shown);
}

void MpvVideo::setPosition(double units)
{
    if (!loaded())
        return;
    // Beyond the end the last frame shows and the position reads the length:
    // playing on from there ends the video at once.
    const double wanted = frames::clampUnits(units, length());
    const long frame = frames::frameOfUnits(wanted, frameCount());
    requested_ = wanted;
    requestedFrame_ = frame;
    seekToFrame(frame);
}

void MpvVideo::seekToStart()
{
    requested_ = 0;
    requestedFrame_ = 0;
    seekToFrame(0);
}

void MpvVideo::seekToFrame(long frame)
{
    const QByteArray time = QByteArray::number(frames::seekTime(frame, d0_, fps_), 'f', 6);
    if (engine_.command({mpv::cmdSeek, time.constData(), mpv::seekAbsoluteExact})) {
        seekPending_ = true;
        advance(EngineStep::Seeked);
        endRaised_ = false;
    }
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
}

void MpvVideo::leaveFullScreenIfUnloaded()
{
    if (!loaded() && pictureMode_ == FullScreenMode)
        setPictureMode(FittedMode);
}

void MpvVideo::setMute(bool on)
{
    mute_ = on;
    engine_.setFlag(mpv::propMute, on);
}

bool MpvVideo::engineMute() const
{
    return engine_.flag(mpv::propMute);
}

bool MpvVideo::enginePaused() const
{
    return engine_.flag(mpv::propPause);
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
