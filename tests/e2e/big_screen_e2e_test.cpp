// The installed program on a 3840 x 2160 screen: kelvo hands over to kelvo1
// as on any screen wider than 1024, and kelvo1 draws its windows 2.5 times
// larger (KELVO_SCALE unset), its faces drawn sharp at the screen's pixels
// and its buttons answering clicks at their scaled places; with KELVO_SCALE=1
// the window is as laid out.
#include <cmath>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include <QImage>

#include "builds/build_profile.h"
#include "builds/layout_column.h"
#include "demo_library.h"
#include "e2e/e2e_session.h"
#include "e2e/e2e_windows.h"
#include "platform/fonts.h"
#include "support/sharp_drawing.h"

namespace kelvo::e2e {
namespace {

using namespace std::chrono_literals;

struct BigScreenCase {
    const char* name;
    const char* setting;  // KELVO_SCALE; nullptr: unset
    int desktopDpi;       // Xft.dpi the desktop sets in the X resources; 0: none
    double scale;         // the windows' size against their layout
};

void PrintTo(const BigScreenCase& c, std::ostream* out) { *out << c.name; }

class BigScreen : public ::testing::TestWithParam<BigScreenCase> {};

TEST_P(BigScreen, KelvoEndsInKelvo1DrawnAtTheScaleSharpAndClickedAtTheScaledPlaces)
{
    const BigScreenCase& c = GetParam();
    E2eSession session(3840, 2160);
    ASSERT_TRUE(session.ready()) << "Xvfb did not start";
    ASSERT_TRUE(session.installExecutables());
    demo::DemoOptions options;
    // Out of code order, so a sort shows in the database.
    options.lessons = {{1, "D-1", "Fourth level", 1, ""}, {2, "B-1", "Second level", 1, ""},
                       {3, "A-1", "First level", 1, ""}, {4, "C-1", "Third level", 1, ""}};
    options.videos = false;
    options.startFlag = "1";  // straight into the lesson window
    ASSERT_TRUE(demo::writeDemoLibrary(session.root().path(), options));
    if (c.setting)
        session.setEnvironment("KELVO_SCALE", c.setting);
    if (c.desktopDpi)
        ASSERT_TRUE(session.runOnDisplay("xprop", {"-root", "-f", "RESOURCE_MANAGER", "8s", "-set", "RESOURCE_MANAGER",
                                                   QStringLiteral("Xft.dpi:\t%1\n").arg(c.desktopDpi)}));
    ASSERT_GT(session.start("kelvo"), 0);

    const auto lesson = windowWithRole(session, "frmSpell", 30s);
    ASSERT_TRUE(lesson) << "the lesson window does not show";
    const auto sole = session.waitForSoleProgram(10s);
    ASSERT_TRUE(sole);
    EXPECT_EQ(sole->executable, "kelvo1");

    const BuildProfile& profile = kelvo1Profile();
    const auto g = session.geometry(*lesson);
    ASSERT_TRUE(g);
    EXPECT_NEAR(g->width, profile.clientSize.width * c.scale, 1);
    EXPECT_NEAR(g->height, profile.clientSize.height * c.scale, 1);

    // The sort button's face on the screen is its drawing at the screen's
    // pixels, not the laid-out face enlarged.
    const auto& table = profile.layoutColumn->lessonWindow;
    const LayoutRow& face = rowNamed(table, "Label8image");
    const auto box = controlBox(session, *lesson, face, c.scale);
    ASSERT_TRUE(box);
    // The window may show before it has drawn: screenshots until the face is there.
    test::DrawnFace drawn{};
    E2eSession::pollUntil(
        [&] {
            const QImage screen = screenImage(session);
            if (screen.isNull())
                return false;
            drawn = test::compareDrawnFace(face.image, QSize(face.imageWidth, face.imageHeight), c.scale, screen,
                                           box->topLeft(), 1);
            return drawn.fromDrawing < 1.5;
        },
        5s);
    EXPECT_LT(drawn.fromDrawing, 1.5) << "the face differs from its drawing";
    if (c.scale != 1)
        EXPECT_GT(drawn.fromEnlarged, 4 * drawn.fromDrawing + 2)
            << "the face looks enlarged; from the drawing " << drawn.fromDrawing << ", enlarged " << drawn.fromEnlarged;

    // The list's heading is text drawn at the screen's pixels, not enlarged.
    const LayoutRow& heading = rowNamed(table, "Label11");
    const auto headingBox = controlBox(session, *lesson, heading, c.scale);
    ASSERT_TRUE(headingBox);
    const int border = int(std::ceil(c.scale)) + 1;
    const test::DrawnText text = test::compareDrawnText(
        QString::fromLatin1(heading.caption.data(), qsizetype(heading.caption.size())),
        layoutFont(heading.font->face, heading.font->points, heading.font->bold),
        QSize(twipsToPixels(heading.width), twipsToPixels(heading.height)), c.scale, *heading.backColor,
        *heading.textColor, screenImage(session), headingBox->adjusted(border, border, -border, -border));
    if (c.scale != 1)
        EXPECT_GT(text.shown, (text.drawn + text.enlarged) / 2)
            << "the heading's text looks enlarged: solid ink share " << text.shown << ", drawn " << text.drawn
            << ", enlarged " << text.enlarged;
    else
        EXPECT_NEAR(text.shown, text.drawn, 0.05);

    // A click at the sort button's place sorts the lessons by code.
    ASSERT_TRUE(clickControl(session, *lesson, rowNamed(table, "Label8"), c.scale));
    EXPECT_TRUE(E2eSession::pollUntil([&] { return slotCode(session, 1) == "A-1"; }, 5s)) << slotCode(session, 1);
    EXPECT_EQ(slotCode(session, 4), "D-1");
}

INSTANTIATE_TEST_SUITE_P(Settings, BigScreen,
                         ::testing::Values(BigScreenCase{"Automatic", nullptr, 0, 2.5}, BigScreenCase{"Off", "1", 0, 1},
                                           // Qt scales by the desktop's 192 dpi itself; the program adds nothing.
                                           BigScreenCase{"DesktopScales", nullptr, 192, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kelvo::e2e
