/*
 * Judges a video by opening it and drawing frames from it, and turns images into lesson pictures
 * of one fixed size. inspectLessonVideo runs its checks from cheap to costly and stops at the
 * first refusal, then samples frames until one is not black. readLessonPicture serves a picture
 * file instead and passes it through fitLessonPicture.
 */
#include "intake/video_inspection.h"

#include <QFileInfo>
#include <QImageReader>
#include <QPainter>

#include "media/video_frame_reader.h"

namespace kelvo {

namespace {

// A frame counts as black when hardly any of its pixels is brighter than a
// dark grey: a fade, a black leader, a title card still to come.
bool isBlack(const QImage& frame)
{
    // Format_RGB32 stores one 32-bit QRgb per pixel, which the cast of each scan line below
    // depends on.
    const QImage rgb = frame.convertToFormat(QImage::Format_RGB32);
    qint64 bright = 0;
    const qint64 pixels = qint64(rgb.width()) * rgb.height();
    for (int y = 0; y < rgb.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x)
            if (qGray(line[x]) > 32)
                ++bright;
    }
    // A 640x480 frame has 307200 pixels, so 1536 bright ones still count as black and 1537 do not.
    return bright * 200 <= pixels;  // at most 0.5 %
}

std::string named(const QString& path) { return "\"" + path.toStdString() + "\""; }

}  // namespace

QImage fitLessonPicture(const QImage& image)
{
    QImage fitted(lessonPictureWidth, lessonPictureHeight, QImage::Format_RGB32);
    fitted.fill(Qt::black);
    // A null image has no size to scale, so the plain black picture is the answer.
    if (image.isNull())
        return fitted;
    // A 1920x1080 image becomes 640x360 and is drawn 60 pixels down, leaving equal black bars
    // above and below.
    const QSize size = image.size().scaled(fitted.size(), Qt::KeepAspectRatio);
    QPainter painter(&fitted);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRect(QPoint((fitted.width() - size.width()) / 2, (fitted.height() - size.height()) / 2), size),
                      image);
    return fitted;
}

VideoInspection inspectLessonVideo(const QString& path)
{
    VideoInspection inspection;
    const QFileInfo info(path);
    if (!info.isFile() || !info.isReadable()) {
        inspection.refusal = "Cannot read the video " + named(path) + ": no such readable file";
        return inspection;
    }
    VideoFrameReader reader;
    const VideoFrameReader::Opened opened = reader.open(path);
    if (!opened.ok) {
        inspection.refusal = "The video " + named(path) + " does not open as a video";
        return inspection;
    }
    if (!opened.hasPicture) {
        inspection.refusal = "The video " + named(path) + " has no picture track";
        return inspection;
    }
    // Written as a negation so that a length that is not a number is refused too.
    if (!(opened.lengthSeconds > 0)) {
        inspection.refusal = "The video " + named(path) + " has no length";
        return inspection;
    }
    inspection.lengthSeconds = opened.lengthSeconds;
    const QSize size(lessonPictureWidth, lessonPictureHeight);
    // A tenth of the length, or the first later tenth that is not black.
    QImage first;
    // For a 50-second video this tries 5, 10 and so on up to 45 seconds. A position that yields no
    // frame is skipped rather than refused.
    for (int tenth = 1; tenth <= 9; ++tenth) {
        QImage frame = reader.frameAt(opened.lengthSeconds * tenth / 10.0, size);
        if (frame.isNull())
            continue;
        if (!isBlack(frame)) {
            inspection.picture = std::move(frame);
            return inspection;
        }
        // The earliest black frame is kept in case every later one is black or missing, so a dark
        // video still gets a picture.
        if (first.isNull())
            first = std::move(frame);
    }
    if (first.isNull()) {
        inspection.refusal = "The video " + named(path) + " shows no picture the engine can draw";
        return inspection;
    }
    inspection.picture = std::move(first);
    return inspection;
}

PictureRead readLessonPicture(const QString& path)
{
    QImageReader reader(path);
    // Applies the orientation stored in the image before fitting, so a photo taken sideways is
    // measured and drawn upright.
    reader.setAutoTransform(true);
    const QImage image = reader.read();
    if (image.isNull())
        return {"The picture " + named(path) + " cannot be read as an image: " + reader.errorString().toStdString(),
                {}};
    return {{}, fitLessonPicture(image)};
}

}  // namespace kelvo
