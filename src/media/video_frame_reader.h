#pragma once
// Reads a video file's facts and single frames through a libmpv engine of
// its own: no sound, no window, the frames drawn into memory. For looking at
// a file before it becomes a lesson; playback is MpvVideo's.
#include <memory>

#include <QImage>
#include <QSize>
#include <QString>

namespace kelvo {

class VideoFrameReader {
public:
    VideoFrameReader();
    ~VideoFrameReader();
    VideoFrameReader(const VideoFrameReader&) = delete;
    VideoFrameReader& operator=(const VideoFrameReader&) = delete;

    struct Opened {
        bool ok = false;          // the engine opened the file
        bool hasPicture = false;  // it has a video track
        double lengthSeconds = 0;
    };
    // Opens the file paused at its start; waits up to a few seconds.
    Opened open(const QString& path);

    // The frame shown at `seconds`, drawn fitted into `size` and centred on
    // black; null when the engine could not get there.
    QImage frameAt(double seconds, QSize size);

private:
    struct Private;
    std::unique_ptr<Private> d_;
};

}  // namespace kelvo
