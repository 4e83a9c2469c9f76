// The section a loop covers: the two positions asked for put in order and
// held inside the length, and which positions stay in it (the end counts to
// the end of its frame).
#include <gtest/gtest.h>

#include "media/section_loop.h"

namespace kelvo {
namespace {

TEST(SectionLoop, TakesItsEndsInOrderAndInsideTheLength)
{
    struct Case {
        double a, b, length;
        double start, end;
    };
    const Case cases[] = {
        {10, 31, 50, 10, 31}, {31, 10, 50, 10, 31}, {-4, 20, 50, 0, 20}, {40, 70, 50, 40, 50}, {60, 80, 50, 50, 50},
    };
    for (const Case& c : cases) {
        const auto loop = SectionLoop::make(c.a, c.b, c.length);
        ASSERT_TRUE(loop.has_value()) << c.a << "-" << c.b;
        EXPECT_EQ(loop->a, c.start) << c.a << "-" << c.b;
        EXPECT_EQ(loop->b, c.end) << c.a << "-" << c.b;
    }
    EXPECT_FALSE(SectionLoop::make(10, 31, 0).has_value()) << "nothing loaded";
}

TEST(SectionLoop, KeepsPositionsFromItsStartToTheEndOfItsLastFrame)
{
    const SectionLoop loop{11, 30};  // from inside frame 5 to frame 15
    struct Case {
        double units, kept;
    };
    const Case cases[] = {{11, 11}, {10, 11}, {0, 11}, {20, 20}, {30, 30}, {31, 31}, {32, 11}, {99, 11}};
    for (const Case& c : cases) {
        EXPECT_EQ(loop.holds(c.units), c.units == c.kept) << c.units;
        EXPECT_EQ(loop.keep(c.units), c.kept) << c.units;
    }
    EXPECT_EQ(loop.firstFrame(), 5);
    EXPECT_EQ(loop.lastFrame(), 15);
}

}  // namespace
}  // namespace kelvo
