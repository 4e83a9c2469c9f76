// A window on a scaled screen: these tests run in a process where Qt scales
// every window by 2.5 (ctest sets QT_SCALE_FACTOR for them), as the program
// asks on a 3840 x 2160 screen. Pictures carry the ratio and are drawn at the
// screen's own pixels, so what the window shows of a face is the drawing at
// that size, not the window's size blown up.
#include <cmath>
#include <cstdlib>
#include <string>

#include <QGuiApplication>
#include <gtest/gtest.h>

#include "builds/layout_column.h"
#include "media/mpv_video_surface.h"
#include "platform/artwork.h"
#include "ui/window_controls.h"
#include "ui/window_picture.h"
#include "widget/lesson_window/lesson_window_fixture.h"

namespace kelvo::test {
namespace {

constexpr qreal scale = 2.5;

class ScaledWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_DOUBLE_EQ(qApp->devicePixelRatio(), scale) << "run with QT_SCALE_FACTOR=2.5, as ctest does";
    }
};

// Mean difference per channel between the opaque pixels of a picture and the
// same pixels of a screen image with the picture's top left corner at a place.
double meanDifference(const QImage& picture, const QImage& screen, QPoint at)
{
    double sum = 0;
    long count = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb p = picture.pixel(x, y);
            if (qAlpha(p) != 255 || !screen.rect().contains(at.x() + x, at.y() + y))
                continue;
            const QRgb s = screen.pixel(at.x() + x, at.y() + y);
            sum += std::abs(qRed(p) - qRed(s)) + std::abs(qGreen(p) - qGreen(s)) + std::abs(qBlue(p) - qBlue(s));
            ++count;
        }
    return count ? sum / (3.0 * double(count)) : 1e9;
}

TEST_F(ScaledWindow, EveryFaceOfTheLessonWindowHasTheRatioAndTheDeviceSize)
{
    LessonWindowHarness harness("kelvo1", demo::DemoOptions{});
    int faces = 0;
    for (const LayoutRow& row : kelvo1Profile().layoutColumn->lessonWindow) {
        if (row.kind != ControlKind::Picture || row.image.empty())
            continue;
        SCOPED_TRACE(std::string(row.name));
        const QPixmap& pixmap = harness.window().controls().picture(row.name)->pixmap();
        const QSize laidOut = row.imageWidth > 0 ? QSize(row.imageWidth, row.imageHeight)
                                                 : QSize(twipsToPixels(row.width), twipsToPixels(row.height));
        EXPECT_DOUBLE_EQ(pixmap.devicePixelRatio(), scale);
        EXPECT_EQ(pixmap.size(), QSize(int(std::ceil(laidOut.width() * scale)), int(std::ceil(laidOut.height() * scale))));
        ++faces;
    }
    EXPECT_GT(faces, 20) << "the lesson window's faces were not found";
}

TEST_F(ScaledWindow, TheWindowShowsAFaceAsItsDrawingAtDevicePixels)
{
    LessonWindowHarness harness("kelvo1", demo::DemoOptions{});
    harness.show();
    const QImage shown = harness.window().grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(shown.size(), QSize(qRound(1019 * scale), qRound(739 * scale)));

    const LayoutRow& sort = *[] {
        for (const LayoutRow& row : kelvo1Profile().layoutColumn->lessonWindow)
            if (row.name == "Label8image")
                return &row;
        return static_cast<const LayoutRow*>(nullptr);
    }();
    const QPoint at(qRound(twipsToPixels(sort.left) * scale), qRound(twipsToPixels(sort.top) * scale));
    const QSize face(sort.imageWidth, sort.imageHeight);
    const QImage sharp = artwork(sort.image, face, scale).toImage().convertToFormat(QImage::Format_ARGB32);
    // What a window drawn at its laid-out size and enlarged as a bitmap would show.
    const QImage enlarged = artwork(sort.image, face)
                                .toImage()
                                .scaled(sharp.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                                .convertToFormat(QImage::Format_ARGB32);
    const double fromDrawing = meanDifference(sharp, shown, at);
    const double fromEnlarged = meanDifference(enlarged, shown, at);
    EXPECT_LT(fromDrawing, 1.0);
    EXPECT_GT(fromEnlarged, 4 * fromDrawing + 2) << "the face looks enlarged from its laid-out size; from the drawing "
                                                 << fromDrawing << ", from the enlarged face " << fromEnlarged;
}

TEST_F(ScaledWindow, TheVideoIsRenderedAtDevicePixels)
{
    MpvVideoSurface surface;
    surface.resize(twipsToPixels(kelvo1Profile().videoSize.width), twipsToPixels(kelvo1Profile().videoSize.height));
    const MpvVideoSurface::Target target = surface.target();
    EXPECT_EQ(target.width, qRound(surface.width() * scale));
    EXPECT_EQ(target.height, qRound(surface.height() * scale));
    EXPECT_NE(target.pixels, nullptr);
}

}  // namespace
}  // namespace kelvo::test
