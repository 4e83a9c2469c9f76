// The hand-over table: for every build and screen size, which executable is
// started before the process ends, or whether the build stays and shows its
// screen-size notice.
#include <optional>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "startup/dispatch.h"

namespace kelvo {
namespace {

struct DispatchCase {
    int width, height;
    const char* kelvo;   // what each build does: "stays", "notice" or the build it starts
    const char* kelvo1;
    const char* kelvo2;
};

void PrintTo(const DispatchCase& c, std::ostream* out) { *out << c.width << "x" << c.height; }

std::string describe(const DispatchDecision& decision)
{
    if (decision.startBuild)
        return std::string(*decision.startBuild) + (decision.showNotice ? "+notice" : "");
    return decision.showNotice ? "notice" : "stays";
}

class DispatchTable : public ::testing::TestWithParam<DispatchCase> {};

TEST_P(DispatchTable, EachBuildHandsOverOrStaysAsTheTableSays)
{
    const DispatchCase c = GetParam();
    const PixelSize screen{c.width, c.height};
    EXPECT_EQ(describe(dispatchFor(DispatchColumn::kelvo, screen)), c.kelvo);
    EXPECT_EQ(describe(dispatchFor(DispatchColumn::kelvo1, screen)), c.kelvo1);
    EXPECT_EQ(describe(dispatchFor(DispatchColumn::kelvo2, screen)), c.kelvo2);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, DispatchTable,
    ::testing::Values(
        DispatchCase{800, 600, "stays", "kelvo", "kelvo"},
        DispatchCase{1024, 768, "kelvo1", "stays", "kelvo1"},
        DispatchCase{1280, 1024, "kelvo2", "kelvo2", "stays"},
        // Other sizes wider than 1024 all end in kelvo1.
        DispatchCase{1152, 864, "kelvo1", "stays", "kelvo1"},
        DispatchCase{1600, 1200, "kelvo1", "stays", "kelvo1"},
        DispatchCase{1280, 800, "kelvo1", "stays", "kelvo1"},
        DispatchCase{1280, 1023, "kelvo1", "stays", "kelvo1"},
        DispatchCase{1025, 768, "kelvo1", "stays", "kelvo1"},
        // Other sizes 1024 wide or less: every build stays with its notice.
        DispatchCase{640, 480, "notice", "notice", "notice"},
        DispatchCase{1024, 600, "notice", "notice", "notice"},
        DispatchCase{1024, 767, "notice", "notice", "notice"},
        DispatchCase{1024, 1024, "notice", "notice", "notice"},
        DispatchCase{800, 601, "notice", "notice", "notice"},
        DispatchCase{600, 800, "notice", "notice", "notice"},
        DispatchCase{0, 0, "notice", "notice", "notice"}),
    [](const auto& info) { return std::to_string(info.param.width) + "x" + std::to_string(info.param.height); });

}  // namespace
}  // namespace kelvo
