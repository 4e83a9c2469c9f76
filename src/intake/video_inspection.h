#pragma once
// A look at a video file through the engine before it becomes a lesson:
// whether it opens with a picture track and a length above 0, and the
// picture the lesson will show for it.
#include <string>

#include <QImage>
#include <QString>

namespace kelvo {

// The size every lesson picture made here has: the frame fitted into it,
// centred, on black.
constexpr int lessonPictureWidth = 640;
constexpr int lessonPictureHeight = 480;

struct VideoInspection {
    std::string refusal;        // "" when the file is a lesson video, else why not
    double lengthSeconds = 0;
    QImage picture;             // 640x480: the frame at a tenth of the length
                                // (a later one where that is black); null on refusal
};

// Opens the file in a libmpv engine of its own (no sound, no window), reads
// its tracks and length, and takes the frame. Blocks for the few hundred
// milliseconds that takes; safe on the window's thread.
VideoInspection inspectLessonVideo(const QString& path);

// An image file the program can read, fitted into 640x480 on black; the
// refusal says why not.
struct PictureRead {
    std::string refusal;
    QImage picture;
};
PictureRead readLessonPicture(const QString& path);

// Any image fitted into 640x480, centred on black, never enlarged past its
// aspect ratio.
QImage fitLessonPicture(const QImage& image);

}  // namespace kelvo
