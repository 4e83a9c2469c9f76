// Slow motion of a lesson as cameras film it today (1080p H.264 in MP4, one
// key frame per 10 s) in the installed kelvo1 under Xvfb, filmed from the
// screen at 40 pictures a second: every frame of the stepped stretch
// appears, in order, each for about its 100 ms.
#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

#include <QImage>
#include <gtest/gtest.h>

#include "builds/layout_column.h"
#include "e2e/e2e_session.h"
#include "e2e/e2e_windows.h"
#include "support/frame_number.h"

namespace kelvo::e2e {
namespace {

using namespace std::chrono_literals;

const BuildProfile& profile() { return kelvo1Profile(); }
const LayoutRow& row(std::string_view name) { return rowNamed(profile().layoutColumn->lessonWindow, name); }

constexpr int filmRate = 40;
constexpr double filmSeconds = 3;
// The film is scaled down to this width: the counter cells stay clear and the
// film stays small.
constexpr int filmWidth = 352;

TEST(HdSlowMotionOnScreen, FilmedFromTheScreenShowsEveryFrameInTurn)
{
    E2eSession session(profile().screenSize.width, profile().screenSize.height);
    ASSERT_TRUE(session.ready()) << "Xvfb did not start";
    ASSERT_TRUE(session.installExecutables());
    const auto window = openHdLessonWindow(session, profile());
    ASSERT_TRUE(window) << "the lesson window did not show";
    const auto box = controlBox(session, *window, row("MediaPlayer1"));
    ASSERT_TRUE(box);
    const QSize frame(1920, 1080);
    const auto frameOnScreen = [&]() -> std::optional<int> {
        const QImage screen = screenImage(session);
        return screen.isNull() ? std::nullopt : test::frameNumberIn(screen.copy(*box), frame);
    };

    // Plays from the start; slow motion begins some 5 s after the key frame.
    ASSERT_TRUE(clickControl(session, *window, row("Label2")));
    std::optional<int> shown;
    ASSERT_TRUE(E2eSession::pollUntil(
        [&] {
            shown = frameOnScreen();
            return shown && *shown >= 115;
        },
        20s))
        << "the lesson did not play on to 4.6 s: last frame read " << shown.value_or(-1);
    ASSERT_TRUE(clickControl(session, *window, row("SlowMotion")));
    std::this_thread::sleep_for(300ms);

    const auto film = filmFrameNumbers(session, *box, frame, filmRate, filmSeconds, filmWidth);
    ASSERT_TRUE(film) << "ffmpeg could not film the screen";
    ASSERT_GE(film->size(), std::size_t(filmRate * filmSeconds * 0.9));

    // Runs of pictures showing the same frame.
    struct Run {
        int frame;
        int pictures;
    };
    std::vector<Run> runs;
    int unreadable = 0;
    for (const std::optional<int>& number : *film) {
        if (!number) {
            ++unreadable;
            continue;
        }
        if (!runs.empty() && runs.back().frame == *number)
            ++runs.back().pictures;
        else
            runs.push_back({*number, 1});
    }
    std::string seen;
    for (const Run& run : runs)
        seen += std::to_string(run.frame) + "x" + std::to_string(run.pictures) + " ";
    // Each frame seen and for how many pictures of the film, for the record.
    RecordProperty("film", seen);
    EXPECT_EQ(unreadable, 0) << seen;
    ASSERT_GE(runs.size(), 3u) << seen;
    // A frame every 100 ms: 30 in 3 s, give or take the first and the last.
    EXPECT_GE(int(runs.size()), 27) << seen;
    for (std::size_t i = 1; i < runs.size(); ++i)
        EXPECT_EQ(runs[i].frame, runs[i - 1].frame + 1) << "frame skipped or out of order: " << seen;
    // Each frame whole in the film holds for its 100 ms: 4 pictures, one more
    // or less where a step falls between two pictures or the film's own clock wavers.
    for (std::size_t i = 1; i + 1 < runs.size(); ++i) {
        EXPECT_GE(runs[i].pictures, 2) << seen;
        EXPECT_LE(runs[i].pictures, 6) << seen;
    }
}

}  // namespace
}  // namespace kelvo::e2e
