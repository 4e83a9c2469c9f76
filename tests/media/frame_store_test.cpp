// The store of a loop's decoded frames on the real engine: a loop's turn on a
// long-GOP clip filmed from the widget's pixels, steps inside the stored
// section, and a section too long for a small budget.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include <QElapsedTimer>
#include <QWidget>
#include <gtest/gtest.h>
#include <unistd.h>

#include "lesson_video.h"
#include "support/frame_number.h"
#include "media/mpv_video.h"
#include "media_fixture.h"

namespace kelvo {
namespace {

namespace fs = std::filesystem;
using test::waitUntil;

// A clip of the kind lessons come as, small: one key frame for the whole
// clip, so that every move backwards decodes from its first frame.
std::string longGopClip()
{
    demo::VideoRecipe recipe;
    recipe.width = 640;
    recipe.height = 480;
    recipe.seconds = 4;
    recipe.keyFrameInterval = 250;
    return test::recipeVideo("store-long-gop-640x480-4s-g250.mp4", recipe);
}

const QSize clipSize(640, 480);

// The process's resident memory in bytes.
std::size_t residentBytes()
{
    std::ifstream statm("/proc/self/statm");
    std::size_t pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * std::size_t(::sysconf(_SC_PAGESIZE));
}

struct StoreFixture : ::testing::Test {
    std::unique_ptr<MpvVideo> make(std::optional<std::size_t> budget = std::nullopt)
    {
        MpvVideoOptions options{QStringLiteral("null")};
        options.frameStoreBytes = budget;
        auto video = std::make_unique<MpvVideo>(nullptr, options);
        test::showSized(*video, clipSize);
        return video;
    }
    static bool stored(const MpvVideo& video)
    {
        return waitUntil([&] { return video.frameStore() && video.frameStore()->finished(); }, 10000);
    }
    std::optional<int> frameShown(MpvVideo& video) { return test::frameShownBy(video.container(), clipSize); }
};

TEST_F(StoreFixture, ALoopTurnHoldsNoPictureLongerThanTwoFramePeriods)
{
    auto video = make();
    ASSERT_TRUE(video->setFile(QString::fromStdString(longGopClip())));
    // Frames 60 to 79: the turn goes back 60 frames past the only key frame.
    video->setLoop(120, 159);
    ASSERT_TRUE(waitUntil([&] { return video->playsFromStore(); }, 10000));
    ASSERT_TRUE(video->frameStore()->complete());
    video->play();

    // Filmed: each change of the frame shown, with when it came.
    struct Shot {
        int frame;
        double at;
    };
    std::vector<Shot> film;
    QElapsedTimer clock;
    clock.start();
    // A hold reads long by up to the time between two looks.
    double lastLook = 0, longestGap = 0;
    waitUntil(
        [&] {
            const double now = clock.nsecsElapsed() / 1e6;
            const auto frame = frameShown(*video);
            longestGap = std::max(longestGap, now - lastLook);
            lastLook = now;
            if (frame && (film.empty() || film.back().frame != *frame))
                film.push_back({*frame, now});
            return false;
        },
        2200);
    const double twoPeriods = 80;
    int turns = 0;
    for (std::size_t i = 1; i + 1 < film.size(); ++i) {
        if (film[i].frame >= film[i - 1].frame)
            continue;
        ++turns;
        SCOPED_TRACE("turn at " + std::to_string(film[i].at) + " ms");
        EXPECT_EQ(film[i - 1].frame, 79);
        EXPECT_EQ(film[i].frame, 60);
        // The last frame and the first after the turn each show for about a frame period.
        const double lastHeld = film[i].at - film[i - 1].at;
        const double firstHeld = film[i + 1].at - film[i].at;
        EXPECT_LE(lastHeld, twoPeriods + longestGap) << "frame 79 held";
        EXPECT_LE(firstHeld, twoPeriods + longestGap) << "frame 60 held";
    }
    EXPECT_GE(turns, 2);
}

// Side by side with a take the lesson has the left half: its section is
// stored at that half's size, and its picture there moves while the loop
// plays from the store.
TEST_F(StoreFixture, SideBySideTheLessonsHalfIsStoredAtItsSizeAndPlaysFromTheStore)
{
    auto video = make();
    ASSERT_TRUE(video->setFile(QString::fromStdString(longGopClip())));
    video->setLoop(120, 159);  // frames 60 to 79
    ASSERT_TRUE(waitUntil([&] { return video->playsFromStore(); }, 10000));
    const QSize whole = video->frameStore()->section().size;
    video->setPictureArea(QRectF(0, 0, 0.5, 1));
    ASSERT_TRUE(waitUntil([&] { return video->playsFromStore(); }, 10000));
    EXPECT_EQ(video->frameStore()->section().size, QSize(whole.width() / 2, whole.height()));
    video->play();
    std::vector<int> seen;
    int turns = 0;
    bool rightHalfBlack = true;
    waitUntil(
        [&] {
            const QImage shot = video->container()->grab().toImage();
            const QImage left = shot.copy(0, 0, shot.width() / 2, shot.height());
            const QImage right = shot.copy(shot.width() / 2 + 1, 0, shot.width() / 2 - 1, shot.height());
            rightHalfBlack = rightHalfBlack && qGray(right.pixel(right.width() / 2, right.height() / 2)) < 20;
            if (const auto frame = test::frameNumberIn(left, clipSize); frame && (seen.empty() || seen.back() != *frame)) {
                turns += !seen.empty() && *frame < seen.back() ? 1 : 0;
                seen.push_back(*frame);
            }
            return turns >= 1 && seen.size() >= 25;
        },
        4000);
    EXPECT_GE(turns, 1) << "the lesson's half went round the loop";
    EXPECT_GE(seen.size(), 25u) << "the lesson's half moved on, frame by frame";
    for (const int frame : seen)
        EXPECT_TRUE(frame >= 60 && frame <= 79) << frame;
    EXPECT_TRUE(rightHalfBlack) << "the take's half is left to the take";
}

TEST_F(StoreFixture, AStoredLoopOverTheFilesEndGoesRoundAndPlaysOnOnceCleared)
{
    auto video = make();
    test::EventLog log(*video);
    ASSERT_TRUE(video->setFile(QString::fromStdString(longGopClip())));
    video->setLoop(180, 200);  // frames 90 to 99, the last
    ASSERT_TRUE(waitUntil([&] { return video->playsFromStore(); }, 10000));
    video->play();
    int turns = 0;
    double last = video->position();
    waitUntil(
        [&] {
            const double now = video->position();
            turns += now < last ? 1 : 0;
            last = now;
            return turns >= 2;
        },
        3000);
    EXPECT_GE(turns, 2);
    EXPECT_EQ(log.count("end"), 0);
    EXPECT_EQ(video->playerState(), VideoComponent::Playing);

    // Cleared, it plays on from where it is to the end, in the engine's pictures.
    video->setLoop(100, 139);
    ASSERT_TRUE(waitUntil([&] { return video->playsFromStore() && video->position() < 130; }, 10000));
    video->clearLoop();
    EXPECT_FALSE(video->playsFromStore());
    waitUntil([&] { return log.count("end") == 1; }, 6000);
    ASSERT_EQ(log.count("end"), 1);
    EXPECT_EQ(video->position(), video->length());
    EXPECT_EQ(frameShown(*video), 99);
}

TEST_F(StoreFixture, InsideAStoredSectionAStepShowsItsFrameAtOnce)
{
    auto video = make();
    ASSERT_TRUE(video->setFile(QString::fromStdString(longGopClip())));
    video->setLoop(120, 159);
    ASSERT_TRUE(waitUntil([&] { return video->playsFromStore(); }, 10000));
    video->setPosition(150);  // frame 75
    ASSERT_EQ(test::settledFrame(*video, 75, clipSize, 4000), 75);
    // Back and forth, and round the loop's end: each frame shows before
    // the engine has done anything (the widget drawn at once, no events read).
    const std::pair<int, int> steps[] = {{-1, 74}, {-1, 73}, {-1, 72}, {1, 73}, {1, 74}, {1, 75}, {1, 76},
                                         {1, 77}, {1, 78}, {1, 79}, {1, 60}, {-1, 60}};
    for (const auto& [direction, frame] : steps) {
        SCOPED_TRACE("step " + std::to_string(direction) + " to frame " + std::to_string(frame));
        video->stepFrame(direction);
        EXPECT_EQ(frameShown(*video), frame);
        EXPECT_EQ(video->position(), frame * 2);
    }
    ASSERT_TRUE(waitUntil([&] { return video->seekSettled(); }));
    EXPECT_EQ(video->position(), 120) << "the engine is there too";
    EXPECT_EQ(frameShown(*video), 60);
    EXPECT_EQ(video->playerState(), VideoComponent::Paused);

    video->clearLoop();
    EXPECT_EQ(video->frameStore(), nullptr) << "dropped with the loop";
    video->setPosition(100);
    EXPECT_EQ(test::settledFrame(*video, 50, clipSize, 4000), 50) << "the engine's own pictures again";
}

TEST_F(StoreFixture, ASectionTooLongForTheBudgetStoresItsStartAndLoopsAsBefore)
{
    // 18 MiB hold 20 frames of 640 x 480 (3 bytes a pixel); the section has 80.
    ASSERT_EQ(::setenv("KELVO_FRAME_STORE_MB", "18", 1), 0);
    auto video = make();
    ::unsetenv("KELVO_FRAME_STORE_MB");
    ASSERT_TRUE(video->setFile(QString::fromStdString(longGopClip())));
    video->setPosition(20);
    ASSERT_EQ(test::settledFrame(*video, 10, clipSize, 4000), 10);
    const std::size_t before = residentBytes();
    video->setLoop(20, 179);  // frames 10 to 89
    ASSERT_TRUE(stored(*video));
    const FrameStore& store = *video->frameStore();
    EXPECT_EQ(store.framesStored(), 20);
    EXPECT_FALSE(store.complete());
    EXPECT_TRUE(store.holds(10));
    EXPECT_TRUE(store.holds(29));
    EXPECT_FALSE(store.holds(30));
    EXPECT_LE(store.bytesStored(), std::size_t(18) << 20);
    const std::size_t margin = std::size_t(32) << 20;
    // Measured before the engine plays: what it frees goes on counting
    // under the address sanitizer.
    EXPECT_LE(residentBytes(), before + (std::size_t(18) << 20) + margin);
    const std::size_t storedBytes = store.bytesStored();
    EXPECT_FALSE(video->playsFromStore()) << "the engine plays its own pictures past the stored ones";

    // The stored start shows at once; past it the engine brings the frame.
    video->stepFrame(1);
    EXPECT_EQ(frameShown(*video), 11);
    video->setPosition(100);
    EXPECT_EQ(test::settledFrame(*video, 50, clipSize, 4000), 50);

    // It loops as it did without a store.
    video->setPosition(170);
    ASSERT_TRUE(waitUntil([&] { return video->seekSettled(); }, 4000));
    video->play();
    int turns = 0;
    double last = video->position();
    bool inside = true;
    waitUntil(
        [&] {
            const double now = video->position();
            inside = inside && now >= 20 && now <= 179;
            turns += now < last ? 1 : 0;
            last = now;
            return turns >= 1 && now >= 30;
        },
        4000);
    EXPECT_TRUE(inside);
    EXPECT_EQ(turns, 1);
    EXPECT_EQ(video->playerState(), VideoComponent::Playing);
    EXPECT_EQ(video->frameStore()->bytesStored(), storedBytes) << "playing adds nothing to the store";
}

TEST_F(StoreFixture, OutsideALoopStepsBackDecodeOnceAndThenShowAtOnce)
{
    auto video = make();
    ASSERT_TRUE(video->setFile(QString::fromStdString(longGopClip())));
    video->setPosition(160);  // frame 80
    ASSERT_EQ(test::settledFrame(*video, 80, clipSize, 4000), 80);
    video->stepFrame(-1);
    ASSERT_NE(video->frameStore(), nullptr) << "the step keeps what it decodes";
    ASSERT_TRUE(stored(*video));
    EXPECT_EQ(video->frameStore()->firstStored(), 30) << "the last two seconds of what it decoded";
    EXPECT_TRUE(video->frameStore()->holds(79));
    EXPECT_EQ(test::settledFrame(*video, 79, clipSize, 4000), 79);
    for (const int frame : {78, 77, 76, 75}) {
        video->stepFrame(-1);
        EXPECT_EQ(frameShown(*video), frame) << "at once";
        EXPECT_EQ(video->position(), frame * 2);
    }
    video->play();
    EXPECT_EQ(video->frameStore(), nullptr) << "dropped when play takes over";
    ASSERT_TRUE(waitUntil([&] { return frameShown(*video).value_or(0) > 78; }, 4000)) << "the engine's pictures again";
}

}  // namespace
}  // namespace kelvo
