// The factor the windows are drawn larger by: chosen from the screen, the
// build's window and the desktop's own scaling, or set by KELVO_SCALE; and
// how the desktop's scaling and the setting are read.
#include <optional>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "builds/build_profile.h"
#include "startup/display_screen.h"
#include "platform/window_scale.h"

namespace kelvo {
namespace {

constexpr PixelSize kelvoWindow{793, 577};
constexpr PixelSize kelvo1Window{1019, 739};
constexpr PixelSize kelvo2Window{1268, 971};

struct ScaleCase {
    const char* name;
    std::optional<PixelSize> screen;
    PixelSize window;
    ScaleSetting setting;
    bool desktopScales;
    double factor;
};

void PrintTo(const ScaleCase& c, std::ostream* out) { *out << c.name; }

class WindowScaleChoice : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(WindowScaleChoice, GivesTheFactorForScreenWindowSettingAndDesktop)
{
    const ScaleCase& c = GetParam();
    EXPECT_DOUBLE_EQ(windowScaleFor(c.screen, c.window, c.setting, c.desktopScales), c.factor);
}

constexpr ScaleSetting automatic{};

INSTANTIATE_TEST_SUITE_P(
    Cases, WindowScaleChoice,
    ::testing::Values(
        // The builds on the screens they are laid out for: never scaled.
        ScaleCase{"kelvo_on_800x600", PixelSize{800, 600}, kelvoWindow, automatic, false, 1},
        ScaleCase{"kelvo1_on_1024x768", PixelSize{1024, 768}, kelvo1Window, automatic, false, 1},
        ScaleCase{"kelvo2_on_1280x1024", PixelSize{1280, 1024}, kelvo2Window, automatic, false, 1},
        // Big screens: the largest factor within 90 % of the screen both ways.
        ScaleCase{"kelvo1_on_3840x2160", PixelSize{3840, 2160}, kelvo1Window, automatic, false, 2.5},
        ScaleCase{"kelvo1_on_2560x1440", PixelSize{2560, 1440}, kelvo1Window, automatic, false, 1.75},
        ScaleCase{"kelvo1_on_1600x1200", PixelSize{1600, 1200}, kelvo1Window, automatic, false, 1.25},
        ScaleCase{"kelvo1_on_5120x2880", PixelSize{5120, 2880}, kelvo1Window, automatic, false, 3},
        ScaleCase{"kelvo1_on_7680x4320_stops_at_3", PixelSize{7680, 4320}, kelvo1Window, automatic, false, 3},
        ScaleCase{"kelvo1_on_2048x1536", PixelSize{2048, 1536}, kelvo1Window, automatic, false, 1.75},
        // kelvo1 at 2 is 2038 x 1478: within 90 % of 2265 x 1643, not of a screen one pixel narrower.
        ScaleCase{"kelvo1_at_2_just_fits", PixelSize{2265, 1643}, kelvo1Window, automatic, false, 2},
        ScaleCase{"kelvo1_at_2_one_pixel_short", PixelSize{2264, 1643}, kelvo1Window, automatic, false, 1.75},
        // Less than one and a half times the window in either direction: as laid out.
        ScaleCase{"kelvo1_on_1920x1080_too_low", PixelSize{1920, 1080}, kelvo1Window, automatic, false, 1},
        ScaleCase{"kelvo1_on_1527x1200_too_narrow", PixelSize{1527, 1200}, kelvo1Window, automatic, false, 1},
        ScaleCase{"kelvo1_just_over_one_and_a_half", PixelSize{1529, 1109}, kelvo1Window, automatic, false, 1.25},
        ScaleCase{"kelvo_on_3840x2160", PixelSize{3840, 2160}, kelvoWindow, automatic, false, 3},
        // The desktop already scales, or the screen is not known: as laid out.
        ScaleCase{"desktop_scales", PixelSize{3840, 2160}, kelvo1Window, automatic, true, 1},
        ScaleCase{"screen_unknown", std::nullopt, kelvo1Window, automatic, false, 1},
        // A number is used as it stands, whatever the screen and the desktop.
        ScaleCase{"setting_1_on_3840x2160", PixelSize{3840, 2160}, kelvo1Window, ScaleSetting{1.0}, false, 1},
        ScaleCase{"setting_2_on_1024x768", PixelSize{1024, 768}, kelvo1Window, ScaleSetting{2.0}, false, 2},
        ScaleCase{"setting_1_5_with_desktop_scaling", PixelSize{3840, 2160}, kelvo1Window, ScaleSetting{1.5}, true, 1.5},
        ScaleCase{"setting_2_screen_unknown", std::nullopt, kelvo1Window, ScaleSetting{2.0}, false, 2},
        ScaleCase{"setting_0_9_on_1024x768", PixelSize{1024, 768}, kelvo1Window, ScaleSetting{0.9}, false, 0.9}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ScaleSetting, ReadsAutoOrANumberFromFourFifthsToFourAndTakesAnythingElseAsAuto)
{
    const struct {
        const char* text;
        std::optional<double> factor;
    } cases[] = {
        {"", std::nullopt},     {"auto", std::nullopt}, {"AUTO", std::nullopt}, {"1", 1.0},
        {"1.0", 1.0},           {"2", 2.0},             {" 2.5 ", 2.5},         {"1.75", 1.75},
        {"4", 4.0},             {"4.01", std::nullopt}, {"0.5", std::nullopt},  {"0", std::nullopt},
        {"0.8", 0.8},           {"0.9", 0.9},           {"0.79", std::nullopt},
        {"-2", std::nullopt},   {"2,5", std::nullopt},  {"2x", std::nullopt},   {"big", std::nullopt},
        {"nan", std::nullopt},  {"inf", std::nullopt},  {"1e400", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(readScaleSetting(c.text).factor, c.factor) << '"' << c.text << '"';
}

TEST(DesktopScaling, IsSeenInQtsAndGtksVariablesAndTheLogicalResolution)
{
    const struct {
        DesktopScaling desktop;
        bool scales;
    } cases[] = {
        {{}, false},
        {{"2", "", "", std::nullopt}, true},
        {{"1.5", "", "", std::nullopt}, true},
        {{"1", "", "", std::nullopt}, false},
        {{"1.0", "", "", std::nullopt}, false},
        // Qt ignores a factor it cannot read.
        {{"large", "", "", std::nullopt}, false},
        {{"", "DP-1=2;HDMI-1=1", "", std::nullopt}, true},
        {{"", "1.5", "", std::nullopt}, true},
        {{"", "", "2", std::nullopt}, true},
        {{"", "", "1", std::nullopt}, false},
        {{"", "", "", 96.0}, false},
        {{"", "", "", 120.0}, true},
        {{"", "", "", 192.0}, true},
        {{"", "", "", 72.0}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(desktopScales(c.desktop), c.scales)
            << "QT_SCALE_FACTOR=" << c.desktop.qtScaleFactor << " QT_SCREEN_SCALE_FACTORS=" << c.desktop.qtScreenScaleFactors
            << " GDK_SCALE=" << c.desktop.gdkScale << " dpi=" << c.desktop.logicalDpi.value_or(0);
}

TEST(DesktopScaling, TheLogicalResolutionIsReadFromTheXResources)
{
    const struct {
        const char* resources;
        std::optional<double> dpi;
    } cases[] = {
        {"Xft.dpi:\t192\n", 192.0},
        {"Xcursor.size:\t24\nXft.antialias:\t1\nXft.dpi:\t144\nXft.hinting:\t1\n", 144.0},
        {"Xft.dpi: 120", 120.0},
        {"Xft.dpi:\t96.5\n", 96.5},
        {"Xft.antialias:\t1\n", std::nullopt},
        {"", std::nullopt},
        {"Xft.dpi:\tlarge\n", std::nullopt},
        {"Xft.dpi:\t0\n", std::nullopt},
        {"MyXft.dpi:\t192\n", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(logicalDpiInResources(c.resources), c.dpi) << c.resources;
}

}  // namespace
}  // namespace kelvo
