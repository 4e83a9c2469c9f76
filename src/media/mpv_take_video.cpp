#include "media/mpv_take_video.h"

#include <chrono>
#include <cmath>

#include <QFileInfo>
#include <mpv/client.h>

#include "media/frame_arithmetic.h"
#include "media/mpv_names.h"
#include "media/picture_engine_options.h"
#include "media/take_timing.h"
#include "media/upright_filter.h"

namespace kelvo {

namespace {

constexpr int loadTimeoutMs = 3000;
constexpr double renderPollSeconds = 0.002;
// A seek just after a frame's start lands on that frame, not the one before.
constexpr double seekNudge = 1e-4;
// Speeds closer than this to the one set are not worth a call.
constexpr double speedStep = 0.002;

double steadySeconds()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace

MpvTakeVideo::MpvTakeVideo(QObject* parent, std::optional<std::size_t> storeBudgetBytes)
    : TakeVideo(parent),
      engine_(pictureEngineOptions({
                  // The lesson's sound plays; the take's is not even decoded.
                  {mpv::propAudioTrack, mpv::no},
                  {mpv::propMute, mpv::yes},
                  {mpv::optSubtitleTrack, mpv::no},
                  {mpv::propPause, mpv::yes},
              }),
          mpv::nullAudio, {[this](const mpv_event& event) { handleEvent(event); }, {}}),
      storeBudget_(frame_budget::takeShare(storeBudgetBytes.value_or(frame_budget::ofThisProcess())))
{
    engine_.observeNumber(mpv::propTimePos);
    // Something to draw into from the first frame on: the engine holds a
    // load back until its first frame is drawn.
    setDrawSize({});
    engine_.startSoftwareRendering([this] {
        if (engine_.newFrameOffered())
            draw();
    });
}

MpvTakeVideo::~MpvTakeVideo() { store_.reset(); }

void MpvTakeVideo::handleEvent(const mpv_event& event)
{
    switch (event.event_id) {
    case MPV_EVENT_FILE_LOADED:
        if (const char* filter = uprightFilter(engine_.number(mpv::propVideoRotation)); *filter)
            engine_.setText(mpv::fileVideoFilters, filter);
        // As for lessons: exact seeks in MPEG streams start reading a second
        // early, in files with an index they do not.
        if (const QByteArray format = engine_.text(mpv::propFileFormat);
            format != mpv::mpegProgramStream && format != mpv::mpegTransportStream)
            engine_.setText(mpv::fileHrSeekDemuxerOffset, "0");
        loaded_ = true;
        break;
    case MPV_EVENT_END_FILE:
        if (!loaded_)
            awaitFirstFrame_ = false;  // it failed to open
        break;
    case MPV_EVENT_PLAYBACK_RESTART:
        if (awaitFirstFrame_) {
            awaitFirstFrame_ = false;
            d0_ = engine_.number(mpv::propTimePos).value_or(0.0);
        }
        if (seeking_) {
            seeking_ = false;
            // Landed where the store left off: the engine's picture from here.
            if (storeUntilLanded_ && !nextSeek_) {
                storeUntilLanded_ = false;
                storeShows_ = false;
                if (hasFrame_)
                    emit frameChanged();  // drawn already, underneath
            }
            if (playing_)
                seekLead_ = (steadySeconds() - seekStartedAt_) * speedSet_;
            if (nextSeek_)
                seekTo(*std::exchange(nextSeek_, std::nullopt));
        }
        break;
    case MPV_EVENT_PROPERTY_CHANGE: {
        const auto* property = static_cast<const mpv_event_property*>(event.data);
        if (qstrcmp(property->name, mpv::propTimePos) == 0) {
            observedTime_.reset();
            if (property->format == MPV_FORMAT_DOUBLE)
                observedTime_ = *static_cast<const double*>(property->data);
        }
        break;
    }
    default:
        break;
    }
}

bool MpvTakeVideo::setFile(const QString& path)
{
    unload();
    if (path.isEmpty())
        return true;
    const QFileInfo info(path);
    if (!engine_.started() || !info.isFile() || !info.isReadable())
        return false;
    const QByteArray local = info.absoluteFilePath().toUtf8();
    awaitFirstFrame_ = true;
    if (!engine_.command({mpv::cmdLoadFile, local.constData(), mpv::loadReplace})) {
        awaitFirstFrame_ = false;
        return false;
    }
    // The first frame's time is the origin of the take's times; the engine
    // holds it back until it is drawn, so the wait draws too.
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::milliseconds(loadTimeoutMs);
    while (awaitFirstFrame_ && Clock::now() < deadline)
        engine_.waitForEvent(renderPollSeconds);
    const QByteArray track = engine_.text(mpv::propVideoTrack);
    if (awaitFirstFrame_ || !loaded_ || track.isEmpty() || track == mpv::no) {
        unload();
        return false;
    }
    fps_ = frames::chooseFps(engine_.number(mpv::propContainerFps), engine_.number(mpv::propEstimatedFps));
    length_ = std::max(0.0, engine_.number(mpv::propDuration).value_or(0.0) - d0_);
    pictureSize_ = QSize(int(engine_.number(mpv::propDisplayWidth).value_or(0)),
                         int(engine_.number(mpv::propDisplayHeight).value_or(0)));
    file_ = path;
    if (storeBudget_ > 0)
        shownInProcess_.emplace();
    draw();
    return true;
}

void MpvTakeVideo::unload()
{
    section_.reset();
    storeShows_ = storeUntilLanded_ = storePlays_ = false;
    dropStore();
    shownInProcess_.reset();
    if (!file_.isEmpty() || loaded_)
        engine_.command({mpv::cmdStop});
    file_.clear();
    loaded_ = false;
    awaitFirstFrame_ = false;
    playing_ = false;
    seeking_ = false;
    nextSeek_.reset();
    observedTime_.reset();
    seekLead_ = 0;
    averageLag_.reset();
    seeks_ = 0;
    length_ = 0;
    hasFrame_ = false;
}

void MpvTakeVideo::seekTo(double seconds)
{
    // A seek the engine never reported done (one that ended the file) holds
    // nothing up for long.
    constexpr double longestSeek = 2;
    if (seeking_ && steadySeconds() - seekStartedAt_ > longestSeek)
        seeking_ = false;
    if (seeking_) {
        nextSeek_ = seconds;
        return;
    }
    const double target = std::clamp(seconds, 0.0, std::max(0.0, length_ - 1.0 / fps_));
    const QByteArray time = QByteArray::number(d0_ + target + seekNudge, 'f', 6);
    if (engine_.command({mpv::cmdSeek, time.constData(), mpv::seekAbsoluteExact})) {
        seeking_ = true;
        seekStartedAt_ = steadySeconds();
        ++seeks_;
    }
}

void MpvTakeVideo::showAt(double seconds)
{
    if (file_.isEmpty())
        return;
    if (playing_) {
        playing_ = false;
        storePlays_ = false;
        engine_.setFlag(mpv::propPause, true);
    }
    if (showStored(seconds))
        return;
    if (storeShows_) {
        leaveStore(seconds);
        return;
    }
    // Already showing that frame: nothing to do.
    if (!seeking_ && observedTime_ &&
        std::floor((seconds + seekNudge) * fps_) == std::floor((*observedTime_ - d0_ + seekNudge) * fps_))
        return;
    seekTo(seconds);
}

void MpvTakeVideo::playFrom(double seconds, double speed)
{
    if (file_.isEmpty())
        return;
    speedSet_ = speed;
    engine_.setNumber(mpv::propSpeed, speed);
    playing_ = true;
    nextSeek_.reset();
    averageLag_.reset();
    if (showStored(seconds)) {
        storePlays_ = true;
        return;  // the engine stays paused
    }
    if (storeShows_) {
        leaveStore(seconds);
        return;
    }
    seekTo(seconds + seekLead_);
    engine_.setFlag(mpv::propPause, false);
}

void MpvTakeVideo::follow(double seconds, double speed)
{
    if (file_.isEmpty() || !playing_)
        return;
    // The store, once it holds the frame due, serves it while the engine waits.
    if (showStored(seconds)) {
        storePlays_ = true;
        return;
    }
    if (storePlays_) {
        storePlays_ = false;
        leaveStore(seconds);
        return;
    }
    if (seeking_ || !observedTime_) {
        if (seeking_ && steadySeconds() - seekStartedAt_ > 2)
            seekTo(seconds);
        return;  // where it lands is judged once it landed
    }
    // About the last eight frames.
    constexpr double averaging = 0.125;
    const double lag = seconds - (*observedTime_ - d0_);
    averageLag_ = averageLag_ ? *averageLag_ + averaging * (lag - *averageLag_) : lag;
    const takes::Correction correction = takes::correctionFor(seconds, lag, *averageLag_, fps_, speed, seekLead_);
    if (correction.kind == takes::Correction::seek) {
        averageLag_.reset();
        seekTo(correction.value);
        return;
    }
    if (std::abs(correction.value - speedSet_) > speedStep * speed) {
        speedSet_ = correction.value;
        engine_.setNumber(mpv::propSpeed, speedSet_);
    }
}

QImage MpvTakeVideo::frame() const
{
    if (storeShows_)
        return stored_;
    return hasFrame_ ? image_ : QImage();
}

std::optional<double> MpvTakeVideo::timeShown() const
{
    if (storeShows_)
        return storedFrame_ / fps_;
    if (file_.isEmpty() && !awaitFirstFrame_)
        return std::nullopt;
    if (!observedTime_)
        return std::nullopt;
    return *observedTime_ - d0_;
}

void MpvTakeVideo::setDrawSize(QSize pixels)
{
    if (pixels.isEmpty())
        pixels = QSize(16, 16);
    if (pixels == image_.size())
        return;
    image_ = QImage(pixels, QImage::Format_RGB32);
    image_.fill(Qt::black);
    hasFrame_ = false;
    if (!file_.isEmpty())
        draw();
    startStore();  // the section again at the new size
}

void MpvTakeVideo::draw()
{
    if (image_.isNull() || !engine_.canRender())
        return;
    if (engine_.render(image_.bits(), std::size_t(image_.bytesPerLine()), image_.width(), image_.height())) {
        hasFrame_ = true;
        // The engine draws on underneath while a stored frame shows.
        if (!storeShows_)
            emit frameChanged();
    }
}

}  // namespace kelvo
