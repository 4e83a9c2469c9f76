// The installed program on install trees with bad input, under Xvfb: it
// starts, the main menu's V opens the lesson window, every lesson can be
// chosen with the next button and played with the play button, and the
// program keeps running with its window there after each step. A lesson
// that can be played plays (the video area changes) next to broken ones.
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include <QImage>
#include <gtest/gtest.h>

#include "builds/build_profile.h"
#include "builds/layout_column.h"
#include "demo_library.h"
#include "e2e/e2e_session.h"
#include "library/lesson_record.h"
#include "support/broken_library.h"
#include "support/temp_install_root.h"

namespace kelvo::e2e {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using test::PictureKind;
using test::VideoKind;

const LayoutRow& lessonWindowControl(std::string_view name)
{
    for (const LayoutRow& row : kelvoProfile().layoutColumn->lessonWindow)
        if (row.name == name)
            return row;
    throw std::runtime_error("no control " + std::string(name));
}

std::string fixtureFolder() { return std::string(KELVO_BUILD_DIR) + "/e2e-fixtures"; }

std::string playableVideo()
{
    return test::madeOnce(fixtureFolder(), "lesson-300cs.mpg",
                          [](const std::string& path) { return demo::writeLessonVideo(path, "V-1", 3.0); });
}

std::string soundOnlyVideo()
{
    return test::madeOnce(fixtureFolder(), "sound-only-100cs.mpg",
                          [](const std::string& path) { return test::writeSoundOnlyVideo(path, 1.0); });
}

// The visible program windows (by caption) on the session's display.
std::vector<std::string> visibleWindows(const E2eSession& session)
{
    std::vector<std::string> ids;
    const auto found = session.runOnDisplay("xdotool", {"search", "--onlyvisible", "--name", "^Tarvello Kestrova"});
    if (!found)
        return ids;
    std::string rest = *found;
    for (std::size_t at = 0; (at = rest.find('\n')) != std::string::npos; rest.erase(0, at + 1))
        if (at > 0)
            ids.push_back(rest.substr(0, at));
    return ids;
}

class BadInputE2e {
public:
    BadInputE2e() : session(800, 600) {}

    // Starts kelvo on the tree, waits for the main menu and opens the lesson
    // window with the V key; false when a step does not happen in time.
    ::testing::AssertionResult openLessonWindow()
    {
        if (!session.ready() || !session.installExecutables())
            return ::testing::AssertionFailure() << "no Xvfb or no installed executables";
        if (session.start("kelvo") <= 0)
            return ::testing::AssertionFailure() << "kelvo did not start";
        const auto menu = session.findWindow("Tarvello Kestrova", 20s);
        if (!menu)
            return ::testing::AssertionFailure() << "the main menu did not show";
        session.key(*menu, "v");
        const bool opened = E2eSession::pollUntil(
            [&] {
                const auto windows = visibleWindows(session);
                if (windows.size() != 1 || windows.front() == *menu)
                    return false;
                window = windows.front();
                return true;
            },
            20s);
        if (!opened)
            return ::testing::AssertionFailure() << "the lesson window did not show";
        return ::testing::AssertionSuccess();
    }

    // kelvo alone runs and its lesson window is still shown.
    ::testing::AssertionResult stillRunning() const
    {
        const auto programs = session.running();
        if (programs.size() != 1 || programs.front().executable != "kelvo")
            return ::testing::AssertionFailure() << programs.size() << " programs run";
        const auto windows = visibleWindows(session);
        if (windows.size() != 1 || windows.front() != window)
            return ::testing::AssertionFailure() << "the lesson window is gone";
        return ::testing::AssertionSuccess();
    }

    bool click(std::string_view control, int offset = 0)
    {
        const LayoutRow& row = lessonWindowControl(control);
        return session.clickTwips(window, row.left + row.width / 2 + offset, row.top + row.height / 2 + offset);
    }

    // A part of the video area on the screen.
    QImage videoArea()
    {
        const LayoutRow& row = lessonWindowControl("MediaPlayer1");
        const std::string shot = session.root().file("shot.png");
        const auto g = session.geometry(window);
        if (!g || !session.screenshot(shot))
            return {};
        return QImage(QString::fromStdString(shot))
            .copy(g->x + twipsToPixels(row.left) + 40, g->y + twipsToPixels(row.top) + 40, 300, 300)
            .convertToFormat(QImage::Format_RGB32);
    }

    // The video area shows a changing picture for a while: a video plays.
    bool videoPlays()
    {
        QImage first;
        int changes = 0;
        E2eSession::pollUntil(
            [&] {
                const QImage now = videoArea();
                if (!first.isNull() && !now.isNull() && now != first)
                    ++changes;
                first = now;
                return changes >= 2;
            },
            6s);
        return changes >= 2;
    }

    E2eSession session;
    std::string window;
};

struct TreeLesson {
    std::string code;
    PictureKind picture;
    VideoKind video;
};

// A lesson of each kind of broken media, codes that cannot name a file, and
// a good lesson first and last.
const std::vector<TreeLesson> treeLessons = {
    {"A-1", PictureKind::Valid, VideoKind::Valid},
    {"B-1", PictureKind::Missing, VideoKind::Missing},
    {"B-2", PictureKind::ZeroBytes, VideoKind::ZeroBytes},
    {"B-3", PictureKind::Truncated, VideoKind::Truncated},
    {"B-4", PictureKind::NotAnImage, VideoKind::NotAVideo},
    {"B-5", PictureKind::Folder, VideoKind::Folder},
    {"B-6", PictureKind::Valid, VideoKind::SoundOnly},
    {"../x", PictureKind::Missing, VideoKind::Missing},
    {"C\t\"1,\r\n", PictureKind::Missing, VideoKind::Missing},
    {"*", PictureKind::Valid, VideoKind::Valid},
    {"I-9", PictureKind::Valid, VideoKind::Valid},
};

TEST(BadInputE2e, EveryLessonOfABrokenTreeCanBeChosenAndPlayed)
{
    BadInputE2e run;
    std::vector<test::RawLesson> raw;
    for (const TreeLesson& lesson : treeLessons)
        raw.push_back({lesson.code, "Lesson " + lesson.code});
    ASSERT_TRUE(run.session.ready());
    const std::string root = run.session.root().path();
    test::writeWholeFile(root + "wd/wd.ddt", test::databaseBytes(raw));
    for (const TreeLesson& lesson : treeLessons) {
        if (lesson.code.find_first_of("/\t\r\n") != std::string::npos)
            continue;
        test::writePicture(root + "av/" + lesson.code + ".jpg", lesson.picture, lesson.code);
        test::writeVideo(root + "av/" + lesson.code + ".mpg", lesson.video, playableVideo(), soundOnlyVideo());
    }
    ASSERT_TRUE(run.openLessonWindow());

    // Entry 0 is selected at start; play it, then next and play for each other.
    for (std::size_t entry = 0; entry < treeLessons.size(); ++entry) {
        SCOPED_TRACE("entry " + std::to_string(entry) + " " + treeLessons[entry].code);
        if (entry > 0)
            ASSERT_TRUE(run.click("Label6", int(entry % 2) * 60));
        ASSERT_TRUE(run.click("Label2", int(entry % 2) * 60));
        if (test::videoPlays(treeLessons[entry].video))
            EXPECT_TRUE(run.videoPlays()) << "a playable lesson does not play";
        else
            E2eSession::pollUntil([] { return false; }, 300ms);
        ASSERT_TRUE(run.stillRunning());
    }
    ASSERT_TRUE(run.click("stop"));
    EXPECT_TRUE(run.stillRunning());
}

struct StartCase {
    const char* name;
    std::string (*database)();
    bool goodLessonFirst;  // entry 0 is A-1, which plays
};

void PrintTo(const StartCase& c, std::ostream* out) { *out << c.name; }

// 10 MB of noise with blanks for startFlag, so that the main menu shows.
std::string tenMegabytesOfNoise()
{
    std::string bytes = test::noiseBytes(10 * 1024 * 1024, 3);
    bytes.replace(std::size_t(stateRecordNumber - 1) * LessonRecord::length + LessonRecord::startFlagOffset, 4, "    ");
    return bytes;
}

std::string truncatedDatabase()
{
    return test::databaseBytes({{"A-1", "Good lesson"}, {"B-1", "Second lesson"}}).substr(0, 101 * 2 + 40);
}

class BadDatabaseStart : public ::testing::TestWithParam<StartCase> {};

TEST_P(BadDatabaseStart, StartsOpensTheLessonsAndPlays)
{
    BadInputE2e run;
    ASSERT_TRUE(run.session.ready());
    const std::string root = run.session.root().path();
    test::writeWholeFile(root + "wd/wd.ddt", GetParam().database());
    test::writePicture(root + "av/A-1.jpg", PictureKind::Valid, "A-1");
    test::writeVideo(root + "av/A-1.mpg", VideoKind::Valid, playableVideo(), "");
    ASSERT_TRUE(run.openLessonWindow());
    ASSERT_TRUE(run.stillRunning());
    ASSERT_TRUE(run.click("Label2"));
    if (GetParam().goodLessonFirst)
        EXPECT_TRUE(run.videoPlays());
    for (int step = 0; step < 3; ++step) {
        ASSERT_TRUE(run.click("Label6", step % 2 * 60));
        ASSERT_TRUE(run.click("Label2", step % 2 * 60));
        ASSERT_TRUE(run.stillRunning()) << "step " << step;
    }
    ASSERT_TRUE(run.click("Label5"));
    ASSERT_TRUE(run.stillRunning());
}

INSTANTIATE_TEST_SUITE_P(Databases, BadDatabaseStart,
                         ::testing::Values(StartCase{"TenMegabytesOfNoise", tenMegabytesOfNoise, false},
                                           StartCase{"Truncated", truncatedDatabase, true},
                                           StartCase{"Empty", [] { return std::string(); }, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kelvo::e2e
