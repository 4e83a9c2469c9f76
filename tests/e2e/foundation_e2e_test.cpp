// The end-to-end driver itself: the installed kelvo starts on a demo root
// under Xvfb, its window is found by caption and has the fixed client size.
#include <gtest/gtest.h>

#include <QImage>

#include "e2e/e2e_session.h"
#include "demo_library.h"

namespace kelvo::e2e {
namespace {

using namespace std::chrono_literals;

TEST(E2eDriver, StartsTheInstalledProgramAndSeesItsWindow)
{
    E2eSession session(800, 600);
    ASSERT_TRUE(session.ready()) << "Xvfb did not start";
    ASSERT_TRUE(session.installExecutables());
    demo::DemoOptions options;
    options.videos = false;
    ASSERT_TRUE(demo::writeDemoLibrary(session.root().path(), options));

    const int pid = session.start("kelvo");
    ASSERT_GT(pid, 0);
    const auto window = session.findWindow("Tarvello Kestrova v1.08  ", 20s);
    ASSERT_TRUE(window) << "no window with the program's caption";
    const auto g = session.geometry(*window);
    ASSERT_TRUE(g);
    EXPECT_EQ(g->width, 793);
    EXPECT_EQ(g->height, 577);
    const auto sole = session.waitForSoleProgram(5s);
    ASSERT_TRUE(sole);
    EXPECT_EQ(sole->executable, "kelvo");

    const std::string shot = session.root().file("screen.png");
    ASSERT_TRUE(session.screenshot(shot));
    QImage image(QString::fromStdString(shot));
    EXPECT_EQ(image.size(), QSize(800, 600));
}

}  // namespace
}  // namespace kelvo::e2e
