// The screen read from the X display before any window system starts, on
// screens of several sizes, and where it must not be read; and the logical
// resolution a desktop sets in the display's resources.
#include <QSize>

#include <gtest/gtest.h>

#include "e2e/e2e_session.h"
#include "startup/display_screen.h"

namespace kelvo::e2e {
namespace {

// Sets environment variables for one test and puts the old values back.
class ScopedEnvironment {
public:
    void set(const char* name, const QByteArray& value)
    {
        saved_.push_back({name, qgetenv(name), qEnvironmentVariableIsSet(name)});
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    }
    ~ScopedEnvironment()
    {
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
            if (it->wasSet)
                qputenv(it->name, it->value);
            else
                qunsetenv(it->name);
        }
    }

private:
    struct Saved {
        const char* name;
        QByteArray value;
        bool wasSet;
    };
    std::vector<Saved> saved_;
};

class DisplayScreen : public ::testing::TestWithParam<QSize> {};

TEST_P(DisplayScreen, TheOneMonitorOfAnXDisplayIsReadWithoutWindows)
{
    E2eSession session(GetParam().width(), GetParam().height());
    ASSERT_TRUE(session.ready()) << "Xvfb did not start";
    ScopedEnvironment environment;
    environment.set("DISPLAY", QByteArray::fromStdString(session.display()));
    environment.set("WAYLAND_DISPLAY", QByteArray());
    environment.set("QT_QPA_PLATFORM", QByteArray());
    EXPECT_EQ(soleMonitorPixelsBeforeWindows(), std::optional<PixelSize>(PixelSize{GetParam().width(), GetParam().height()}));

    // Where Qt would not draw on that display, the display says nothing.
    environment.set("QT_QPA_PLATFORM", "offscreen");
    EXPECT_EQ(soleMonitorPixelsBeforeWindows(), std::nullopt);
    environment.set("QT_QPA_PLATFORM", QByteArray());
    environment.set("WAYLAND_DISPLAY", "wayland-0");
    EXPECT_EQ(soleMonitorPixelsBeforeWindows(), std::nullopt);
    environment.set("WAYLAND_DISPLAY", QByteArray());
    environment.set("DISPLAY", QByteArray());
    EXPECT_EQ(soleMonitorPixelsBeforeWindows(), std::nullopt);
}

TEST(ScreenBeforeWindows, GivesTheMonitorAndTheLogicalResolutionTheDesktopSet)
{
    E2eSession session(3840, 2160);
    ASSERT_TRUE(session.ready()) << "Xvfb did not start";
    ScopedEnvironment environment;
    environment.set("DISPLAY", QByteArray::fromStdString(session.display()));
    environment.set("WAYLAND_DISPLAY", QByteArray());
    environment.set("QT_QPA_PLATFORM", QByteArray());
    ScreenBeforeWindows screen = screenBeforeWindows();
    EXPECT_EQ(screen.primaryMonitor, std::optional<PixelSize>(PixelSize{3840, 2160}));
    EXPECT_EQ(screen.logicalDpi, std::nullopt);

    ASSERT_TRUE(session.runOnDisplay("xprop", {"-root", "-f", "RESOURCE_MANAGER", "8s", "-set", "RESOURCE_MANAGER",
                                               "Xcursor.size:\t24\nXft.dpi:\t144\n"}));
    screen = screenBeforeWindows();
    EXPECT_EQ(screen.primaryMonitor, std::optional<PixelSize>(PixelSize{3840, 2160}));
    EXPECT_EQ(screen.logicalDpi, std::optional<double>(144));

    // Where Qt would not draw on that display, nothing is read from it.
    environment.set("WAYLAND_DISPLAY", "wayland-0");
    screen = screenBeforeWindows();
    EXPECT_EQ(screen.primaryMonitor, std::nullopt);
    EXPECT_EQ(screen.logicalDpi, std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(Screens, DisplayScreen,
                         ::testing::Values(QSize(800, 600), QSize(1280, 1024), QSize(3840, 2160)),
                         [](const auto& info) {
                             return std::to_string(info.param.width()) + "x" + std::to_string(info.param.height());
                         });

}  // namespace
}  // namespace kelvo::e2e
