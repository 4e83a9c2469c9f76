/*
 * Decodes a media file's sound into one growing vector of mono floats, and reads a file's length
 * from its container. Packets go from the demuxer to the decoder, decoded frames to the resampler,
 * and its output to the end of the samples. Failing to open or probe the file gives the outcome
 * failed; later trouble shows only in how many samples were made.
 */
#include "music/sound_decoding.h"

#include <algorithm>
#include <cstdint>
#include <memory>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
}

#include "music/beat_tracker.h"

namespace kelvo {

namespace {

std::string errorText(int code)
{
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

// FFmpeg's free functions take the address of a pointer and null it. In these deleters that is the
// by-value parameter, which is enough because unique_ptr drops its own copy.
struct FormatCloser {
    void operator()(AVFormatContext* context) const { avformat_close_input(&context); }
};
struct CodecFreer {
    void operator()(AVCodecContext* context) const { avcodec_free_context(&context); }
};
struct ResamplerFreer {
    void operator()(SwrContext* context) const { swr_free(&context); }
};
struct PacketFreer {
    void operator()(AVPacket* packet) const { av_packet_free(&packet); }
};
struct FrameFreer {
    void operator()(AVFrame* frame) const { av_frame_free(&frame); }
};

DecodedSound failure(std::string error)
{
    DecodedSound sound;
    sound.outcome = DecodedSound::Outcome::failed;
    sound.error = std::move(error);
    return sound;
}

// Converts one decoded frame (or, given none, what the resampler still holds)
// to mono float samples at the rate asked for.
void resampleInto(SwrContext* resampler, const AVFrame* frame, std::vector<float>& samples)
{
    const int inCount = frame ? frame->nb_samples : 0;
    // An upper bound that includes samples the resampler still holds, so the vector is grown to it
    // and cut back after the conversion.
    const int room = swr_get_out_samples(resampler, inCount);
    if (room <= 0)
        return;
    const std::size_t at = samples.size();
    samples.resize(at + static_cast<std::size_t>(room));
    // Taken after the resize, which may have moved the storage. Packed mono has a single plane, so
    // one pointer serves as the plane array.
    auto* out = reinterpret_cast<std::uint8_t*>(samples.data() + at);
    const int made = swr_convert(resampler, &out, room, frame ? const_cast<const std::uint8_t**>(frame->extended_data) : nullptr,
                                 inCount);
    // With 1000 samples before, room for 1100 and 1058 made, the size ends at 2058. A negative
    // error code counts as 0 and restores the old size.
    samples.resize(at + static_cast<std::size_t>(std::max(made, 0)));
}

}  // namespace

DecodedSound decodeSound(const std::string& path, int sampleRate)
{
    AVFormatContext* opened = nullptr;
    if (const int error = avformat_open_input(&opened, path.c_str(), nullptr, nullptr); error < 0)
        return failure("Cannot open " + path + ": " + errorText(error));
    // Ownership starts only here: when avformat_open_input fails it frees the context itself.
    const std::unique_ptr<AVFormatContext, FormatCloser> format(opened);
    if (const int error = avformat_find_stream_info(format.get(), nullptr); error < 0)
        return failure("Cannot read " + path + ": " + errorText(error));

    DecodedSound sound;
    // Stands until samples exist, so each early return below reports noSound, with the length if
    // it is known.
    sound.outcome = DecodedSound::Outcome::noSound;
    // The container's duration is in microseconds: 180500000 gives 180.5 s.
    if (format->duration > 0)
        sound.durationSeconds = static_cast<double>(format->duration) / AV_TIME_BASE;

    const AVCodec* codec = nullptr;
    const int stream = av_find_best_stream(format.get(), AVMEDIA_TYPE_AUDIO, -1, -1, &codec, 0);
    if (stream < 0 || !codec)
        return sound;
    const std::unique_ptr<AVCodecContext, CodecFreer> decoder(avcodec_alloc_context3(codec));
    // A track whose decoder cannot be set up is treated like a missing one, not as a failed file.
    if (!decoder || avcodec_parameters_to_context(decoder.get(), format->streams[stream]->codecpar) < 0 ||
        avcodec_open2(decoder.get(), codec, nullptr) < 0)
        return sound;
    // Only the sound is read: the pictures' packets are dropped unread.
    for (unsigned i = 0; i < format->nb_streams; ++i)
        if (static_cast<int>(i) != stream)
            format->streams[i]->discard = AVDISCARD_ALL;

    std::unique_ptr<SwrContext, ResamplerFreer> resampler;
    const std::unique_ptr<AVPacket, PacketFreer> packet(av_packet_alloc());
    const std::unique_ptr<AVFrame, FrameFreer> frame(av_frame_alloc());
    const auto drain = [&]() {
        // One packet can yield several frames or none; the loop ends when the decoder wants more
        // input, is finished or reports an error.
        while (avcodec_receive_frame(decoder.get(), frame.get()) >= 0) {
            // Built at the first frame, whose layout, format and rate tell the resampler what it
            // is converting from.
            if (!resampler) {
                AVChannelLayout mono = AV_CHANNEL_LAYOUT_MONO;
                SwrContext* made = nullptr;
                if (swr_alloc_set_opts2(&made, &mono, AV_SAMPLE_FMT_FLT, sampleRate, &frame->ch_layout,
                                        static_cast<AVSampleFormat>(frame->format), frame->sample_rate, 0, nullptr) < 0 ||
                    swr_init(made) < 0) {
                    // Covers both failures, since swr_free accepts a null context. The resampler
                    // stays unset, so the next drain tries again.
                    swr_free(&made);
                    av_frame_unref(frame.get());
                    return;
                }
                resampler.reset(made);
            }
            resampleInto(resampler.get(), frame.get(), sound.samples);
            av_frame_unref(frame.get());
        }
    };
    while (av_read_frame(format.get(), packet.get()) >= 0) {
        // A damaged packet is skipped, as a player skips it.
        if (packet->stream_index == stream && avcodec_send_packet(decoder.get(), packet.get()) >= 0)
            drain();
        // Runs for packets of every stream, because av_read_frame hands over a new reference each
        // time.
        av_packet_unref(packet.get());
    }
    // A null packet tells the decoder that the input has ended, so it releases the frames it was
    // holding back. They must pass through the resampler before that is flushed in turn, or the
    // end of the sound would be lost or out of order.
    avcodec_send_packet(decoder.get(), nullptr);
    drain();
    if (resampler)
        resampleInto(resampler.get(), nullptr, sound.samples);
    if (!sound.samples.empty())
        sound.outcome = DecodedSound::Outcome::sound;
    return sound;
}

}  // namespace kelvo

namespace kelvo {

std::optional<double> mediaDurationSeconds(const std::string& path)
{
    AVFormatContext* opened = nullptr;
    if (avformat_open_input(&opened, path.c_str(), nullptr, nullptr) < 0)
        return std::nullopt;
    const std::unique_ptr<AVFormatContext, FormatCloser> format(opened);
    // An unknown duration is a negative marker value in FFmpeg, so this test catches it along with
    // zero.
    if (avformat_find_stream_info(format.get(), nullptr) < 0 || format->duration <= 0)
        return std::nullopt;
    return static_cast<double>(format->duration) / AV_TIME_BASE;
}

}  // namespace kelvo
