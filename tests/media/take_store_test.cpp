// A take's store of the section the lesson loops over, on the real engine: a
// long-GOP take with its frame counter burned in, the lesson's loop plus the
// offset stored, then steps inside it and the loop's turn show the take's
// frame due in the same call, the engine sent nowhere; with the store off the
// take seeks for each as it always did.
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include <QElapsedTimer>
#include <gtest/gtest.h>
#include <unistd.h>

#include "lesson_video.h"
#include "media/mpv_take_video.h"
#include "media_fixture.h"
#include "support/frame_number.h"

namespace kelvo {
namespace {

namespace fs = std::filesystem;
using test::waitUntil;

constexpr double fps = 25;
constexpr int offsetFrames = 10;  // the take is 0.4 s ahead of the lesson
const QSize clipSize(640, 480);
const QSize drawSize(320, 240);
// The lesson's loop: frames 60 to 79 (past the clip's only key frame).
constexpr int loopFirst = 60, loopLast = 79;

// One key frame for the whole clip: every seek back decodes from its start.
std::string longGopTake()
{
    demo::VideoRecipe recipe;
    recipe.width = clipSize.width();
    recipe.height = clipSize.height();
    recipe.seconds = 4;
    recipe.keyFrameInterval = 250;
    return test::recipeVideo("take-long-gop-640x480-4s-g250.mp4", recipe);
}

// The take's time due when the lesson shows its frame `lessonFrame`.
double dueFor(int lessonFrame) { return lessonFrame / fps + offsetFrames / fps; }

std::optional<int> takeFrame(const MpvTakeVideo& take) { return test::frameNumberIn(take.frame(), clipSize); }

// KELVO_FRAME_STORE_MB as asked while it lives, as it was afterwards.
struct StoreSetting {
    explicit StoreSetting(const char* megabytes)
    {
        if (const char* now = std::getenv("KELVO_FRAME_STORE_MB"))
            before = now;
        if (megabytes)
            ::setenv("KELVO_FRAME_STORE_MB", megabytes, 1);
        else
            ::unsetenv("KELVO_FRAME_STORE_MB");
    }
    ~StoreSetting()
    {
        if (before)
            ::setenv("KELVO_FRAME_STORE_MB", before->c_str(), 1);
        else
            ::unsetenv("KELVO_FRAME_STORE_MB");
    }
    std::optional<std::string> before;
};

struct TakeStore : ::testing::Test {
    // A take with the lesson's loop told, as the window tells it.
    void open(const char* megabytes)
    {
        const StoreSetting setting(megabytes);
        take = std::make_unique<MpvTakeVideo>();
        ASSERT_TRUE(take->setFile(QString::fromStdString(longGopTake())));
        take->setDrawSize(drawSize);
        take->setSection(dueFor(loopFirst), dueFor(loopLast) + 0.5 / fps);
    }
    // Held on `lessonFrame`: the take's frame as the call returns (no event
    // handled in between), then as it settles, and the engine's seeks for it.
    struct Step {
        std::optional<int> atOnce, settled;
        int seeks;
        double callMs, settledMs;
    };
    Step holdOn(int lessonFrame)
    {
        const int seeksBefore = take->seeks();
        QElapsedTimer clock;
        clock.start();
        take->showAt(dueFor(lessonFrame));
        Step step{takeFrame(*take), std::nullopt, 0, clock.nsecsElapsed() / 1e6, 0};
        const int expected = lessonFrame + offsetFrames;
        waitUntil([&] { return takeFrame(*take) == expected; }, 5000);
        step.settled = takeFrame(*take);
        step.settledMs = clock.nsecsElapsed() / 1e6;
        step.seeks = take->seeks() - seeksBefore;
        return step;
    }
    std::unique_ptr<MpvTakeVideo> take;
};

TEST_F(TakeStore, StepsAndTheTurnInsideTheStoredSectionShowTheTakesFrameInTheSameCall)
{
    open(nullptr);
    ASSERT_TRUE(take->frameStore());
    ASSERT_TRUE(waitUntil([&] { return take->frameStore()->finished(); }, 10000));
    ASSERT_TRUE(take->frameStore()->complete());
    EXPECT_EQ(take->frameStore()->section().first, loopFirst + offsetFrames);
    EXPECT_EQ(take->frameStore()->section().last, loopLast + offsetFrames);
    EXPECT_EQ(take->frameStore()->section().size, drawSize) << "stored at the size drawn";

    double longestCallMs = 0;
    for (const int lessonFrame : {70, 71, 72, 71, 70, 69, loopFirst, loopLast}) {
        const Step step = holdOn(lessonFrame);
        ASSERT_TRUE(step.atOnce) << "lesson frame " << lessonFrame;
        EXPECT_NEAR(*step.atOnce, lessonFrame + offsetFrames, 1) << "lesson frame " << lessonFrame;
        EXPECT_EQ(step.seeks, 0) << "the engine stays where it is";
        longestCallMs = std::max(longestCallMs, step.callMs);
    }

    // Playing the loop: each frame due comes from the store, and so does A
    // at the turn, all in the call that asks for it.
    const int seeksBefore = take->seeks();
    take->playFrom(dueFor(loopFirst), 1);
    EXPECT_EQ(takeFrame(*take), loopFirst + offsetFrames);
    for (int lessonFrame = loopFirst + 1; lessonFrame <= loopLast; ++lessonFrame) {
        take->follow(dueFor(lessonFrame), 1);
        ASSERT_EQ(takeFrame(*take), lessonFrame + offsetFrames);
    }
    QElapsedTimer clock;
    clock.start();
    take->follow(dueFor(loopFirst), 1);
    longestCallMs = std::max(longestCallMs, clock.nsecsElapsed() / 1e6);
    const std::optional<int> afterTurn = takeFrame(*take);
    ASSERT_TRUE(afterTurn);
    EXPECT_NEAR(*afterTurn, loopFirst + offsetFrames, 1) << "A at once after the turn";
    EXPECT_EQ(take->seeks(), seeksBefore);
    EXPECT_TRUE(take->playing());
    std::printf("longest call to a stored frame: %.2f ms\n", longestCallMs);

    // The loop cleared while it plays: the engine plays on from the moment
    // due and the take keeps within a frame of the lesson.
    take->clearSection();
    EXPECT_EQ(take->frameStore(), nullptr);
    QElapsedTimer lesson;
    lesson.start();
    const auto lessonFrameNow = [&] { return loopFirst + int(lesson.elapsed() * fps / 1000); };
    ASSERT_TRUE(waitUntil(
        [&] {
            take->follow(dueFor(lessonFrameNow()), 1);
            const std::optional<int> shown = takeFrame(*take);
            return shown && std::abs(*shown - lessonFrameNow() - offsetFrames) <= 1 && take->seeks() > seeksBefore;
        },
        5000));
}

TEST_F(TakeStore, ATakePlayingWhileItsSectionIsStoredPlaysFromTheStoreOnceItIsThere)
{
    {
        const StoreSetting setting(nullptr);
        take = std::make_unique<MpvTakeVideo>();
    }
    ASSERT_TRUE(take->setFile(QString::fromStdString(longGopTake())));
    take->setDrawSize(drawSize);
    take->playFrom(dueFor(loopFirst), 1);
    take->setSection(dueFor(loopFirst), dueFor(loopLast) + 0.5 / fps);
    ASSERT_TRUE(take->frameStore());
    ASSERT_TRUE(waitUntil([&] { return take->frameStore()->complete(); }, 10000));
    const int seeksBefore = take->seeks();
    for (const int lessonFrame : {65, 66, loopFirst}) {
        take->follow(dueFor(lessonFrame), 1);
        EXPECT_EQ(takeFrame(*take), lessonFrame + offsetFrames);
    }
    EXPECT_EQ(take->seeks(), seeksBefore);
}

TEST_F(TakeStore, WithTheStoreOffTheTakeSeeksForEachStepAsBefore)
{
    open("0");
    EXPECT_EQ(take->frameStore(), nullptr);
    for (const int lessonFrame : {70, 69}) {
        const Step step = holdOn(lessonFrame);
        EXPECT_EQ(step.settled, lessonFrame + offsetFrames);
        EXPECT_EQ(step.seeks, 1) << "lesson frame " << lessonFrame;
        std::printf("store off: the take's frame for lesson frame %d after %.1f ms\n", lessonFrame, step.settledMs);
    }
}

}  // namespace
}  // namespace kelvo
