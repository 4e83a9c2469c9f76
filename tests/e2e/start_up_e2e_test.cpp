// The installed executables on real screens: which build ends up running for
// each screen size and whether its notice shows, startFlag opening the lesson
// window directly, Quit, the help page's return by restart, and the help
// page's links with a recording stand-in browser and with a missing one.
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QImage>

#include "builds/build_profile.h"
#include "builds/layout_column.h"
#include "demo_library.h"
#include "e2e/e2e_session.h"
#include "e2e/e2e_windows.h"

namespace kelvo::e2e {
namespace {

using namespace std::chrono_literals;

// Types a key that closes the window it is typed into (quit, or the help key
// that closes the main menu). The window goes on the key press, so xdotool's
// key release finds no window and xdotool reports an error: what counts is
// what the key did, which the caller checks.
void typeClosingKey(E2eSession& session, const std::string& window, const std::string& key)
{
    (void)session.key(window, key);
}

class Session : public E2eSession {
public:
    Session(int width, int height, const std::string& startFlag = "", bool windowManager = false)
        : E2eSession(width, height, windowManager)
    {
        if (!ready() || !installExecutables())
            return;
        demo::DemoOptions options;
        options.videos = false;
        options.startFlag = startFlag;
        installed_ = static_cast<bool>(demo::writeDemoLibrary(root().path(), options));
    }
    bool installed() const { return installed_; }

private:
    bool installed_ = false;
};

struct ScreenCase {
    const char* started;
    int width, height;
    const char* running;
    bool notice;
    double scale;  // the windows are drawn this many times larger than laid out
};

void PrintTo(const ScreenCase& c, std::ostream* out) { *out << c.started << " on " << c.width << "x" << c.height; }

class HandOverOnScreen : public ::testing::TestWithParam<ScreenCase> {};

TEST_P(HandOverOnScreen, EndsWithTheBuildForTheScreenRunning)
{
    const ScreenCase c = GetParam();
    Session session(c.width, c.height);
    ASSERT_TRUE(session.installed());
    ASSERT_GT(session.start(c.started), 0);

    const auto sole = session.waitForSoleProgram(30s);
    ASSERT_TRUE(sole) << "no single program with a window";
    EXPECT_EQ(sole->executable, c.running);
    const auto menu = windowWithRole(session, "frmMain", 10s);
    ASSERT_TRUE(menu) << "the main menu does not show";
    const BuildProfile& profile = profileNamed(sole->executable);
    const auto g = session.geometry(*menu);
    ASSERT_TRUE(g);
    if (c.scale == 1) {
        EXPECT_EQ(g->width, profile.clientSize.width);
        EXPECT_EQ(g->height, profile.clientSize.height);
    } else {
        // A scaled size in device pixels may round either way.
        EXPECT_NEAR(g->width, profile.clientSize.width * c.scale, 1);
        EXPECT_NEAR(g->height, profile.clientSize.height * c.scale, 1);
    }

    // The notice is an opaque box of the system's control colour over the
    // menu; the window may show before it has drawn it.
    const LayoutRow& wrongres = rowNamed(profile.layoutColumn->mainMenu, "wrongres");
    double notice = -1;
    const auto noticeShows = [&] { return (notice = shareOfColour(session, *menu, wrongres, 0xF0F0F0, c.scale)) > 0.5; };
    if (c.notice)
        EXPECT_TRUE(E2eSession::pollUntil(noticeShows, 5s)) << notice;
    else
        EXPECT_FALSE(noticeShows()) << notice;
}

std::vector<ScreenCase> screenCases()
{
    struct Screen {
        int width, height;
        const char* running;  // nullptr: every build stays with its notice
        double scale = 1;
    };
    // 1600 x 1200 is more than one and a half times kelvo1's window both ways.
    const Screen screens[] = {{800, 600, "kelvo"},          {1024, 768, "kelvo1"}, {1280, 1024, "kelvo2"},
                              {1152, 864, "kelvo1"},        {1600, 1200, "kelvo1", 1.25},
                              {1280, 800, "kelvo1"},        {640, 480, nullptr},   {1024, 600, nullptr}};
    std::vector<ScreenCase> cases;
    for (const Screen& s : screens)
        for (const char* build : {"kelvo", "kelvo1", "kelvo2"})
            cases.push_back({build, s.width, s.height, s.running ? s.running : build, s.running == nullptr, s.scale});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Screens, HandOverOnScreen, ::testing::ValuesIn(screenCases()), [](const auto& info) {
    return std::string(info.param.started) + "_on_" + std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
});

void PrintTo(const BuildProfile* p, std::ostream* out) { *out << p->name; }

class StartFlagOne : public ::testing::TestWithParam<const BuildProfile*> {};

TEST_P(StartFlagOne, OpensTheLessonWindowWithoutTheMainMenu)
{
    const BuildProfile& profile = *GetParam();
    Session session(profile.screenSize.width, profile.screenSize.height, "1   ");
    ASSERT_TRUE(session.installed());
    ASSERT_GT(session.start(std::string(profile.name)), 0);
    const auto lesson = windowWithRole(session, "frmSpell", 30s);
    ASSERT_TRUE(lesson) << "the lesson window does not show";
    const auto sole = session.waitForSoleProgram(10s);
    ASSERT_TRUE(sole);
    EXPECT_EQ(sole->executable, profile.name);
    EXPECT_FALSE(windowWithRole(session, "frmMain", 0ms));
}

INSTANTIATE_TEST_SUITE_P(Builds, StartFlagOne, ::testing::Values(&kelvoProfile(), &kelvo1Profile(), &kelvo2Profile()),
                         [](const auto& info) { return std::string(info.param->name); });

TEST(QuitOnScreen, TheQuitHotSpotEndsTheProgram)
{
    Session session(800, 600);
    ASSERT_TRUE(session.installed());
    ASSERT_GT(session.start("kelvo"), 0);
    const auto menu = windowWithRole(session, "frmMain", 30s);
    ASSERT_TRUE(menu);
    ASSERT_TRUE(clickControl(session, *menu, rowNamed(kelvoProfile().layoutColumn->mainMenu, "lblQuit")));
    EXPECT_TRUE(session.waitUntilNoneRunning(10s));
}

TEST(QuitOnScreen, TheQKeyEndsTheProgram)
{
    Session session(1024, 768);
    ASSERT_TRUE(session.installed());
    ASSERT_GT(session.start("kelvo1"), 0);
    const auto menu = windowWithRole(session, "frmMain", 30s);
    ASSERT_TRUE(menu);
    typeClosingKey(session, *menu, "q");
    EXPECT_TRUE(session.waitUntilNoneRunning(10s));
}

TEST(QuitOnScreen, AClickOnTheNoticeEndsTheProgram)
{
    Session session(640, 480);
    ASSERT_TRUE(session.installed());
    ASSERT_GT(session.start("kelvo"), 0);
    const auto menu = windowWithRole(session, "frmMain", 30s);
    ASSERT_TRUE(menu);
    // The View Lessons hot spot lies under the notice: the click reaches the notice.
    ASSERT_TRUE(clickControl(session, *menu, rowNamed(kelvoProfile().layoutColumn->mainMenu, "lblSpell")));
    EXPECT_TRUE(session.waitUntilNoneRunning(10s));
}

// Closing a window by its close box, as the window manager asks on Alt+F4,
// with the window reached as the user reaches it.
struct CloseBoxCase {
    const char* name;
    const char* keyToReach;  // typed into the main menu first; "" closes the main menu itself
    const char* role;
};

void PrintTo(const CloseBoxCase& c, std::ostream* out) { *out << c.name; }

class CloseBox : public ::testing::TestWithParam<CloseBoxCase> {};

TEST_P(CloseBox, EndsTheProgram)
{
    const CloseBoxCase c = GetParam();
    Session session(800, 600, "", true);
    ASSERT_TRUE(session.installed());
    ASSERT_GT(session.start("kelvo"), 0);
    const auto menu = windowWithRole(session, "frmMain", 30s);
    ASSERT_TRUE(menu);
    if (*c.keyToReach)
        typeClosingKey(session, *menu, c.keyToReach);
    const auto window = windowWithRole(session, c.role, 10s);
    ASSERT_TRUE(window) << c.role << " does not show";
    // Real key strokes to the focused window: the window manager takes Alt+F4.
    ASSERT_TRUE(session.runOnDisplay("xdotool", {"windowactivate", "--sync", QString::fromStdString(*window)}));
    ASSERT_TRUE(session.runOnDisplay("xdotool", {"key", "--clearmodifiers", "alt+F4"}));
    EXPECT_TRUE(session.waitUntilNoneRunning(10s));
}

INSTANTIATE_TEST_SUITE_P(Windows, CloseBox,
                         ::testing::Values(CloseBoxCase{"MainMenu", "", "frmMain"}, CloseBoxCase{"LessonWindow", "v", "frmSpell"},
                                           CloseBoxCase{"HelpPage", "h", "frmHelp"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RestartOnScreen, TheHelpPagesReturnButtonStartsTheBuildAnew)
{
    Session session(1024, 768);
    ASSERT_TRUE(session.installed());
    const int first = session.start("kelvo1");
    ASSERT_GT(first, 0);
    const auto menu = windowWithRole(session, "frmMain", 30s);
    ASSERT_TRUE(menu);
    typeClosingKey(session, *menu, "g");
    const auto help = windowWithRole(session, "frmHelp", 10s);
    ASSERT_TRUE(help) << "the help page does not show";
    ASSERT_TRUE(clickControl(session, *help, rowNamed(kelvo1Profile().layoutColumn->helpPage, "Label1")));

    // A new kelvo1 process shows the main menu; the first one has ended.
    std::optional<RunningProgram> sole;
    ASSERT_TRUE(E2eSession::pollUntil(
        [&] {
            const auto programs = session.running();
            if (programs.size() != 1 || programs.front().pid == first)
                return false;
            sole = programs.front();
            return true;
        },
        20s));
    EXPECT_EQ(sole->executable, "kelvo1");
    EXPECT_TRUE(windowWithRole(session, "frmMain", 20s));
}

TEST(HelpLinksOnScreen, ALinkStartsTheBrowserWithThePageAddress)
{
    Session session(800, 600);
    ASSERT_TRUE(session.installed());
    const std::string browser = session.root().file("browser");
    const std::string record = session.root().file("browser-arguments.txt");
    test::writeWholeFile(browser, "#!/bin/sh\nprintf '%s\\n' \"$@\" > " + record + ".tmp && mv " + record + ".tmp " + record + "\n");
    std::filesystem::permissions(browser, std::filesystem::perms::owner_all);
    qputenv("KELVO_BROWSER", QByteArray::fromStdString(browser));
    qputenv("KELVO_SITE_HOST", "www.site.example");
    const int pid = session.start("kelvo");
    qunsetenv("KELVO_BROWSER");
    qunsetenv("KELVO_SITE_HOST");
    ASSERT_GT(pid, 0);

    const auto menu = windowWithRole(session, "frmMain", 30s);
    ASSERT_TRUE(menu);
    typeClosingKey(session, *menu, "h");
    const auto help = windowWithRole(session, "frmHelp", 10s);
    ASSERT_TRUE(help);
    ASSERT_TRUE(clickControl(session, *help, rowNamed(kelvoProfile().layoutColumn->helpPage, "Membership")));
    ASSERT_TRUE(E2eSession::pollUntil([&] { return test::fileExists(record); }, 10s));
    EXPECT_EQ(test::readWholeFile(record), "http://www.site.example/index.htm\n");
    EXPECT_LT(shareOfColour(session, *help, rowNamed(kelvoProfile().layoutColumn->helpPage, "nointernet"), 0xFF0000), 0.05);
}

TEST(HelpLinksOnScreen, AMissingBrowserShowsTheNoticeUntilItIsClicked)
{
    Session session(1024, 768);
    ASSERT_TRUE(session.installed());
    qputenv("KELVO_BROWSER", QByteArray::fromStdString(session.root().file("no-such-browser")));
    const int pid = session.start("kelvo1");
    qunsetenv("KELVO_BROWSER");
    ASSERT_GT(pid, 0);

    const auto menu = windowWithRole(session, "frmMain", 30s);
    ASSERT_TRUE(menu);
    typeClosingKey(session, *menu, "g");
    const auto help = windowWithRole(session, "frmHelp", 10s);
    ASSERT_TRUE(help);
    const auto& table = kelvo1Profile().layoutColumn->helpPage;
    ASSERT_TRUE(clickControl(session, *help, rowNamed(table, "freeDown")));
    const LayoutRow& notice = rowNamed(table, "nointernet");
    EXPECT_TRUE(E2eSession::pollUntil([&] { return shareOfColour(session, *help, notice, 0xFF0000) > 0.3; }, 10s));
    ASSERT_TRUE(clickControl(session, *help, notice));
    EXPECT_TRUE(E2eSession::pollUntil([&] { return shareOfColour(session, *help, notice, 0xFF0000) < 0.05; }, 10s));
    // The program still runs with the help page open.
    EXPECT_EQ(session.running().size(), 1u);
}

}  // namespace
}  // namespace kelvo::e2e
