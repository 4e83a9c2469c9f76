// The lesson window's keys and practice tools in the installed kelvo1 under
// Xvfb, on a lesson as cameras film it today (1080p H.264, a key frame every
// 10 s), read back from the screen by the frame counter every frame carries:
// Space plays and pauses, "," and "." step exactly one frame, "?" shows the
// key sheet, M mirrors the same frame, "[" slows playback to half speed, L
// loops a section and ends the loop; the lesson's practice file keeps them.
// In full screen the same keys work and Esc returns to the window, and the
// practice badge shows over the full-screen picture, never mirrored with it.
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <thread>
#include <vector>

#include <QImage>
#include <gtest/gtest.h>

#include "builds/layout_column.h"
#include "e2e/e2e_session.h"
#include "e2e/e2e_windows.h"
#include "support/frame_number.h"
#include "support/temp_install_root.h"

namespace kelvo::e2e {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

const BuildProfile& profile() { return kelvo1Profile(); }

QImage small(const QImage& picture)
{
    return picture.scaled(176, 99, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).convertToFormat(QImage::Format_RGB32);
}

// Mean difference of two pictures of one size, per channel, 0 to 255.
double difference(const QImage& a, const QImage& b)
{
    double sum = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q));
        }
    }
    return sum / (3.0 * a.width() * a.height());
}

// The box of the pixels in which two pictures of one size differ clearly.
QRect changedBox(const QImage& a, const QImage& b)
{
    QRect box;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            if (std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q)) > 60)
                box |= QRect(x, y, 1, 1);
        }
    }
    return box;
}

using FrameRead = std::function<std::optional<int>()>;

// Waits until `read` gives frame `least` or a later one.
testing::AssertionResult playsOnTo(const FrameRead& read, int least)
{
    std::optional<int> shown;
    if (E2eSession::pollUntil(
            [&] {
                shown = read();
                return shown && *shown >= least;
            },
            20s))
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "the lesson did not play: last frame read " << shown.value_or(-1);
}

// Waits until two reads 150 ms apart give the same frame: the frame it stands on.
std::optional<int> standingFrame(const FrameRead& read)
{
    std::optional<int> standing;
    E2eSession::pollUntil(
        [&] {
            const auto first = read();
            std::this_thread::sleep_for(150ms);
            const auto second = read();
            standing = first && first == second ? second : std::nullopt;
            return standing.has_value();
        },
        5s);
    return standing;
}

TEST(PracticeKeysOnScreen, PlayStepMirrorSlowAndLoopTheHdLesson)
{
    E2eSession session(profile().screenSize.width, profile().screenSize.height);
    ASSERT_TRUE(session.ready()) << "Xvfb did not start";
    ASSERT_TRUE(session.installExecutables());
    const auto window = openHdLessonWindow(session, profile());
    ASSERT_TRUE(window) << "the lesson window did not show";
    const auto box = controlBox(session, *window, rowNamed(profile().layoutColumn->lessonWindow, "MediaPlayer1"));
    ASSERT_TRUE(box);

    const QSize frame(1920, 1080);
    QImage shot;
    // The frame shown, read as it is and flipped left to right.
    const auto frameShown = [&](bool flipped = false) -> std::optional<int> {
        shot = screenImage(session);
        if (shot.isNull())
            return std::nullopt;
        const QImage video = shot.copy(*box);
        return test::frameNumberIn(flipped ? video.mirrored(true, false) : video, frame);
    };
    const auto key = [&](const char* name) { ASSERT_TRUE(session.key(*window, name)) << name; };
    const auto waitForFrame = [&](int wanted, bool flipped = false) {
        std::optional<int> shown;
        return E2eSession::pollUntil(
                   [&] {
                       shown = frameShown(flipped);
                       return shown == wanted;
                   },
                   5s)
            ? testing::AssertionSuccess()
            : testing::AssertionFailure() << "wanted frame " << wanted << ", saw " << shown.value_or(-1);
    };
    const auto practiceFile = [&] { return test::readWholeFile(session.root().file("av/D-4.practice")); };

    // Space with no video loaded plays the lesson once; again, it pauses.
    key("space");
    ASSERT_TRUE(playsOnTo([&] { return frameShown(); }, 30));
    key("space");
    const auto still = standingFrame([&] { return frameShown(); });
    ASSERT_TRUE(still) << "Space did not pause";
    const int paused = *still;

    // "." and "," step exactly one frame, on a file whose last key frame is far behind.
    key("period");
    ASSERT_TRUE(waitForFrame(paused + 1));
    key("period");
    ASSERT_TRUE(waitForFrame(paused + 2));
    key("comma");
    ASSERT_TRUE(waitForFrame(paused + 1));
    const int f = paused + 1;

    // "?" lays the key sheet over the video; the next key only closes it.
    const QRect middle(box->center() - QPoint(60, 40), QSize(120, 80));
    const QRgb before = averageColour(screenImage(session), middle);
    key("question");
    ASSERT_TRUE(E2eSession::pollUntil(
        [&] { return colourDistance(averageColour(screenImage(session), middle), before) > 60; }, 5s))
        << "no key sheet over the video";
    key("m");
    ASSERT_TRUE(E2eSession::pollUntil(
        [&] { return colourDistance(averageColour(screenImage(session), middle), before) < 15; }, 5s))
        << "the key sheet stayed";
    EXPECT_TRUE(waitForFrame(f)) << "the key that closed the sheet did more";

    // M: the same frame, mirrored: the picture is the one shown before, flipped.
    const QImage plain = small(screenImage(session).copy(*box));
    const QImage flipped = plain.mirrored(true, false);
    ASSERT_GT(difference(plain, flipped), 5) << "a picture that reads the same flipped shows no mirror";
    key("m");
    ASSERT_TRUE(waitForFrame(f, true));
    const double mirroredOff = difference(small(shot.copy(*box)), flipped);
    RecordProperty("mirrored_against_flipped", std::to_string(mirroredOff));
    RecordProperty("plain_against_flipped", std::to_string(difference(plain, flipped)));
    EXPECT_LT(mirroredOff, 3);
    EXPECT_NE(practiceFile().find("mirror yes\n"), std::string::npos) << practiceFile();
    key("m");
    ASSERT_TRUE(waitForFrame(f));

    // Five steps down: half speed.
    for (int step = 0; step < 5; ++step)
        key("bracketleft");
    EXPECT_NE(practiceFile().find("speed 0.5\n"), std::string::npos) << practiceFile();

    // L at f, four frames on, L again: the loop runs from f to f + 4.
    key("l");
    for (int step = 1; step <= 4; ++step)
        key("period");
    ASSERT_TRUE(waitForFrame(f + 4));
    key("l");
    ASSERT_TRUE(waitForFrame(f)) << "the loop did not start at A";
    key("space");
    const auto film = filmFrameNumbers(session, *box, frame, 20, 2.5, 352);
    ASSERT_TRUE(film) << "ffmpeg could not film the screen";
    std::vector<int> seen;
    for (const std::optional<int>& number : *film) {
        if (number)
            seen.push_back(*number);
    }
    ASSERT_GE(seen.size(), 25u);
    int wraps = 0;
    std::string frames;
    for (std::size_t i = 0; i < seen.size(); ++i) {
        frames += std::to_string(seen[i]) + " ";
        if (i > 0 && seen[i] < seen[i - 1])
            ++wraps;
    }
    for (const int number : seen) {
        EXPECT_GE(number, f) << frames;
        EXPECT_LE(number, f + 4) << frames;
    }
    // Five frames at 12.5 a second: a turn takes 0.4 s.
    EXPECT_GE(wraps, 3) << frames;
    EXPECT_NE(practiceFile().find("\nloop "), std::string::npos) << practiceFile();

    // L: the loop ends and playback goes on, at half speed: 12.5 frames a second.
    key("l");
    std::optional<int> shown;
    ASSERT_TRUE(E2eSession::pollUntil(
        [&] {
            shown = frameShown();
            return shown && *shown > f + 6;
        },
        5s))
        << "playback did not go on past the loop: " << shown.value_or(-1);
    const int from = *shown;
    const auto start = Clock::now();
    std::this_thread::sleep_for(2s);
    const auto to = frameShown();
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    ASSERT_TRUE(to);
    const double rate = (*to - from) / seconds;
    RecordProperty("frames_per_second_at_half_speed", std::to_string(rate));
    EXPECT_GT(rate, 9.0);
    EXPECT_LT(rate, 16.0);
    EXPECT_EQ(practiceFile().find("\nloop "), std::string::npos) << practiceFile();
}

TEST(PracticeKeysOnScreen, WorkInFullScreen)
{
    E2eSession session(profile().screenSize.width, profile().screenSize.height);
    ASSERT_TRUE(session.ready()) << "Xvfb did not start";
    ASSERT_TRUE(session.installExecutables());
    const auto window = openHdLessonWindow(session, profile());
    ASSERT_TRUE(window) << "the lesson window did not show";
    const auto& rows = profile().layoutColumn->lessonWindow;
    const auto box = controlBox(session, *window, rowNamed(rows, "MediaPlayer1"));
    ASSERT_TRUE(box);

    const QSize frame(1920, 1080);
    // The frame the whole screen shows.
    const auto screenFrame = [&]() -> std::optional<int> {
        const QImage shot = screenImage(session);
        return shot.isNull() ? std::nullopt : test::frameNumberIn(shot, frame);
    };
    // Keys go to whichever window has the focus: the full-screen picture's.
    const auto key = [&](const char* name) {
        ASSERT_TRUE(session.runOnDisplay("xdotool", {"key", QString::fromLatin1(name)})) << name;
    };

    // The full-screen button, then a click on its offer: the lesson plays full screen.
    ASSERT_TRUE(clickControl(session, *window, rowNamed(rows, "FullScreenLabel")));
    std::this_thread::sleep_for(500ms);
    ASSERT_TRUE(clickControl(session, *window, rowNamed(rows, "FullScreenEsc")));
    ASSERT_TRUE(playsOnTo(screenFrame, 10)) << "in full screen";

    key("space");
    const auto still = standingFrame(screenFrame);
    ASSERT_TRUE(still) << "Space did not pause in full screen";
    const int paused = *still;
    key("period");
    ASSERT_TRUE(E2eSession::pollUntil([&] { return screenFrame() == paused + 1; }, 5s))
        << "\".\" did not step one frame in full screen";

    // M: the same frame over the whole screen, flipped left to right.
    const QImage before = screenImage(session);
    ASSERT_FALSE(before.isNull());
    key("m");
    QImage after;
    ASSERT_TRUE(E2eSession::pollUntil(
        [&] {
            after = screenImage(session);
            return !after.isNull() && difference(small(after), small(before.mirrored(true, false))) < 10;
        },
        5s))
        << "M did not mirror the full-screen picture";
    EXPECT_GT(difference(small(after), small(before)), 20) << "the picture did not change";

    // Esc: back in the window, paused on the same frame, still mirrored.
    key("Escape");
    ASSERT_TRUE(E2eSession::pollUntil(
        [&] {
            const QImage shot = screenImage(session);
            return !shot.isNull() && test::frameNumberIn(shot.copy(*box).mirrored(true, false), frame) == paused + 1;
        },
        5s))
        << "Esc did not return to the window";
}

TEST(PracticeKeysOnScreen, TheBadgeShowsOverTheFullScreenPicture)
{
    E2eSession session(profile().screenSize.width, profile().screenSize.height);
    ASSERT_TRUE(session.ready()) << "Xvfb did not start";
    ASSERT_TRUE(session.installExecutables());
    const auto window = openHdLessonWindow(session, profile());
    ASSERT_TRUE(window) << "the lesson window did not show";
    const auto& rows = profile().layoutColumn->lessonWindow;

    const QSize frame(1920, 1080);
    const auto screenFrame = [&]() -> std::optional<int> {
        const QImage shot = screenImage(session);
        return shot.isNull() ? std::nullopt : test::frameNumberIn(shot, frame);
    };
    const auto key = [&](const char* name) {
        ASSERT_TRUE(session.runOnDisplay("xdotool", {"key", QString::fromLatin1(name)})) << name;
    };
    ASSERT_TRUE(clickControl(session, *window, rowNamed(rows, "FullScreenLabel")));
    std::this_thread::sleep_for(500ms);
    ASSERT_TRUE(clickControl(session, *window, rowNamed(rows, "FullScreenEsc")));
    ASSERT_TRUE(playsOnTo(screenFrame, 10)) << "in full screen";
    key("space");
    const auto still = standingFrame(screenFrame);
    ASSERT_TRUE(still) << "Space did not pause in full screen";

    // "]": a faster practice speed; the picture stays, the badge says so in
    // the screen's top-right corner, over the picture.
    const QImage before = screenImage(session);
    ASSERT_FALSE(before.isNull());
    const QRect screen = before.rect();
    key("bracketright");
    QImage badged;
    QRect badge;
    ASSERT_TRUE(E2eSession::pollUntil(
        [&] {
            badged = screenImage(session);
            badge = badged.isNull() ? QRect() : changedBox(before, badged);
            return !badge.isEmpty();
        },
        5s))
        << "no badge over the full-screen picture";
    RecordProperty("badge_box", QStringLiteral("%1,%2 %3x%4")
                                    .arg(badge.x()).arg(badge.y()).arg(badge.width()).arg(badge.height())
                                    .toStdString());
    EXPECT_GT(badge.left(), screen.width() * 3 / 4) << "in the right quarter";
    EXPECT_GE(badge.right(), screen.right() - 24) << "at the right edge";
    EXPECT_LT(badge.top(), 16) << "at the top";
    EXPECT_LT(badge.height(), 40);
    EXPECT_EQ(test::frameNumberIn(badged, frame), *still) << "the picture stayed";

    // M: the picture flips; the badge, now longer, stays in the top-right
    // corner, its letters the right way round: against the first picture
    // flipped, only the badge differs, and only there.
    key("m");
    QImage mirrored;
    ASSERT_TRUE(E2eSession::pollUntil(
        [&] {
            mirrored = screenImage(session);
            return !mirrored.isNull() && test::frameNumberIn(mirrored.mirrored(true, false), frame) == *still;
        },
        5s))
        << "M did not mirror the full-screen picture";
    ASSERT_TRUE(E2eSession::pollUntil(
        [&] {
            mirrored = screenImage(session);
            return !mirrored.isNull() && changedBox(before.mirrored(true, false), mirrored).width() > badge.width();
        },
        5s))
        << "the badge did not grow by \"Mirrored\"";
    const QRect mirroredBadge = changedBox(before.mirrored(true, false), mirrored);
    EXPECT_GT(mirroredBadge.left(), screen.width() / 2) << "in the right half";
    EXPECT_GE(mirroredBadge.right(), screen.right() - 24);
    EXPECT_LT(mirroredBadge.bottom(), 40);
    EXPECT_EQ(mirroredBadge.right(), badge.right()) << "the same corner";

    // Kept for a look in the build tree.
    const auto kept = std::filesystem::path(KELVO_BUILD_DIR) / "look-review";
    std::filesystem::create_directories(kept);
    mirrored.save(QString::fromStdString((kept / "kelvo1-full-screen-badge.png").string()));

    key("Escape");
}

}  // namespace
}  // namespace kelvo::e2e
