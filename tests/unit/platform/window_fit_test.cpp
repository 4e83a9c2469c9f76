// Fitting a window into the work area panels and docks leave: the factor
// for the work area, the frame and the desktop's own scaling; the work area
// of the monitor; and where the window then goes.
#include <optional>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "builds/build_profile.h"
#include "platform/window_scale.h"
#include "startup/display_screen.h"
#include "ui/window_place.h"

namespace kelvo {
namespace {

constexpr PixelSize kelvoWindow{793, 577};
constexpr PixelSize kelvo1Window{1019, 739};
constexpr PixelSize kelvo2Window{1268, 971};
// Openbox's frame as it answers for a fixed window; the classic one.
constexpr FrameMargins openbox{1, 1, 21, 5};

struct FitCase {
    const char* name;
    PixelSize workArea;
    FrameMargins frame;
    PixelSize window;
    double desktop;
    double factor;
};

void PrintTo(const FitCase& c, std::ostream* out) { *out << c.name; }

class FittingFactor : public ::testing::TestWithParam<FitCase> {};

TEST_P(FittingFactor, IsOneWhereTheWindowFitsElseTheLargestHundredthThatDoesDownToFourFifths)
{
    const FitCase& c = GetParam();
    const double factor = fittingFactor(c.workArea, c.frame, c.window, c.desktop);
    EXPECT_DOUBLE_EQ(factor, c.factor);
    // Whatever it is, a window it shrinks fits unless the floor stopped it.
    if (factor < 1 && factor > 0.8) {
        EXPECT_LE(c.window.height * c.desktop * factor + c.frame.top + c.frame.bottom, c.workArea.height);
        EXPECT_LE(c.window.width * c.desktop * factor + c.frame.left + c.frame.right, c.workArea.width);
        // A hundredth more would not fit.
        const double more = factor + 0.01;
        EXPECT_TRUE(c.window.height * c.desktop * more + c.frame.top + c.frame.bottom > c.workArea.height
                    || c.window.width * c.desktop * more + c.frame.left + c.frame.right > c.workArea.width);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FittingFactor,
    ::testing::Values(
        // 1366 x 768 with a 32-pixel dock on top: 736 rows left, 710 of them for the client area.
        FitCase{"kelvo1_laptop_top_dock", {1366, 736}, openbox, kelvo1Window, 1, 0.96},
        FitCase{"kelvo1_laptop_top_dock_classic_frame", {1366, 736}, classicWindowFrame, kelvo1Window, 1, 0.96},
        // 1024 x 768 with a 24-pixel panel at the bottom.
        FitCase{"kelvo1_1024_bottom_panel", {1024, 744}, openbox, kelvo1Window, 1, 0.97},
        // A panel on the left edge takes width: 1019 + 2 does not fit 1000.
        FitCase{"kelvo1_side_panel", {1000, 768}, openbox, kelvo1Window, 1, 0.97},
        // Room enough: as laid out.
        FitCase{"kelvo1_1920x1080_panel", {1920, 1048}, openbox, kelvo1Window, 1, 1},
        FitCase{"kelvo1_exactly_fits", {1021, 765}, openbox, kelvo1Window, 1, 1},
        FitCase{"kelvo1_one_row_short", {1021, 764}, openbox, kelvo1Window, 1, 0.99},
        FitCase{"kelvo_800x600_panel", {800, 570}, openbox, kelvoWindow, 1, 0.94},
        FitCase{"kelvo2_1280x1024_panel", {1280, 990}, openbox, kelvo2Window, 1, 0.99},
        // Too little room even at four fifths: four fifths.
        FitCase{"kelvo1_tiny_work_area", {800, 500}, openbox, kelvo1Window, 1, 0.8},
        // The desktop draws 1.25 times larger (Xft.dpi 120): the factor comes on top.
        FitCase{"kelvo_desktop_at_1_25", {1366, 736}, openbox, kelvoWindow, 1.25, 0.98},
        FitCase{"kelvo1_desktop_at_1_25_floor", {1366, 736}, openbox, kelvo1Window, 1.25, 0.8}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DesktopFactor, IsQtsFactorTimesTheLogicalResolutionOverNinetySixUnlessSetPerScreen)
{
    const struct {
        DesktopScaling desktop;
        std::optional<double> factor;
    } cases[] = {
        {{}, 1.0},
        {{"2", "", "", std::nullopt}, 2.0},
        {{"large", "", "", std::nullopt}, 1.0},
        {{"", "", "2", std::nullopt}, 1.0},  // GTK's factor is not Qt's
        {{"", "", "", 120.0}, 1.25},
        {{"", "", "", 72.0}, 1.0},
        {{"1.5", "", "", 192.0}, 3.0},
        {{"", "DP-1=2", "", std::nullopt}, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(desktopFactor(c.desktop), c.factor)
            << "QT_SCALE_FACTOR=" << c.desktop.qtScaleFactor << " dpi=" << c.desktop.logicalDpi.value_or(0);
}

TEST(WorkArea, IsThePartOfTheMonitorInsideTheWindowManagersWorkArea)
{
    const struct {
        PixelRect monitor;
        PixelRect workArea;
        std::optional<PixelSize> part;
    } cases[] = {
        {{0, 0, 1366, 768}, {0, 32, 1366, 736}, PixelSize{1366, 736}},
        {{0, 0, 1024, 768}, {0, 0, 1024, 768}, PixelSize{1024, 768}},
        // Two monitors side by side, one work area over both with a panel on the first.
        {{1920, 0, 1366, 768}, {0, 30, 3286, 1050}, PixelSize{1366, 738}},
        {{0, 0, 1920, 1080}, {0, 30, 3286, 1050}, PixelSize{1920, 1050}},
        {{0, 0, 800, 600}, {900, 0, 100, 100}, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(workAreaOfMonitor(c.monitor, c.workArea), c.part) << c.workArea.y;
}

TEST(WindowPlace, CentredOnTheScreenAsLaidOutUnlessPanelsLeaveTooLittleRoom)
{
    const QSize laidOut1(1018, 743);  // kelvo1's window in the layout
    const struct {
        const char* name;
        QRect screen;
        QRect workArea;
        QSize laidOut;
        QSize outer;
        QPoint place;
    } cases[] = {
        // No panel: as today, even where the frame is larger than the layout's.
        {"kelvo1_1024x768", {0, 0, 1024, 768}, {0, 0, 1024, 768}, laidOut1, {1021, 765}, {3, 12}},
        {"kelvo1_1366x768", {0, 0, 1366, 768}, {0, 0, 1366, 768}, laidOut1, {1021, 765}, {174, 12}},
        // A panel at the bottom that the centred window stays clear of.
        {"kelvo_1366x768_panel", {0, 0, 1366, 768}, {0, 0, 1366, 740}, {794, 588}, {795, 603}, {286, 90}},
        // A top dock: the fitted window (0.96, in Qt's units) centred in what it leaves.
        {"kelvo1_fitted_top_dock", {0, 0, 1423, 800}, {0, 33, 1423, 767}, laidOut1, {1021, 766}, {201, 33}},
        // Larger than the work area: its top-left corner stays inside.
        {"too_large", {0, 0, 1024, 768}, {0, 32, 1024, 736}, laidOut1, {1021, 765}, {1, 32}},
        // The screen's place on the desktop counts.
        {"second_monitor", {1920, 0, 1366, 768}, {1920, 32, 1366, 736}, laidOut1, {1021, 700}, {2092, 50}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(windowPlace(c.screen, c.workArea, c.laidOut, c.outer), c.place) << c.name;
}

}  // namespace
}  // namespace kelvo
