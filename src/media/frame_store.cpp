#include "media/frame_store.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include <QRect>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/display.h>
#include <libavutil/pixdesc.h>
#include <libswscale/swscale.h>
}

#include "media/frame_store_budget.h"

namespace kelvo {

namespace {

// How far before the section the decoding starts reading: the seek lands on
// the key frame before that point, and streams without an index (MPEG) may
// land a little late.
constexpr double seekLeadSeconds = 1.0;

struct CloseInput {
    void operator()(AVFormatContext* c) const { avformat_close_input(&c); }
};
struct FreeCodec {
    void operator()(AVCodecContext* c) const { avcodec_free_context(&c); }
};
struct FreeFrame {
    void operator()(AVFrame* f) const { av_frame_free(&f); }
};
struct FreePacket {
    void operator()(AVPacket* p) const { av_packet_free(&p); }
};
struct FreeScaler {
    void operator()(SwsContext* s) const { sws_freeContext(s); }
};

// Whether the stream asks to be shown turned (the engine turns such files
// with a filter; the store leaves them to the engine).
bool isTurned(const AVStream* stream)
{
    size_t size = 0;
    const auto* matrix = reinterpret_cast<const int32_t*>(
        av_stream_get_side_data(stream, AV_PKT_DATA_DISPLAYMATRIX, &size));
    if (!matrix || size < 9 * sizeof(int32_t))
        return false;
    const double degrees = av_display_rotation_get(matrix);
    return std::isfinite(degrees) && std::lround(degrees) % 360 != 0;
}

// Where a picture of `shape` lies fitted into `box` and centred, as the engine draws it.
QRect fittedInto(QSizeF shape, QSize box)
{
    if (shape.isEmpty() || box.isEmpty())
        return {};
    const double scale = std::min(box.width() / shape.width(), box.height() / shape.height());
    const int width = std::max(1, int(std::lround(shape.width() * scale)));
    const int height = std::max(1, int(std::lround(shape.height() * scale)));
    return {(box.width() - width) / 2, (box.height() - height) / 2, width, height};
}

}  // namespace

FrameStore::FrameStore(Section section, std::function<void()> finished)
    : section_(std::move(section)), onFinished_(std::move(finished)), first_(section_.first)
{
    thread_ = std::thread([this] {
        decode();
        finished_ = true;
        if (onFinished_ && !stop_)
            onFinished_();
    });
}

FrameStore::~FrameStore()
{
    stop_ = true;
    if (thread_.joinable())
        thread_.join();
}

long FrameStore::firstStored() const
{
    const std::lock_guard lock(mutex_);
    return first_;
}

std::optional<QImage> FrameStore::frame(long n) const
{
    const std::lock_guard lock(mutex_);
    const long i = n - first_;
    if (i < 0 || i >= long(frames_.size()))
        return std::nullopt;
    return frames_[std::size_t(i)];
}

bool FrameStore::holds(long n) const
{
    const std::lock_guard lock(mutex_);
    const long i = n - first_;
    return i >= 0 && i < long(frames_.size());
}

bool FrameStore::complete() const
{
    const std::lock_guard lock(mutex_);
    return first_ <= section_.first && first_ + long(frames_.size()) > section_.last;
}

long FrameStore::framesStored() const
{
    const std::lock_guard lock(mutex_);
    return long(frames_.size());
}

std::size_t FrameStore::bytesStored() const
{
    const std::lock_guard lock(mutex_);
    return bytes_;
}

void FrameStore::decode()
{
    const QSize box = section_.size;
    if (box.isEmpty() || section_.last < section_.first || !(section_.framesPerSecond > 0))
        return;
    // Three bytes a pixel, lines padded to four bytes as QImage keeps them:
    // a quarter less than the engine's 32-bit pictures, so that four seconds
    // in full screen at 1280 x 1024 fit the default budget.
    const std::size_t frameBytes = (std::size_t(box.width()) * 3 + 3) / 4 * 4 * std::size_t(box.height());
    const long wanted = section_.last - section_.first + 1;
    const long fitting = frame_budget::framesThatFit(section_.budgetBytes, frameBytes, wanted);
    if (fitting <= 0)
        return;
    // In key-frame mode the budget keeps the frames nearest the last one.
    const long last = section_.fromKeyFrame ? section_.last : section_.first + fitting - 1;
    const long lowest = section_.fromKeyFrame ? std::max(section_.first, last - fitting + 1) : section_.first;

    AVFormatContext* opened = nullptr;
    const QByteArray path = section_.path.toUtf8();
    if (avformat_open_input(&opened, path.constData(), nullptr, nullptr) < 0)
        return;
    const std::unique_ptr<AVFormatContext, CloseInput> input(opened);
    if (avformat_find_stream_info(input.get(), nullptr) < 0)
        return;
    const AVCodec* codec = nullptr;
    const int index = av_find_best_stream(input.get(), AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
    if (index < 0 || !codec)
        return;
    AVStream* stream = input->streams[index];
    if (isTurned(stream))
        return;
    const std::unique_ptr<AVCodecContext, FreeCodec> decoder(avcodec_alloc_context3(codec));
    if (!decoder || avcodec_parameters_to_context(decoder.get(), stream->codecpar) < 0)
        return;
    // A few threads: the section is stored well within its own length, and
    // each thread of a frame-threaded decoder holds frames of its own.
    decoder->thread_count = int(std::clamp(std::thread::hardware_concurrency(), 1u, 4u));
    if (avcodec_open2(decoder.get(), codec, nullptr) < 0)
        return;
    for (unsigned i = 0; i < input->nb_streams; ++i)
        if (int(i) != index)
            input->streams[i]->discard = AVDISCARD_ALL;

    const double timeBase = av_q2d(stream->time_base);
    const int64_t start = stream->start_time != AV_NOPTS_VALUE ? stream->start_time : 0;
    const double fps = section_.framesPerSecond;
    const auto frameOf = [&](int64_t pts) { return long(std::floor(double(pts - start) * timeBase * fps + 0.5)); };
    const auto seekTo = [&](double seconds) {
        const int64_t target = start + int64_t(std::max(0.0, seconds) / timeBase);
        av_seek_frame(input.get(), index, target, AVSEEK_FLAG_BACKWARD);
        avcodec_flush_buffers(decoder.get());
    };
    if (section_.fromKeyFrame)
        seekTo(double(last) / fps);
    else
        seekTo(double(section_.first) / fps - seekLeadSeconds);

    const std::unique_ptr<AVPacket, FreePacket> packet(av_packet_alloc());
    const std::unique_ptr<AVFrame, FreeFrame> decoded(av_frame_alloc());
    if (!packet || !decoded)
        return;
    std::unique_ptr<SwsContext, FreeScaler> scaler;
    bool restarted = false;  // the seek landed past the section's start once: read from the file's start
    QImage previous;

    // Takes one decoded frame; false once the section is stored or the decoding is to end.
    const auto take = [&]() -> bool {
        const int64_t pts = decoded->best_effort_timestamp != AV_NOPTS_VALUE ? decoded->best_effort_timestamp
                                                                             : decoded->pts;
        if (pts == AV_NOPTS_VALUE)
            return true;
        const long n = frameOf(pts);
        long next = 0;
        bool none = false;
        {
            const std::lock_guard lock(mutex_);
            none = frames_.empty();
            if (none && section_.fromKeyFrame)
                first_ = std::max(n, lowest);  // where the key frame put the decoding
            next = first_ + long(frames_.size());
        }
        // The seek landed past the frames wanted (streams without an index): once more from the file's start.
        const long wantedFirst = section_.fromKeyFrame ? last : section_.first;
        if (none && n > wantedFirst && !restarted) {
            restarted = true;
            {
                const std::lock_guard lock(mutex_);
                first_ = section_.first;
            }
            seekTo(0);
            return true;
        }
        if (n < next)
            return true;  // before the frames wanted, or a frame already stored
        const QSizeF shape(decoded->width * (decoded->sample_aspect_ratio.num > 0
                                                 ? av_q2d(decoded->sample_aspect_ratio)
                                                 : 1.0),
                           decoded->height);
        const QRect place = fittedInto(shape, box);
        if (place.isEmpty())
            return false;
        scaler.reset(sws_getCachedContext(scaler.release(), decoded->width, decoded->height,
                                          AVPixelFormat(decoded->format), place.width(), place.height(),
                                          AV_PIX_FMT_RGB24, SWS_BILINEAR, nullptr, nullptr, nullptr));
        if (!scaler)
            return false;
        // The colours as the stream says they were coded; HD pictures without a word use BT.709.
        int colourSpace = decoded->colorspace;
        if (colourSpace == AVCOL_SPC_UNSPECIFIED)
            colourSpace = decoded->height >= 720 ? SWS_CS_ITU709 : SWS_CS_ITU601;
        const int fullRange = decoded->color_range == AVCOL_RANGE_JPEG ? 1 : 0;
        sws_setColorspaceDetails(scaler.get(), sws_getCoefficients(colourSpace), fullRange,
                                 sws_getCoefficients(SWS_CS_DEFAULT), 1, 0, 1 << 16, 1 << 16);
        QImage picture(box, QImage::Format_RGB888);
        if (picture.isNull())
            return false;
        picture.fill(Qt::black);
        uint8_t* target[4] = {picture.bits() + place.y() * picture.bytesPerLine() + place.x() * 3, nullptr, nullptr,
                              nullptr};
        const int targetStride[4] = {int(picture.bytesPerLine()), 0, 0, 0};
        sws_scale(scaler.get(), decoded->data, decoded->linesize, 0, decoded->height, target, targetStride);
        const std::lock_guard lock(mutex_);
        // Frames a stream leaves out (uneven frame times) show the one before, as the engine does.
        while (first_ + long(frames_.size()) < n && !previous.isNull() && first_ + long(frames_.size()) <= last) {
            frames_.push_back(previous);
            bytes_ += std::size_t(previous.sizeInBytes());
        }
        if (first_ + long(frames_.size()) > last)
            return false;
        frames_.push_back(picture);
        bytes_ += std::size_t(picture.sizeInBytes());
        previous = picture;
        return first_ + long(frames_.size()) <= last;
    };

    bool more = true;
    while (more && !stop_) {
        const int read = av_read_frame(input.get(), packet.get());
        const bool atEnd = read < 0;
        if (!atEnd && packet->stream_index != index) {
            av_packet_unref(packet.get());
            continue;
        }
        avcodec_send_packet(decoder.get(), atEnd ? nullptr : packet.get());
        av_packet_unref(packet.get());
        while (more && !stop_ && avcodec_receive_frame(decoder.get(), decoded.get()) == 0) {
            more = take();
            av_frame_unref(decoded.get());
        }
        if (atEnd)
            break;
    }
}

}  // namespace kelvo
