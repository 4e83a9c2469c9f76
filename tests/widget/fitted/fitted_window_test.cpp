// A window drawn smaller than laid out, as where panels leave too little
// room: the window kit places, sizes and letters every control at the
// factor, the faces are drawings at the smaller size, and clicks reach the
// controls at their smaller places.
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "builds/layout_column.h"
#include "platform/layout_scale.h"
#include "support/sharp_drawing.h"
#include "widget/artwork/picture_checks.h"
#include "ui/window_controls.h"
#include "widget/lesson_window/lesson_window_fixture.h"

namespace kelvo::test {
namespace {

constexpr double factor = 0.9;

// The layout scale outlives a window, so SetUp sets it before the test body makes its harness, and
// TearDown puts it back to 1 for the tests that run after. The harness is local to the body and is
// gone by then, so no window sees the scale change.
class FittedWindow : public ::testing::Test {
protected:
    void SetUp() override { setLayoutScale(factor); }
    void TearDown() override { setLayoutScale(1); }
};

// Slots 1 to 4 hold D-1, B-1, A-1, C-1. Sorted by code, both the first and the last slot get
// another lesson, so a look at those two tells whether the sort ran.
demo::DemoOptions outOfOrder()
{
    demo::DemoOptions library;
    library.lessons = {{1, "D-1", "Fourth level", 1, ""}, {2, "B-1", "Second level", 1, ""},
                       {3, "A-1", "First level", 1, ""}, {4, "C-1", "Third level", 1, ""}};
    library.videos = false;
    library.listPos = 0;
    return library;
}

TEST_F(FittedWindow, EveryControlLiesAtItsPlaceTimesTheFactor)
{
    for (const BuildProfile* build : {&kelvoProfile(), &kelvo1Profile(), &kelvo2Profile()}) {
        const BuildProfile& profile = *build;
        SCOPED_TRACE(std::string(profile.name));
        LessonWindowHarness harness(std::string(profile.name), outOfOrder());
        harness.show();
        frmSpell& w = harness.window();
        EXPECT_EQ(w.size(), QSize(int(std::lround(profile.clientSize.width * factor)),
                                  int(std::lround(profile.clientSize.height * factor))));
        int placed = 0;
        for (const LayoutRow& row : w.controls().table()) {
            if (row.kind == ControlKind::Timer || row.kind == ControlKind::VideoSurface)
                continue;
            const QWidget* control = w.controls().widget(row.name);
            ASSERT_NE(control, nullptr) << row.name;
            const QRect box = control->geometry();
            // Rounding to a whole pixel shifts a place by half a pixel at most. A size is allowed
            // a full pixel, enough for two edges rounded apart: 10.4 to 20.6 becomes 10 to 21,
            // which is 11 wide instead of 10.2.
            EXPECT_NEAR(box.left(), twipsToPixels(row.left) * factor, 0.5) << row.name;
            EXPECT_NEAR(box.top(), twipsToPixels(row.top) * factor, 0.5) << row.name;
            EXPECT_NEAR(box.width(), twipsToPixels(row.width) * factor, 1) << row.name;
            EXPECT_NEAR(box.height(), twipsToPixels(row.height) * factor, 1) << row.name;
            if (row.font)
                EXPECT_EQ(control->font().pixelSize(), controlFont(*row.font).pixelSize()) << row.name;
            ++placed;
        }
        // Without this count, a table that is empty or wholly skipped would pass with nothing
        // checked.
        EXPECT_GT(placed, 30);
    }
}

TEST_F(FittedWindow, TheFacesAreTheirDrawingsAtTheSmallerSizeAndTheWholeButtonRowShows)
{
    LessonWindowHarness harness("kelvo1", outOfOrder());
    harness.show();
    const QImage shown = harness.window().grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(shown.size(), QSize(917, 665));
    int faces = 0;
    // The client area test stays in unscaled pixels on both sides; a scaled row against the full
    // clientSize would let in rows lying below the window.
    for (const LayoutRow& row : kelvo1Profile().layoutColumn->lessonWindow) {
        // The button row's faces: pictures shown at load, inside the client area as laid out.
        if (row.kind != ControlKind::Picture || row.image.empty() || row.hidden || row.imageWidth == 0
            || twipsToPixels(row.top + row.height) > kelvo1Profile().clientSize.height
            || !harness.window().controls().widget(row.name)->isVisible() || row.top < 10000)
            continue;
        SCOPED_TRACE(std::string(row.name));
        // Both the place and the size are scaled here, since the grabbed picture is already the
        // small window.
        const QPoint at(layoutPixels(row.left), layoutPixels(row.top));
        const DrawnFace face = compareDrawnFace(
            row.image, QSize(scaledPixels(row.imageWidth), scaledPixels(row.imageHeight)), 1, shown, at, 1);
        EXPECT_LT(face.fromDrawing, 3.0);
        ++faces;
    }
    EXPECT_GT(faces, 8) << "the button row's faces were not found";
}

TEST_F(FittedWindow, AClickAtTheSortButtonsSmallerPlaceSorts)
{
    LessonWindowHarness harness("kelvo1", outOfOrder());
    harness.show();
    const LayoutRow& sort = *rowOf(kelvo1Profile().layoutColumn->lessonWindow, "Label8");
    // The middle is worked out in twips and then scaled, so a rounded edge cannot put the click
    // beside the button.
    harness.clickPixels(QPoint(layoutPixels(sort.left + sort.width / 2), layoutPixels(sort.top + sort.height / 2)));
    // Read from the database, so the new order must be stored and not just listed: slot 1 held D-1
    // and slot 4 held C-1.
    EXPECT_EQ(slotCode(harness.databaseBytes(), 1), "A-1");
    EXPECT_EQ(slotCode(harness.databaseBytes(), 4), "D-1");
}

}  // namespace
}  // namespace kelvo::test
