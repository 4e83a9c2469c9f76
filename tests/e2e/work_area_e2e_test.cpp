// The installed program on screens whose desktop has a dock (a window that
// reserves the top rows with _NET_WM_STRUT_PARTIAL, under openbox): where
// kelvo1's window with its frame does not fit the work area the dock leaves
// (1366 x 768 and 1024 x 768 with 32 rows taken), it is drawn smaller by the
// factor that fits, centred in the work area, every button on the screen and
// answering clicks; on the screens the builds are laid out for, with no
// panel, the window is exactly as laid out.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include <QImage>
#include <QRect>

#include "builds/build_profile.h"
#include "builds/layout_column.h"
#include "demo_library.h"
#include "e2e/desktop_dock.h"
#include "e2e/e2e_session.h"
#include "e2e/e2e_windows.h"
#include "platform/window_scale.h"
#include "support/sharp_drawing.h"

namespace kelvo::e2e {
namespace {

using namespace std::chrono_literals;

struct WorkAreaCase {
    const char* name;
    int width, height;  // the screen
    int dock;           // rows the dock reserves at the top; 0: no dock
    const char* build;  // the build that ends up running
    const char* setting = nullptr;  // KELVO_SCALE; nullptr: unset
};

void PrintTo(const WorkAreaCase& c, std::ostream* out) { *out << c.name; }

class WorkArea : public ::testing::TestWithParam<WorkAreaCase> {};

// The lesson window's buttons: its hot spots inside the client area as laid out.
std::vector<const LayoutRow*> buttonsOf(const BuildProfile& profile)
{
    std::vector<const LayoutRow*> buttons;
    for (const LayoutRow& row : profile.layoutColumn->lessonWindow) {
        if (row.kind != ControlKind::Label || row.tooltip.empty() || row.hidden)
            continue;
        if (twipsToPixels(row.left + row.width) <= profile.clientSize.width
            && twipsToPixels(row.top + row.height) <= profile.clientSize.height)
            buttons.push_back(&row);
    }
    return buttons;
}

// The client area's place on the screen as X says it (xwininfo's absolute
// corner): under a window manager that frames windows, xdotool's position
// counts the frame twice.
std::optional<QRect> clientOnScreen(const E2eSession& session, const std::string& window)
{
    const auto info = session.runOnDisplay("xwininfo", {"-id", QString::fromStdString(window)});
    if (!info)
        return std::nullopt;
    std::map<QString, int> values;
    for (const QString& line : QString::fromStdString(*info).split('\n')) {
        const auto parts = line.split(':');
        if (parts.size() == 2)
            values[parts[0].trimmed()] = parts[1].trimmed().toInt();
    }
    if (!values.count("Absolute upper-left X") || !values.count("Width"))
        return std::nullopt;
    return QRect(values["Absolute upper-left X"], values["Absolute upper-left Y"], values["Width"], values["Height"]);
}

// A control's box on the screen, in a client area drawn `scale` times its laid-out size.
QRect boxOf(const QRect& client, const LayoutRow& row, double scale)
{
    const auto scaled = [scale](int twips) { return qRound(twipsToPixels(twips) * scale); };
    return QRect(client.x() + scaled(row.left), client.y() + scaled(row.top), scaled(row.width), scaled(row.height));
}

// Keeps a screenshot for a person to look at when KELVO_E2E_SHOTS names a folder.
void keepScreenshot(E2eSession& session, const std::string& name)
{
    const char* folder = std::getenv("KELVO_E2E_SHOTS");
    if (!folder || !*folder)
        return;
    std::filesystem::create_directories(folder);
    session.screenshot(std::string(folder) + "/" + name + ".png");
}

TEST_P(WorkArea, TheLessonWindowFitsWhatTheDesktopLeavesAndAnswersClicks)
{
    const WorkAreaCase& c = GetParam();
    E2eSession session(c.width, c.height, true);
    ASSERT_TRUE(session.ready()) << "Xvfb did not start";
    ASSERT_TRUE(session.installExecutables());
    std::optional<DesktopDock> dock;
    if (c.dock) {
        dock.emplace(session.display(), c.width, c.dock);
        ASSERT_TRUE(dock->shown());
    }
    std::optional<WorkAreaRect> area;
    int polls = 0;
    ASSERT_TRUE(E2eSession::pollUntil(
        [&] {
            area = publishedWorkArea(session.display());
            if (area && area->y == c.dock && area->height == c.height - c.dock)
                return true;
            if (dock && ++polls % 20 == 0)
                dock->mapAgain();
            return false;
        },
        30s))
        << "the window manager does not publish the work area the dock leaves: "
        << (area ? std::to_string(area->y) + " " + std::to_string(area->height) : "none");

    demo::DemoOptions options;
    // Out of code order, so a sort shows in the database.
    options.lessons = {{1, "D-1", "Fourth level", 1, ""}, {2, "B-1", "Second level", 1, ""},
                       {3, "A-1", "First level", 1, ""}, {4, "C-1", "Third level", 1, ""}};
    options.videos = false;
    options.startFlag = "1";  // straight into the lesson window
    ASSERT_TRUE(demo::writeDemoLibrary(session.root().path(), options));
    if (c.setting)
        session.setEnvironment("KELVO_SCALE", c.setting);
    ASSERT_GT(session.start("kelvo"), 0);

    const auto lesson = windowWithRole(session, "frmSpell", 30s);
    ASSERT_TRUE(lesson) << "the lesson window does not show";
    const auto sole = session.waitForSoleProgram(10s);
    ASSERT_TRUE(sole);
    EXPECT_EQ(sole->executable, c.build);
    const BuildProfile& profile = profileNamed(c.build);

    std::optional<FrameExtents> frame;
    ASSERT_TRUE(E2eSession::pollUntil([&] { return (frame = frameExtents(session.display(), *lesson)).has_value(); }, 5s));
    // The window settles where the window manager puts it.
    std::optional<QRect> placed;
    E2eSession::pollUntil(
        [&] {
            const auto before = clientOnScreen(session, *lesson);
            std::this_thread::sleep_for(100ms);
            placed = clientOnScreen(session, *lesson);
            return before && placed && *before == *placed;
        },
        5s);
    ASSERT_TRUE(placed);
    const QRect client = *placed;
    const QRect outer = client.adjusted(-frame->left, -frame->top, frame->right, frame->bottom);
    const QRect work(area->x, area->y, area->width, area->height);
    const double scale = c.setting ? std::stod(c.setting)
                         : c.dock  ? fittingFactor(PixelSize{area->width, area->height},
                                                   FrameMargins{frame->left, frame->right, frame->top, frame->bottom},
                                                   profile.clientSize, 1)
                                   : 1.0;
    std::printf("%s: work area %dx%d+%d+%d, frame %d/%d/%d/%d, window %dx%d at %d,%d, scale %.2f\n", c.name, area->width,
                area->height, area->x, area->y, frame->left, frame->right, frame->top, frame->bottom, client.width(),
                client.height(), client.x(), client.y(), scale);
    keepScreenshot(session, c.name);

    if (c.setting) {
        // Drawn at the factor set, smaller than laid out.
        EXPECT_NEAR(client.width(), profile.clientSize.width * scale, 1);
        EXPECT_NEAR(client.height(), profile.clientSize.height * scale, 1);
    } else if (c.dock) {
        // Drawn smaller by the factor that fits, frame and all, centred in the work area.
        EXPECT_LT(scale, 1);
        EXPECT_NEAR(client.width(), profile.clientSize.width * scale, 1);
        EXPECT_NEAR(client.height(), profile.clientSize.height * scale, 1);
        EXPECT_TRUE(work.contains(outer)) << "the window reaches past the work area";
        EXPECT_NEAR(outer.center().x(), work.center().x(), 2);
        EXPECT_NEAR(outer.center().y(), work.center().y(), 2);
    } else {
        // As laid out, where it always was: the layout's window centred on the screen.
        EXPECT_EQ(client.width(), profile.clientSize.width);
        EXPECT_EQ(client.height(), profile.clientSize.height);
        EXPECT_EQ(outer.x(), (c.width - twipsToPixels(profile.windowSize.width)) / 2);
        EXPECT_EQ(outer.y(), (c.height - twipsToPixels(profile.windowSize.height)) / 2);
    }

    // A window drawn smaller has every button on the screen inside the work
    // area. (As laid out, kelvo1's window on a 1024 x 768 screen ends its
    // client area 3 rows past the bottom under openbox's 20-row caption, as
    // it always has: the layout counts a 19-row one.)
    const std::vector<const LayoutRow*> buttons = buttonsOf(profile);
    ASSERT_GT(buttons.size(), 10u);
    for (const LayoutRow* button : buttons)
        if (scale < 1)
            EXPECT_TRUE(work.contains(boxOf(client, *button, scale))) << button->name << " lies outside the work area";

    // The sort button's face is drawn at the window's size.
    const auto& table = profile.layoutColumn->lessonWindow;
    const LayoutRow& face = rowNamed(table, "Label8image");
    const QRect faceBox = boxOf(client, face, scale);
    test::DrawnFace drawn{};
    E2eSession::pollUntil(
        [&] {
            const QImage screen = screenImage(session);
            if (screen.isNull())
                return false;
            // The window kit draws a smaller window's faces at their smaller size.
            drawn = test::compareDrawnFace(
                face.image, QSize(qRound(face.imageWidth * scale), qRound(face.imageHeight * scale)), 1, screen,
                faceBox.topLeft(), 1);
            return drawn.fromDrawing < 3;
        },
        5s);
    EXPECT_LT(drawn.fromDrawing, 3) << "the sort button's face is not drawn at the window's scale";

    // A click at the sort button's place sorts the lessons by code.
    const QPoint sort = boxOf(client, rowNamed(table, "Label8"), scale).center();
    ASSERT_TRUE(session.runOnDisplay(
        "xdotool", {"mousemove", "--sync", QString::number(sort.x()), QString::number(sort.y()), "click", "1"}));
    EXPECT_TRUE(E2eSession::pollUntil([&] { return slotCode(session, 1) == "A-1"; }, 5s)) << slotCode(session, 1);
    EXPECT_EQ(slotCode(session, 4), "D-1");
}

INSTANTIATE_TEST_SUITE_P(
    Screens, WorkArea,
    ::testing::Values(WorkAreaCase{"Laptop1366x768TopDock", 1366, 768, 32, "kelvo1"},
                      WorkAreaCase{"Screen1024x768TopDock", 1024, 768, 32, "kelvo1"},
                      WorkAreaCase{"Screen1024x768NoPanel", 1024, 768, 0, "kelvo1"},
                      WorkAreaCase{"Screen1280x1024NoPanel", 1280, 1024, 0, "kelvo2"},
                      // Qt's scaling below 1, asked for: smaller, sharp, and clicked where it shows.
                      WorkAreaCase{"Setting0_9On1366x768", 1366, 768, 0, "kelvo1", "0.9"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kelvo::e2e
