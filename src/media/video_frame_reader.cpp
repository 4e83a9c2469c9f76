#include "media/video_frame_reader.h"

#include <chrono>
#include <string>

#include <QFileInfo>
#include <mpv/client.h>

#include "media/mpv_handle.h"
#include "media/mpv_names.h"

namespace kelvo {

namespace {

constexpr int openTimeoutMs = 10000;
constexpr int seekTimeoutMs = 5000;
constexpr double pollSeconds = 0.02;

}  // namespace

struct VideoFrameReader::Private {
    bool loaded = false;
    bool failed = false;
    int restarts = 0;
    MpvHandle engine;

    Private()
        : engine({{mpv::optVideoOutput, mpv::renderToMemory},
                  {mpv::optKeepOpen, mpv::yes},
                  // Exact seeks on MPEG program streams land on the frame
                  // asked for, not on the next key frame.
                  {mpv::optHrSeekDemuxerOffset, "1"},
                  {mpv::optSubtitleTrack, mpv::no}},
                 QStringLiteral("null"), {[this](const mpv_event& event) { handle(event); }, {}})
    {
        // Every frame the engine offers is taken, so a load or a seek never
        // waits on a frame nobody draws; frameAt draws the one it wants.
        engine.startSoftwareRendering([this] {
            if (engine.newFrameOffered()) {
                QImage scratch(16, 16, QImage::Format_RGB32);
                engine.render(scratch.bits(), static_cast<std::size_t>(scratch.bytesPerLine()), 16, 16);
            }
        });
    }

    void handle(const mpv_event& event)
    {
        switch (event.event_id) {
        case MPV_EVENT_FILE_LOADED:
            loaded = true;
            break;
        case MPV_EVENT_END_FILE:
            failed = !loaded;
            break;
        case MPV_EVENT_PLAYBACK_RESTART:
            ++restarts;
            break;
        default:
            break;
        }
    }

    template <class Done>
    bool waitUntil(int timeoutMs, Done done)
    {
        using Clock = std::chrono::steady_clock;
        const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
        while (!done()) {
            const double left = std::chrono::duration<double>(deadline - Clock::now()).count();
            if (left <= 0)
                return false;
            engine.waitForEvent(std::min(left, pollSeconds));
        }
        return true;
    }
};

VideoFrameReader::VideoFrameReader() : d_(std::make_unique<Private>()) {}

VideoFrameReader::~VideoFrameReader() = default;

VideoFrameReader::Opened VideoFrameReader::open(const QString& path)
{
    Opened opened;
    const QFileInfo info(path);
    if (!d_->engine.started() || !d_->engine.canRender() || !info.isFile())
        return opened;
    d_->loaded = d_->failed = false;
    d_->restarts = 0;
    d_->engine.setFlag(mpv::propPause, true);
    // An absolute path, never a URL or a protocol prefix for the engine to follow.
    const QByteArray local = info.absoluteFilePath().toUtf8();
    if (!d_->engine.command({mpv::cmdLoadFile, local.constData(), mpv::loadReplace}))
        return opened;
    if (!d_->waitUntil(openTimeoutMs, [this] { return d_->loaded || d_->failed; }) || d_->failed)
        return opened;
    opened.ok = true;
    const QByteArray track = d_->engine.text(mpv::propVideoTrack);
    opened.hasPicture = !track.isEmpty() && track != mpv::no;
    opened.lengthSeconds = d_->engine.number(mpv::propDuration).value_or(0.0);
    // The first frame is on screen before any seek is asked for.
    if (opened.hasPicture)
        d_->waitUntil(seekTimeoutMs, [this] { return d_->restarts > 0; });
    return opened;
}

QImage VideoFrameReader::frameAt(double seconds, QSize size)
{
    if (!d_->loaded || size.isEmpty())
        return {};
    const int before = d_->restarts;
    const std::string at = std::to_string(seconds);
    if (!d_->engine.command({mpv::cmdSeek, at.c_str(), mpv::seekAbsoluteExact}))
        return {};
    if (!d_->waitUntil(seekTimeoutMs, [&] { return d_->restarts > before || d_->failed; }) || d_->failed)
        return {};
    QImage frame(size, QImage::Format_RGB32);
    frame.fill(Qt::black);
    if (!d_->engine.render(frame.bits(), static_cast<std::size_t>(frame.bytesPerLine()), size.width(), size.height()))
        return {};
    return frame;
}

}  // namespace kelvo
