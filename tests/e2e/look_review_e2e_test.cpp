// Screenshots of every window of every installed build in each of its
// states, kept in the build tree (look-review/<build>-<state>.png) for a
// person to look at. Each state is first checked to be on the screen, so a
// picture never shows a window that has not reached its state yet.
#include <chrono>
#include <filesystem>
#include <thread>

#include <QFontMetrics>
#include <gtest/gtest.h>

#include "builds/layout_column.h"
#include "demo_library.h"
#include "e2e/e2e_session.h"
#include "e2e/e2e_windows.h"
#include "library/lesson_record.h"
#include "platform/fonts.h"
#include "support/frame_number.h"
#include "support/temp_install_root.h"

namespace kelvo::e2e {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

const fs::path artifacts = fs::path(KELVO_BUILD_DIR) / "look-review";

// The standard demo library, made once and copied into each session's root.
bool copyDemoLibrary(const std::string& root)
{
    const fs::path cached = artifacts / "demo-library";
    std::error_code error;
    if (!fs::exists(cached / "wd" / "wd.ddt")) {
        const fs::path partial = artifacts / "demo-library.partial";
        fs::remove_all(partial, error);
        fs::create_directories(partial, error);
        if (!demo::writeDemoLibrary(partial.string() + "/", demo::DemoOptions{}))
            return false;
        fs::remove_all(cached, error);
        fs::rename(partial, cached, error);
        if (error)
            return false;
    }
    fs::copy(cached, root, fs::copy_options::recursive | fs::copy_options::overwrite_existing, error);
    return !error;
}

void PrintTo(const BuildProfile* profile, std::ostream* out) { *out << profile->name; }

class LookReview : public ::testing::TestWithParam<const BuildProfile*> {
protected:
    const BuildProfile& profile() const { return *GetParam(); }
    const LayoutRow& lessonRow(std::string_view name) const { return rowNamed(profile().layoutColumn->lessonWindow, name); }

    // Xvfb at the build's own screen (or another size), the executables and the demo library.
    void open(PixelSize screen)
    {
        session = std::make_unique<E2eSession>(screen.width, screen.height);
        ASSERT_TRUE(session->ready()) << "Xvfb did not start";
        ASSERT_TRUE(session->installExecutables());
        ASSERT_TRUE(copyDemoLibrary(session->root().path()));
    }
    void open() { open(profile().screenSize); }

    std::optional<std::string> startTo(const std::string& role)
    {
        if (session->start(std::string(profile().ownExecutable)) <= 0)
            return std::nullopt;
        return windowWithRole(*session, role, 30s);
    }

    // The screen now, kept as an artifact; the windows get a moment to finish painting.
    void keep(const std::string& state, std::chrono::milliseconds settle = 400ms)
    {
        std::this_thread::sleep_for(settle);
        fs::create_directories(artifacts);
        const fs::path path = artifacts / (std::string(profile().name) + "-" + state + ".png");
        EXPECT_TRUE(session->screenshot(path.string())) << path;
    }

    // A notice of the window shows: most of its box in its own back colour.
    bool shows(const std::string& window, const LayoutRow& row, QRgb colour)
    {
        return E2eSession::pollUntil([&] { return shareOfColour(*session, window, row, colour) > 0.3; }, 10s);
    }

    bool clickLessonEntry(const std::string& window, int row)
    {
        installFontSubstitutions();
        const LayoutRow& list = lessonRow("List1");
        const int entryHeight = QFontMetrics(layoutFont(list.font->face, list.font->points, list.font->bold)).height();
        return session->clickTwips(window, list.left + 300, list.top + 15 * (2 + row * entryHeight + entryHeight / 2));
    }

    std::unique_ptr<E2eSession> session;
};

TEST_P(LookReview, MainMenuAndLessonWindow)
{
    open();
    const auto menu = startTo("frmMain");
    ASSERT_TRUE(menu) << "no main menu";
    keep("main-menu");

    ASSERT_TRUE(clickControl(*session, *menu, rowNamed(profile().layoutColumn->mainMenu, "lblSpell")));
    const auto window = windowWithRole(*session, "frmSpell", 20s);
    ASSERT_TRUE(window) << "no lesson window";
    keep("lesson-idle");

    // Playing the longest lesson in view (G-2, seven seconds), then the
    // full-screen offer over the button row while it still plays.
    ASSERT_TRUE(clickLessonEntry(*window, 7));
    std::this_thread::sleep_for(300ms);
    ASSERT_TRUE(clickControl(*session, *window, lessonRow("Label2")));
    ASSERT_TRUE(E2eSession::pollUntil(
        [&] {
            const auto box = controlBox(*session, *window, lessonRow("MediaPlayer1"));
            const QImage screen = screenImage(*session);
            const auto frame = box && !screen.isNull() ? test::frameNumberIn(screen.copy(*box)) : std::nullopt;
            return frame && *frame >= 15;
        },
        15s))
        << "no video playing";
    keep("lesson-playing", 0ms);
    ASSERT_TRUE(clickControl(*session, *window, lessonRow("FullScreenLabel")));
    ASSERT_TRUE(E2eSession::pollUntil(
        [&] {
            const auto box = controlBox(*session, *window, lessonRow("FullScreenImage"));
            const QImage screen = screenImage(*session);
            if (!box || screen.isNull())
                return false;
            const QRgb colour = averageColour(screen, *box);
            return qRed(colour) > 150 && qGreen(colour) > 130 && qBlue(colour) < 120;  // yellow
        },
        10s))
        << "no full-screen offer";
    keep("lesson-offer");
    ASSERT_TRUE(clickControl(*session, *window, lessonRow("stop")));

    // The deletion prompt, answered NO.
    ASSERT_TRUE(clickControl(*session, *window, lessonRow("Label7")));
    ASSERT_TRUE(shows(*window, lessonRow("Wordel"), *lessonRow("Wordel").backColor)) << "no deletion prompt";
    keep("lesson-prompt");
    ASSERT_TRUE(clickControl(*session, *window, lessonRow("Wordelno")));

    // The refusal for the welcome lesson (second entry).
    ASSERT_TRUE(clickLessonEntry(*window, 1));
    std::this_thread::sleep_for(300ms);
    ASSERT_TRUE(clickControl(*session, *window, lessonRow("Label7")));
    ASSERT_TRUE(shows(*window, lessonRow("WordNo"), *lessonRow("WordNo").backColor)) << "no refusal";
    keep("lesson-refusal");
    ASSERT_TRUE(clickControl(*session, *window, lessonRow("WordNo")));

    // The notes editor holding the welcome lesson's notes.
    ASSERT_TRUE(clickControl(*session, *window, lessonRow("Helptext")));
    ASSERT_TRUE(shows(*window, lessonRow("Text3"), 0xFFFFFF)) << "no notes editor";
    keep("lesson-notes");
}

TEST_P(LookReview, MainMenuWithTheScreenNotice)
{
    // A screen no build is laid out for and too narrow to hand over: the build stays, with its notice.
    open(PixelSize{1024, profile().screenSize.height == 600 ? 600 : 1024});
    const auto menu = startTo("frmMain");
    ASSERT_TRUE(menu) << "no main menu";
    ASSERT_TRUE(shows(*menu, rowNamed(profile().layoutColumn->mainMenu, "wrongres"), 0xF0F0F0)) << "no notice";
    keep("main-menu-notice");
}

TEST_P(LookReview, LessonWindowWithAFullDatabase)
{
    open();
    // Every slot holds a lesson: the first twelve keep the demo's codes and pictures.
    std::vector<demo::DemoLesson> lessons = demo::standardLessons();
    std::vector<bool> taken(lessonSlotCount + 1, false);
    for (const auto& lesson : lessons)
        taken[lesson.slot] = true;
    for (int slot = 1; slot <= lessonSlotCount; ++slot)
        if (!taken[slot])
            lessons.push_back({slot, "J-" + std::to_string(slot), "Practice round " + std::to_string(slot), 1, ""});
    demo::DemoOptions options;
    options.lessons = lessons;
    options.videos = false;
    options.pictures = false;
    options.startFlag = "1";
    const std::string pictures = session->root().file("av");
    ASSERT_TRUE(demo::writeDemoLibrary(session->root().path(), options));
    ASSERT_TRUE(copyDemoLibrary(session->root().path() + "cached/"));
    std::error_code error;
    fs::copy(session->root().file("cached/av"), pictures, fs::copy_options::overwrite_existing, error);
    ASSERT_FALSE(error) << error.message();

    const auto window = startTo("frmSpell");
    ASSERT_TRUE(window) << "no lesson window";
    ASSERT_TRUE(shows(*window, lessonRow("datafull"), *lessonRow("datafull").backColor)) << "no full-database notice";
    keep("lesson-datafull");
}

TEST_P(LookReview, HelpPageWithTheInternetNotice)
{
    open();
    qputenv("KELVO_BROWSER", QByteArray::fromStdString(session->root().file("no-such-browser")));
    const auto menu = startTo("frmMain");
    qunsetenv("KELVO_BROWSER");
    ASSERT_TRUE(menu) << "no main menu";
    (void)session->key(*menu, std::string(1, char(std::tolower(profile().helpKey))));  // the menu closes on the key
    const auto help = windowWithRole(*session, "frmHelp", 10s);
    ASSERT_TRUE(help) << "no help page";
    keep("help-page");
    const auto& table = profile().layoutColumn->helpPage;
    ASSERT_TRUE(clickControl(*session, *help, rowNamed(table, "freeDown")));
    ASSERT_TRUE(shows(*help, rowNamed(table, "nointernet"), 0xFF0000)) << "no internet notice";
    keep("help-page-nointernet");
}

INSTANTIATE_TEST_SUITE_P(Builds, LookReview, ::testing::Values(&kelvoProfile(), &kelvo1Profile(), &kelvo2Profile()),
                         [](const auto& info) { return std::string(info.param->name); });

}  // namespace
}  // namespace kelvo::e2e
