// The screen read from the X display before any window system starts, on
// screens of several sizes, and where it must not be read.
#include <gtest/gtest.h>

#include "e2e/e2e_session.h"
#include "startup/sole_monitor.h"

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

// The monitor's size as the start-up reads it, or "none".
std::string readMonitor()
{
    const std::optional<PixelSize> monitor = soleMonitorPixels();
    return monitor ? std::to_string(monitor->width) + "x" + std::to_string(monitor->height) : "none";
}

class SoleMonitor : public ::testing::TestWithParam<QSize> {};

TEST_P(SoleMonitor, TheOneMonitorOfAnXDisplayIsReadWithoutWindows)
{
    E2eSession session(GetParam().width(), GetParam().height());
    ASSERT_TRUE(session.ready()) << "Xvfb did not start";
    ScopedEnvironment environment;
    environment.set("DISPLAY", QByteArray::fromStdString(session.display()));
    environment.set("WAYLAND_DISPLAY", QByteArray());
    environment.set("QT_QPA_PLATFORM", QByteArray());
    EXPECT_EQ(readMonitor(), std::to_string(GetParam().width()) + "x" + std::to_string(GetParam().height()));

    // Where Qt would not draw on that display, the display says nothing.
    environment.set("QT_QPA_PLATFORM", "offscreen");
    EXPECT_EQ(readMonitor(), "none");
    environment.set("QT_QPA_PLATFORM", QByteArray());
    environment.set("WAYLAND_DISPLAY", "wayland-0");
    EXPECT_EQ(readMonitor(), "none");
    environment.set("WAYLAND_DISPLAY", QByteArray());
    environment.set("DISPLAY", QByteArray());
    EXPECT_EQ(readMonitor(), "none");
}

INSTANTIATE_TEST_SUITE_P(Screens, SoleMonitor,
                         ::testing::Values(QSize(800, 600), QSize(1280, 1024), QSize(3840, 2160)),
                         [](const auto& info) {
                             return std::to_string(info.param.width()) + "x" + std::to_string(info.param.height());
                         });

}  // namespace
}  // namespace kelvo::e2e
