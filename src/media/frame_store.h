#pragma once
// The decoded frames of one section of a video, kept in memory at the size
// the picture is shown, so that steps and loop turns inside the section show
// a frame at once instead of decoding from the key frame before it. The
// section is decoded once, on a thread of its own, with FFmpeg's libraries;
// what does not fit the budget is left off the end (the store then holds the
// section from its first frame as far as the budget goes). Frames are
// numbered as the engine numbers them: frame n is shown from the first
// frame's time + n / fps.
#include <atomic>
#include <cstddef>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include <QImage>
#include <QSize>
#include <QString>

namespace kelvo {

class FrameStore {
public:
    struct Section {
        QString path;
        long first = 0, last = 0;  // the section's frames, both included
        double framesPerSecond = 25;
        QSize size;                // the picture as shown, in device pixels: each frame fitted and centred on black (RGB, 8 bits each)
        std::size_t budgetBytes = 0;
        // Decoding from the key frame at or before `last` instead of from
        // `first` (the frames a step back decodes anyway): the frames from
        // `first` or the key frame, whichever is later, to `last`, as many of
        // the last ones as the budget holds.
        bool fromKeyFrame = false;
    };

    // Starts decoding at once; `finished` is called once on the store's own
    // thread when it has stored what it can (or could store nothing).
    FrameStore(Section section, std::function<void()> finished);
    ~FrameStore();  // stops the decoding and waits for its thread
    FrameStore(const FrameStore&) = delete;
    FrameStore& operator=(const FrameStore&) = delete;

    const Section& section() const { return section_; }
    // The first frame stored (`first`, or in key-frame mode where the frames
    // start); the store holds the frames from here on without a gap.
    long firstStored() const;
    // Frame n, when stored; shares its pixels with the store.
    std::optional<QImage> frame(long n) const;
    bool holds(long n) const;
    bool finished() const { return finished_; }
    // Every frame of the section is stored.
    bool complete() const;
    long framesStored() const;
    std::size_t bytesStored() const;

private:
    void decode();

    const Section section_;
    std::function<void()> onFinished_;
    mutable std::mutex mutex_;
    long first_ = 0;
    std::vector<QImage> frames_;  // frames_[i] is frame first_ + i
    std::size_t bytes_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<bool> finished_{false};
    std::thread thread_;
};

}  // namespace kelvo
