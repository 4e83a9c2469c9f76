// A take against the lesson it follows: the moment due, which side of the
// take it falls on, and how a playing take is brought back into step.
#include <gtest/gtest.h>

#include "media/take_timing.h"

namespace kelvo {
namespace {

using takes::Correction;
using takes::Side;

TEST(TakeTiming, TheTakeShowsTheLessonsMomentAtItsOwnTimePlusTheOffset)
{
    // The offset is in milliseconds: 1.0 + 3000 / 1000 gives 4.0. With -4100 the result is -3.1, a
    // moment before the take began, returned as it is and not held at 0.
    EXPECT_DOUBLE_EQ(takes::dueSeconds(1.0, 3000), 4.0);
    EXPECT_DOUBLE_EQ(takes::dueSeconds(1.0, -4100), -3.1);
    // The inside is half-open: 0 belongs to the take, its length of 4 no longer does.
    const struct {
        double seconds, length;
        Side side;
    } cases[] = {{-0.001, 4, Side::before}, {0, 4, Side::inside}, {3.999, 4, Side::inside}, {4, 4, Side::after}};
    for (const auto& c : cases)
        EXPECT_EQ(takes::sideOf(c.seconds, c.length), c.side) << c.seconds;
}

TEST(TakeTiming, APlayingTakeSeeksWhenFarOffAndOtherwiseCatchesUpByItsSpeed)
{
    constexpr double fps = 25, frame = 1 / fps;
    // A positive lag means the take is behind. The speed rows fit speed + averageLag: 1 + 0.08
    // gives 1.08, 0.5 - 0.04 gives 0.46, and 1 + 0.4 is held at 1.1, while half a frame changes
    // nothing. Both seek rows have an average of 0, so the momentary lag alone must trigger a
    // seek.
    const struct {
        const char* name;
        double lag, averageLag, speed, lead;
        Correction::Kind kind;
        double value;
    } cases[] = {
        {"on_the_frame_due", 0, 0, 1, 0, Correction::speed, 1},
        {"late_report_of_the_take_alone_moves_nothing", 1.5 * frame, 0.2 * frame, 1, 0, Correction::speed, 1},
        {"in_step_at_half_speed", frame / 2, frame / 2, 0.5, 0, Correction::speed, 0.5},
        {"a_frame_behind_on_average_runs_faster", 2 * frame, 2 * frame, 1, 0, Correction::speed, 1.08},
        {"a_frame_ahead_on_average_runs_slower", -frame, -frame, 0.5, 0, Correction::speed, 0.5 * 0.92},
        {"never_more_than_a_tenth_off", 0.4, 0.4, 1, 0, Correction::speed, 1.1},
        {"a_jump_seeks_ahead_by_the_seeks_own_time", -7.0, 0, 1, 0.12, Correction::seek, 2.12},
        {"a_loops_turn_seeks_back", -2.0, 0, 0.8, 0, Correction::seek, 2.0},
    };
    for (const auto& c : cases) {
        // The moment due is 2.0 in each row, so a seek with a lead of 0.12 lands on 2.12.
        const Correction got = takes::correctionFor(2.0, c.lag, c.averageLag, fps, c.speed, c.lead);
        EXPECT_EQ(got.kind, c.kind) << c.name;
        EXPECT_NEAR(got.value, c.value, 1e-9) << c.name;
    }
}

}  // namespace
}  // namespace kelvo
