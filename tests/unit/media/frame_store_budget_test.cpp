// The frame store's budget: the setting read as megabytes, 0 for off, the
// default without a usable setting; and how many frames of a section fit.
#include <gtest/gtest.h>

#include "media/frame_store_budget.h"

namespace kelvo {
namespace {

constexpr std::size_t MiB = std::size_t(1) << 20;
constexpr std::size_t GiB = std::size_t(1) << 30;

TEST(FrameStoreBudget, ComesFromTheSettingOrTheMachinesMemory)
{
    struct Case {
        std::optional<std::string> setting;
        std::size_t memory;
        std::size_t bytes;
    };
    const Case cases[] = {
        {std::nullopt, 16 * GiB, 512 * MiB},  // the default: at most 512 MiB
        {std::nullopt, 1 * GiB, 256 * MiB},   // ... and at most a quarter of the memory
        {"0", 16 * GiB, 0},                   // off
        {"24", 16 * GiB, 24 * MiB},
        {"2048", 16 * GiB, 2048 * MiB},       // above the default when asked
        {"99999999", 4 * GiB, 4 * GiB},       // never more than the memory
        {"", 16 * GiB, 512 * MiB},
        {"-5", 16 * GiB, 512 * MiB},          // not a size: the default
        {"12MB", 16 * GiB, 512 * MiB},
        {"lots", 16 * GiB, 512 * MiB},
    };
    for (const Case& c : cases)
        EXPECT_EQ(frame_budget::bytesFor(c.setting, c.memory), c.bytes) << (c.setting ? *c.setting : "(unset)");
}

TEST(FrameStoreBudget, IsSharedWithATakeWhileOneIsShown)
{
    struct Case {
        std::size_t budget;
        bool takeShown;
        std::size_t lesson, take;
    };
    const Case cases[] = {
        {512 * MiB, false, 512 * MiB, 512 * MiB / 3},
        {510 * MiB, true, 340 * MiB, 170 * MiB},
        {0, true, 0, 0},  // off for both
    };
    for (const Case& c : cases) {
        EXPECT_EQ(frame_budget::lessonShare(c.budget, c.takeShown), c.lesson) << c.budget << " " << c.takeShown;
        EXPECT_EQ(frame_budget::takeShare(c.budget), c.take) << c.budget;
        EXPECT_LE(frame_budget::lessonShare(c.budget, true) + frame_budget::takeShare(c.budget), c.budget);
    }
    EXPECT_FALSE(frame_budget::takeShownInProcess());
    {
        const frame_budget::TakeShown shown;
        EXPECT_TRUE(frame_budget::takeShownInProcess());
    }
    EXPECT_FALSE(frame_budget::takeShownInProcess());
}

TEST(FrameStoreBudget, FitsWholeFramesUpToTheSectionsLength)
{
    const std::size_t frame = 640 * 480 * 3;
    EXPECT_EQ(frame_budget::framesThatFit(18 * MiB, frame, 80), 20);
    EXPECT_EQ(frame_budget::framesThatFit(512 * MiB, frame, 80), 80);
    EXPECT_EQ(frame_budget::framesThatFit(frame - 1, frame, 80), 0);
    EXPECT_EQ(frame_budget::framesThatFit(0, frame, 80), 0);
    EXPECT_EQ(frame_budget::framesThatFit(512 * MiB, 0, 80), 0);
    EXPECT_EQ(frame_budget::framesThatFit(512 * MiB, frame, 0), 0);
}

}  // namespace
}  // namespace kelvo
