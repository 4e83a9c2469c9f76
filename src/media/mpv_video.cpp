#include "media/mpv_video.h"

#include <algorithm>
#include <chrono>
#include <clocale>
#include <cmath>

#include <QFileInfo>
#include <QGuiApplication>
#include <QMetaObject>
#include <QRegularExpression>
#include <QScreen>
#include <mpv/client.h>
#include <mpv/render.h>

#include "builds/layout_row.h"
#include "media/mpv_names.h"
#include "media/mpv_video_surface.h"

namespace kelvo {

namespace {

// How long a load may take before it counts as failed. Files that cannot be
// opened fail within milliseconds; this only bounds a pathological file.
constexpr int loadTimeoutMs = 3000;

// A seek lands this far (in frames) before the frame's own time, so that
// rounding in the file's timestamps can never land it on the frame before.
constexpr double seekLead = 0.3;

// While a load waits for its first frame, how often it looks for a frame to draw.
constexpr double renderPollSeconds = 0.002;

QString audioOutputFor(const MpvVideoOptions& options)
{
    QString output = options.audioOutput;
    if (output.isEmpty())
        output = qEnvironmentVariable("KELVO_AUDIO_OUTPUT");
    // Only a plain driver name: the option would also take driver arguments
    // (file names among them), which an environment variable must not steer.
    static const QRegularExpression plainName(QStringLiteral("^[a-z0-9_]{1,32}$"));
    return plainName.match(output).hasMatch() ? output : QString();
}

}  // namespace

MpvVideo::MpvVideo(QObject* parent, MpvVideoOptions options) : VideoComponent(parent), surface_(new MpvVideoSurface)
{
    surface_->setObjectName(QStringLiteral("MediaPlayer1"));
    connect(surface_, &MpvVideoSurface::resized, this, &MpvVideo::rerender);

    // libmpv parses numbers with the C library and refuses to start under a
    // locale whose decimal separator is not a point.
    std::setlocale(LC_NUMERIC, "C");
    mpv_ = mpv_create();
    if (!mpv_)
        return;  // no engine: every load fails, nothing else changes

    const auto option = [this](const char* name, const char* value) { mpv_set_option_string(mpv_, name, value); };
    option(mpv::optConfig, mpv::no);
    option(mpv::optVideoOutput, mpv::renderToMemory);
    option(mpv::optKeepOpen, mpv::yes);
    option(mpv::optIdle, mpv::yes);
    option(mpv::optHrSeekDemuxerOffset, "1");
    option(mpv::optInputDefaultBindings, mpv::no);
    option(mpv::optInputVoKeyboard, mpv::no);
    option(mpv::optAudioFallbackToNull, mpv::yes);
    option(mpv::optVideoTimingOffset, "0");
    option(mpv::optOsdLevel, "0");
    option(mpv::optLoadScripts, mpv::no);
    option(mpv::optYtdl, mpv::no);
    option(mpv::optAudioDisplay, mpv::no);
    option(mpv::optAccessReferences, mpv::no);
    option(mpv::propPause, mpv::yes);
    if (const QString output = audioOutputFor(options); !output.isEmpty())
        option(mpv::optAudioOutput, output.toUtf8().constData());

    if (mpv_initialize(mpv_) < 0) {
        mpv_terminate_destroy(mpv_);
        mpv_ = nullptr;
        return;
    }
    mpv_observe_property(mpv_, 0, mpv::propEofReached, MPV_FORMAT_FLAG);

    mpv_render_param params[] = {
        {MPV_RENDER_PARAM_API_TYPE, const_cast<char*>(MPV_RENDER_API_TYPE_SW)},
        {MPV_RENDER_PARAM_INVALID, nullptr},
    };
    if (mpv_render_context_create(&render_, mpv_, params) < 0)
        render_ = nullptr;

    // The engine calls these on its own threads: they only queue a call to
    // this object's thread, where the events are read and frames drawn.
    mpv_set_wakeup_callback(
        mpv_,
        [](void* context) {
            auto* self = static_cast<MpvVideo*>(context);
            if (!self->drainQueued_.exchange(true))
                QMetaObject::invokeMethod(self, &MpvVideo::drainEvents, Qt::QueuedConnection);
        },
        this);
    if (render_)
        mpv_render_context_set_update_callback(
            render_,
            [](void* context) {
                auto* self = static_cast<MpvVideo*>(context);
                if (!self->renderQueued_.exchange(true))
                    QMetaObject::invokeMethod(self, &MpvVideo::renderFrame, Qt::QueuedConnection);
            },
            this);
}

MpvVideo::~MpvVideo()
{
    delete fullScreen_;
    if (render_) {
        mpv_render_context_set_update_callback(render_, nullptr, nullptr);
        mpv_render_context_free(render_);  // before the engine goes
    }
    if (mpv_) {
        mpv_set_wakeup_callback(mpv_, nullptr, nullptr);
        mpv_terminate_destroy(mpv_);
    }
    // The window may hold the container as its child and have deleted it already.
    delete surface_.data();
}

// ---- engine events ----

void MpvVideo::drainEvents()
{
    drainQueued_ = false;
    while (mpv_) {
        mpv_event* event = mpv_wait_event(mpv_, 0);
        if (event->event_id == MPV_EVENT_NONE)
            break;
        handleEvent(*event);
    }
    noteState();
}

void MpvVideo::handleEvent(const mpv_event& event)
{
    switch (event.event_id) {
    case MPV_EVENT_START_FILE:
        if (load_ == Load::AwaitStart)
            load_ = Load::AwaitLoaded;
        break;
    case MPV_EVENT_FILE_LOADED:
        if (load_ == Load::AwaitLoaded)
            load_ = Load::Loaded;
        break;
    case MPV_EVENT_END_FILE: {
        const auto* end = static_cast<const mpv_event_end_file*>(event.data);
        if (load_ == Load::AwaitLoaded) {
            // Ended before it was loaded: unreadable, not a media file, or a
            // playlist that would hand over to other files.
            load_ = Load::Failed;
        } else if (load_ == Load::Loaded && loaded_ && end && end->reason == MPV_END_FILE_REASON_ERROR) {
            // Reading failed during play: the video is over.
            const bool wasPlaying = state_ == Playing;
            loaded_ = false;
            stopped_ = true;
            if (wasPlaying && !endRaised_)
                raiseEnd();
        }
        break;
    }
    case MPV_EVENT_PLAYBACK_RESTART:
        seekPending_ = false;
        if (awaitFirstFrame_) {
            awaitFirstFrame_ = false;
            d0_ = readDouble(mpv::propTimePos).value_or(0.0);
        }
        break;
    case MPV_EVENT_PROPERTY_CHANGE: {
        const auto* property = static_cast<const mpv_event_property*>(event.data);
        if (property->format == MPV_FORMAT_FLAG && qstrcmp(property->name, mpv::propEofReached) == 0) {
            const bool atEnd = *static_cast<const int*>(property->data) != 0;
            if (!atEnd) {
                eof_ = false;
            } else if (loaded_ && load_ == Load::Loaded && !seekPending_) {
                eof_ = true;
                if (!stopped_ && !paused_ && !endRaised_)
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
            mpv_event* event = mpv_wait_event(mpv_, std::min(left, renderPollSeconds));
            if (event->event_id != MPV_EVENT_NONE)
                handleEvent(*event);
            if (renderQueued_)
                renderFrame();
        }
        return true;
    };
    if (!waitUntil([this] { return load_ == Load::Loaded || load_ == Load::Failed; }) || load_ == Load::Failed)
        return false;
    // Only a file with a picture counts: sound alone or an empty stream is not a lesson video.
    char* track = mpv_get_property_string(mpv_, mpv::propVideoTrack);
    const bool hasVideo = track && qstrcmp(track, mpv::no) != 0 && qstrcmp(track, "") != 0;
    mpv_free(track);
    if (!hasVideo)
        return false;
    // The first frame's time is the origin of every position.
    return waitUntil([this] { return !awaitFirstFrame_; });
}

// ---- loading ----

bool MpvVideo::setFile(const QString& path)
{
    if (!file_.isEmpty() || load_ != Load::Idle)
        unload();
    if (path.isEmpty())
        return true;
    const QFileInfo info(path);
    if (!mpv_ || !info.isFile() || !info.isReadable())
        return false;

    // An absolute path, never a URL or a protocol prefix for the engine to follow.
    const QByteArray local = info.absoluteFilePath().toUtf8();
    setFlag(mpv::propPause, true);  // the first frame shows and waits for play
    load_ = Load::AwaitStart;
    awaitFirstFrame_ = true;
    seekPending_ = false;
    d0_ = 0;
    const char* command[] = {mpv::cmdLoadFile, local.constData(), "replace", nullptr};
    if (mpv_command(mpv_, command) < 0 || !waitForLoad(loadTimeoutMs)) {
        const char* stop[] = {mpv::cmdStop, nullptr};
        mpv_command(mpv_, stop);
        load_ = Load::Idle;
        awaitFirstFrame_ = false;
        noteState();
        return false;
    }
    fps_ = readDouble(mpv::propContainerFps).value_or(0.0);
    if (!(fps_ > 0))
        fps_ = readDouble(mpv::propEstimatedFps).value_or(0.0);
    if (!(fps_ > 0))
        fps_ = 25;
    file_ = path;
    loaded_ = true;
    stopped_ = true;
    paused_ = false;
    eof_ = false;
    endRaised_ = false;
    rerender();
    noteState();
    return true;
}

void MpvVideo::unload()
{
    if (mpv_) {
        const char* stop[] = {mpv::cmdStop, nullptr};
        mpv_command(mpv_, stop);
    }
    file_.clear();
    load_ = Load::Idle;
    loaded_ = false;
    stopped_ = true;
    paused_ = false;
    eof_ = false;
    seekPending_ = false;
    awaitFirstFrame_ = false;
    requested_.reset();
    if (surface_)
        surface_->clearFrame();
    if (fullScreen_)
        fullScreen_->clearFrame();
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
    if (!loaded_)
        return;
    if (eof_ || engineEof()) {
        if (!rewindAtEnd_)
            return;  // stays at the end
        requested_ = 0;
        requestedFrame_ = 0;
        seekToFrame(0);
    }
    stopped_ = false;
    paused_ = false;
    setFlag(mpv::propPause, false);
    noteState();
}

void MpvVideo::pause()
{
    if (!loaded_)
        return;
    paused_ = true;
    stopped_ = false;
    setFlag(mpv::propPause, true);
    noteState();
}

void MpvVideo::stop()
{
    if (!loaded_)
        return;
    setFlag(mpv::propPause, true);
    requested_ = 0;
    requestedFrame_ = 0;
    seekToFrame(0);
    stopped_ = true;
    paused_ = false;
    noteState();
}

// ---- positions ----

std::optional<double> MpvVideo::readDouble(const char* name) const
{
    double value = 0;
    if (!mpv_ || mpv_get_property(mpv_, name, MPV_FORMAT_DOUBLE, &value) < 0)
        return std::nullopt;
    return value;
}

bool MpvVideo::engineEof() const
{
    int flag = 0;
    return mpv_ && mpv_get_property(mpv_, mpv::propEofReached, MPV_FORMAT_FLAG, &flag) >= 0 && flag;
}

long MpvVideo::frameCount() const
{
    const auto duration = readDouble(mpv::propDuration);
    return duration && *duration > 0 ? std::lround(*duration * fps_) : 0;
}

long MpvVideo::frameShown() const
{
    const auto time = readDouble(mpv::propTimePos);
    if (!time)
        return 0;
    const long frame = std::lround((*time - d0_) * fps_);
    return std::clamp(frame, 0L, std::max(frameCount() - 1, 0L));
}

double MpvVideo::length() const
{
    return loaded_ ? double(frameCount() * 2) : 0.0;
}

double MpvVideo::position() const
{
    if (!loaded_)
        return 0;
    const long shown = frameShown();
    if (requested_) {
        // A position set inside a frame (odd units) holds while that frame shows.
        if (seekPending_ || shown == requestedFrame_)
            return *requested_;
        requested_.reset();
    }
    if (eof_ || engineEof())
        return length();
    return double(shown * 2);
}

void MpvVideo::setPosition(double units)
{
    if (!loaded_)
        return;
    const double length = this->length();
    const double wanted = std::clamp(units, 0.0, std::max(length, 0.0));
    // Beyond the end the last frame shows and the position reads the length:
    // playing on from there ends the video at once.
    const long frames = frameCount();
    const long frame = std::clamp(long(std::floor(wanted / 2)), 0L, std::max(frames - 1, 0L));
    requested_ = wanted;
    requestedFrame_ = frame;
    seekToFrame(frame);
}

void MpvVideo::seekToFrame(long frame)
{
    // A negative absolute seek would count from the end.
    const double target = std::max(0.0, d0_ + (double(frame) - seekLead) / fps_);
    const QByteArray time = QByteArray::number(target, 'f', 6);
    const char* command[] = {mpv::cmdSeek, time.constData(), mpv::seekAbsoluteExact, nullptr};
    if (mpv_command(mpv_, command) >= 0) {
        seekPending_ = true;
        eof_ = false;
        endRaised_ = false;
    }
}

// ---- events to the window ----

int MpvVideo::computeState() const
{
    if (!loaded_ || stopped_)
        return Stopped;
    if (paused_)
        return Paused;
    return eof_ ? Stopped : Playing;
}

void MpvVideo::noteState()
{
    const int now = computeState();
    if (now == state_)
        return;
    pending_.push_back({false, state_, now});
    state_ = now;
    if (!deliveryQueued_) {
        deliveryQueued_ = true;
        QMetaObject::invokeMethod(this, &MpvVideo::deliverPending, Qt::QueuedConnection);
    }
}

void MpvVideo::raiseEnd()
{
    endRaised_ = true;
    // The end comes before the state change it causes: a handler that goes on
    // to the next lesson has done so before it hears that the player stopped.
    pending_.push_back({true, 0, 0});
    if (!deliveryQueued_) {
        deliveryQueued_ = true;
        QMetaObject::invokeMethod(this, &MpvVideo::deliverPending, Qt::QueuedConnection);
    }
}

void MpvVideo::deliverPending()
{
    deliveryQueued_ = false;
    const std::vector<Pending> now = std::exchange(pending_, {});
    for (const Pending& item : now) {
        if (item.end)
            emit endOfPlayback(endResultMediaEnded);
        else
            emit playStateChanged(item.oldState, item.newState);
    }
}

// ---- pictures ----

MpvVideoSurface* MpvVideo::activeSurface() const
{
    if (pictureMode_ == FullScreenMode && fullScreen_ && fullScreen_->isVisible())
        return fullScreen_;
    return surface_.data();
}

void MpvVideo::renderFrame()
{
    renderQueued_ = false;
    // Every frame the engine offers is drawn, also while a load is under way:
    // the engine waits for it before it goes on.
    if (render_ && (mpv_render_context_update(render_) & MPV_RENDER_UPDATE_FRAME))
        renderInto(activeSurface());
}

void MpvVideo::rerender()
{
    if (render_ && loaded_)
        renderInto(activeSurface());
}

void MpvVideo::renderInto(MpvVideoSurface* surface)
{
    if (!surface)
        return;
    const MpvVideoSurface::Target target = surface->target();
    if (!target.pixels)
        return;
    int size[2] = {target.width, target.height};
    std::size_t stride = target.stride;
    int noWait = 0;  // never hold the UI thread until a frame's display time
    mpv_render_param params[] = {
        {MPV_RENDER_PARAM_SW_SIZE, size},
        {MPV_RENDER_PARAM_SW_FORMAT, const_cast<char*>(mpv::memoryPixelFormat)},
        {MPV_RENDER_PARAM_SW_STRIDE, &stride},
        {MPV_RENDER_PARAM_SW_POINTER, target.pixels},
        {MPV_RENDER_PARAM_BLOCK_FOR_TARGET_TIME, &noWait},
        {MPV_RENDER_PARAM_INVALID, nullptr},
    };
    if (mpv_render_context_render(render_, params) >= 0) {
        ++framesRendered_;
        surface->frameRendered();
    }
}

void MpvVideo::setPictureMode(int mode)
{
    pictureMode_ = mode == FullScreenMode ? FullScreenMode : FittedMode;
    if (pictureMode_ == FullScreenMode)
        enterFullScreen();
    else
        leaveFullScreen();
}

void MpvVideo::enterFullScreen()
{
    if (!fullScreen_) {
        fullScreen_ = new MpvVideoSurface;
        fullScreen_->setObjectName(QStringLiteral("MediaPlayer1FullScreen"));
        fullScreen_->setFocusPolicy(Qt::StrongFocus);
        connect(fullScreen_, &MpvVideoSurface::resized, this, &MpvVideo::rerender);
        connect(fullScreen_, &MpvVideoSurface::escapePressed, this, [this] { setPictureMode(FittedMode); });
    }
    QScreen* screen = surface_ && surface_->window() ? surface_->window()->screen() : QGuiApplication::primaryScreen();
    if (screen)
        fullScreen_->setGeometry(screen->geometry());
    fullScreen_->showFullScreen();
    fullScreen_->raise();
    fullScreen_->activateWindow();
    fullScreen_->setFocus(Qt::OtherFocusReason);
    rerender();
}

void MpvVideo::leaveFullScreen()
{
    if (!fullScreen_ || fullScreen_->isHidden())
        return;
    fullScreen_->hide();
    if (surface_ && surface_->window() && surface_->window() != surface_)
        surface_->window()->activateWindow();
    rerender();
}

void MpvVideo::leaveFullScreenIfUnloaded()
{
    if (!loaded_ && pictureMode_ == FullScreenMode)
        setPictureMode(FittedMode);
}

QWidget* MpvVideo::fullScreenWindow() const
{
    return fullScreen_ && fullScreen_->isVisible() ? fullScreen_ : nullptr;
}

// ---- sound ----

void MpvVideo::setFlag(const char* name, bool on)
{
    if (!mpv_)
        return;
    int flag = on ? 1 : 0;
    mpv_set_property(mpv_, name, MPV_FORMAT_FLAG, &flag);
}

void MpvVideo::setMute(bool on)
{
    mute_ = on;
    setFlag(mpv::propMute, on);
}

bool MpvVideo::engineMute() const
{
    int flag = 0;
    return mpv_ && mpv_get_property(mpv_, mpv::propMute, MPV_FORMAT_FLAG, &flag) >= 0 && flag;
}

bool MpvVideo::enginePaused() const
{
    int flag = 0;
    return mpv_ && mpv_get_property(mpv_, mpv::propPause, MPV_FORMAT_FLAG, &flag) >= 0 && flag;
}

// ---- own features, appearance and the container ----

void MpvVideo::setFeature(int id, bool on)
{
    if (on)
        features_.insert(id);
    else
        features_.erase(id);
}

void MpvVideo::setAppearance(int id, int value)
{
    for (auto& [key, stored] : appearance_)
        if (key == id) {
            stored = value;
            return;
        }
    appearance_.emplace_back(id, value);
}

int MpvVideo::appearance(int id) const
{
    for (const auto& [key, stored] : appearance_)
        if (key == id)
            return stored;
    return 0;
}

QWidget* MpvVideo::container()
{
    return surface_.data();
}

void MpvVideo::setContainerVisible(bool visible)
{
    if (surface_)
        surface_->setVisible(visible);
}

bool MpvVideo::containerVisible() const
{
    return surface_ && !surface_->isHidden();
}

void MpvVideo::setContainerEnabled(bool enabled)
{
    if (surface_)
        surface_->setEnabled(enabled);
}

bool MpvVideo::containerEnabled() const
{
    return surface_ && !surface_->testAttribute(Qt::WA_ForceDisabled);
}

void MpvVideo::setContainerWidthTwips(int twips)
{
    widthTwips_ = twips;
    if (surface_)
        surface_->resize(twipsToPixels(twips), surface_->height());
}

void MpvVideo::setContainerHeightTwips(int twips)
{
    heightTwips_ = twips;
    if (surface_)
        surface_->resize(surface_->width(), twipsToPixels(twips));
}

}  // namespace kelvo
