// A window on a scaled screen: these tests run in a process where Qt scales
// every window by 2.5 (ctest sets QT_SCALE_FACTOR for them), as the program
// asks on a 3840 x 2160 screen. Pictures carry the ratio and are drawn at the
// screen's own pixels, so what the window shows of a face is the drawing at
// that size, not the window's size blown up.
#include <cmath>
#include <string>

#include <QGuiApplication>
#include <gtest/gtest.h>

#include "builds/layout_column.h"
#include "media/mpv_video_surface.h"
#include "support/sharp_drawing.h"
#include "widget/artwork/picture_checks.h"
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

    const LayoutRow* found = rowOf(kelvo1Profile().layoutColumn->lessonWindow, "Label8image");
    ASSERT_NE(found, nullptr);
    const LayoutRow& sort = *found;
    const QPoint at(qRound(twipsToPixels(sort.left) * scale), qRound(twipsToPixels(sort.top) * scale));
    const DrawnFace face = compareDrawnFace(sort.image, QSize(sort.imageWidth, sort.imageHeight), scale, shown, at);
    EXPECT_LT(face.fromDrawing, 1.0);
    EXPECT_GT(face.fromEnlarged, 4 * face.fromDrawing + 2)
        << "the face looks enlarged from its laid-out size; from the drawing " << face.fromDrawing
        << ", from the enlarged face " << face.fromEnlarged;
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
