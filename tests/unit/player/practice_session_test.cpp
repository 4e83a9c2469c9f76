// The practice tools of the current lesson without a window or a video: what
// a lesson's file restores, mirror, the speed steps held at both ends, the
// loop key's A, B and off, the place left partway, and which of these write
// the lesson's practice file.
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "library/practice_file.h"
#include "player/practice_session.h"
#include "support/temp_install_root.h"

namespace kelvo {
namespace {

// Positions count two units to a frame, so at this rate a unit lasts 20 ms: 120 units / (2 * 25)
// is 2.4 s. The tests that use this constant depend on it for their millisecond figures.
constexpr double fps = 25;

class Practice : public ::testing::Test {
protected:
    std::string fileOf(const std::string& code) const { return root.file("av/" + code + ".practice"); }
    // Reads the raw bytes instead of going through readPracticeFile, so the exact text is pinned
    // and a reader and writer that agree on a wrong format still fail.
    std::string bytesOf(const std::string& code) const { return test::readWholeFile(fileOf(code)); }
    std::vector<std::string> files() const { return test::filesIn(root.file("av")); }

    // Declared before the session: members are built in this order and destroyed in reverse, so
    // the folder is there for the session's whole life.
    test::TempInstallRoot root;
    PracticeSession session;
};

TEST_F(Practice, OpeningALessonRestoresItsFileAndForgetsTheLastLessonsTools)
{
    const PracticeSettings kept{true, 0.7, PracticeLoop{12400, 15000}, 20000L};
    ASSERT_TRUE(writePracticeFile("B-1", kept));
    session.open("C-2");
    session.toggleMirror();
    ASSERT_TRUE(session.loopKey(100, fps).outcome == PracticeSession::LoopKey::startMarked);

    session.open("B-1");
    EXPECT_EQ(session.code(), "B-1");
    EXPECT_EQ(session.settings(), kept);
    EXPECT_FALSE(session.loopStartUnits()) << "A belongs to the lesson it was marked on";

    session.open(std::nullopt);
    EXPECT_EQ(session.code(), "");
    EXPECT_EQ(session.settings(), PracticeSettings{});

    // The first line is valid and the mirror value is neither yes nor no; opening must fall back
    // to the defaults.
    test::writeWholeFile(fileOf("D-4"), "kelvo practice 1\nmirror maybe\nspeed 1\n");
    session.open("D-4");
    EXPECT_EQ(session.settings(), PracticeSettings{}) << "a damaged file keeps nothing";
}

TEST_F(Practice, MirrorFlipsAndIsKeptEachTime)
{
    session.open("B-1");
    EXPECT_TRUE(session.toggleMirror());
    EXPECT_EQ(bytesOf("B-1"), "kelvo practice 1\nmirror yes\nspeed 1\n");
    // Off again, the lesson has a file now: it says so.
    EXPECT_FALSE(session.toggleMirror());
    EXPECT_EQ(bytesOf("B-1"), "kelvo practice 1\nmirror no\nspeed 1\n");
    // Any on/off tool goes the same way.
    EXPECT_TRUE(session.toggle(&PracticeSettings::mirrored));
    EXPECT_TRUE(readPracticeFile("B-1").mirrored);
}

// One row: the speed set first, the signed steps asked for and the speed expected. The name
// becomes part of the test's name, so it must be unique in the table and contain no spaces.
struct SpeedStepCase {
    const char* name;
    double from;
    int steps;
    double to;
};

std::ostream& operator<<(std::ostream& out, const SpeedStepCase& c) { return out << c.name; }

class SpeedSteps : public Practice, public ::testing::WithParamInterface<SpeedStepCase> {};

TEST_P(SpeedSteps, GoAlongThePracticeSpeedsAndHoldAtBothEnds)
{
    const SpeedStepCase& c = GetParam();
    session.open("B-1");
    session.setSpeed(c.from);
    // Compared without a tolerance: the result must be the very double written in the table, which
    // adding 0.1 again and again would not promise.
    EXPECT_EQ(session.speedSteppedBy(c.steps), c.to);
    EXPECT_EQ(session.settings().speed, c.from) << "a step is only asked for";
}

// The rows fit one ladder: 0.5, 0.6, 0.7, 0.8, 0.9, 1.0, 1.1, 1.25. From 1.0 two steps up reach
// 1.25 and five down reach 0.5; a count that overshoots, such as +9 from 0.9, stops at the end of
// the ladder.
INSTANTIATE_TEST_SUITE_P(Table, SpeedSteps,
                         ::testing::Values(SpeedStepCase{"OneFaster", 1.0, +1, 1.1},
                                           SpeedStepCase{"OneSlower", 1.0, -1, 0.9},
                                           SpeedStepCase{"ToTheFastest", 1.0, +2, 1.25},
                                           SpeedStepCase{"HeldAtTheFastest", 1.25, +1, 1.25},
                                           SpeedStepCase{"PastTheFastest", 0.9, +9, 1.25},
                                           SpeedStepCase{"ToTheSlowest", 1.0, -5, 0.5},
                                           SpeedStepCase{"HeldAtTheSlowest", 0.5, -1, 0.5},
                                           SpeedStepCase{"PastTheSlowest", 0.8, -9, 0.5},
                                           SpeedStepCase{"UpFromTheSlowest", 0.5, +1, 0.6},
                                           SpeedStepCase{"NoStep", 0.7, 0, 0.7}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Practice, ASpeedIsKeptOnlyWhenItChanges)
{
    session.open("B-1");
    EXPECT_FALSE(session.setSpeed(1.0));
    EXPECT_EQ(files(), std::vector<std::string>{}) << "normal speed on a lesson without tools";
    EXPECT_TRUE(session.setSpeed(0.8));
    EXPECT_EQ(bytesOf("B-1"), "kelvo practice 1\nmirror no\nspeed 0.8\n");
    // With the file gone, a needless write would show as the file coming back.
    std::remove(fileOf("B-1").c_str());
    EXPECT_FALSE(session.setSpeed(0.8));
    EXPECT_EQ(files(), std::vector<std::string>{}) << "the same speed again writes nothing";
    // The change is reported although nothing is written. Had the file still been there, it would
    // be rewritten with the tool off, as the mirror test shows.
    EXPECT_TRUE(session.set(&PracticeSettings::speed, 1.0));
    EXPECT_EQ(files(), std::vector<std::string>{}) << "back to no tool, with no file: still none";
}

TEST_F(Practice, LoopKeyMarksAThenSetsTheSectionThenTurnsItOff)
{
    session.open("B-1");
    EXPECT_EQ(session.loopKey(std::nullopt, fps).outcome, PracticeSession::LoopKey::nothing) << "no frame to mark";
    EXPECT_FALSE(session.loopStartUnits());

    EXPECT_EQ(session.loopKey(120, fps).outcome, PracticeSession::LoopKey::startMarked);
    EXPECT_EQ(session.loopStartUnits(), 120);
    EXPECT_EQ(files(), std::vector<std::string>{}) << "A alone is no tool";

    EXPECT_EQ(session.loopKey(120, fps).outcome, PracticeSession::LoopKey::nothing) << "B waits for another frame";
    EXPECT_EQ(session.loopStartUnits(), 120);

    // Setting B uses A up. The press returns both ends in units, while the settings hold
    // milliseconds: 120 * 20 = 2400 and 310 * 20 = 6200.
    const PracticeSession::LoopKey set = session.loopKey(310, fps);
    EXPECT_EQ(set.outcome, PracticeSession::LoopKey::loopSet);
    EXPECT_EQ(set.aUnits, 120);
    EXPECT_EQ(set.bUnits, 310);
    EXPECT_FALSE(session.loopStartUnits());
    EXPECT_EQ(session.settings().loop, (PracticeLoop{2400, 6200}));
    EXPECT_EQ(bytesOf("B-1"), "kelvo practice 1\nmirror no\nspeed 1\nloop 2400 6200\n");

    // Off, with or without a video.
    EXPECT_EQ(session.loopKey(std::nullopt, fps).outcome, PracticeSession::LoopKey::loopOff);
    EXPECT_FALSE(session.settings().loop);
    EXPECT_EQ(bytesOf("B-1"), "kelvo practice 1\nmirror no\nspeed 1\n");
}

// One row: two presses in the order made, the rate, then the section as returned in units and as
// kept in milliseconds. first may lie after second, but aUnits lies before bUnits.
struct SectionCase {
    const char* name;
    double first, second;  // the frames L was pressed on
    double fps;
    double aUnits, bUnits;
    PracticeLoop kept;
};

std::ostream& operator<<(std::ostream& out, const SectionCase& c) { return out << c.name; }

class LoopSection : public Practice, public ::testing::WithParamInterface<SectionCase> {};

TEST_P(LoopSection, RunsFromTheEarlierFrameToTheLaterAndIsKeptInMilliseconds)
{
    const SectionCase& c = GetParam();
    session.open("B-1");
    session.loopKey(c.first, c.fps);
    const PracticeSession::LoopKey set = session.loopKey(c.second, c.fps);
    ASSERT_EQ(set.outcome, PracticeSession::LoopKey::loopSet);
    EXPECT_EQ(set.aUnits, c.aUnits);
    EXPECT_EQ(set.bUnits, c.bUnits);
    EXPECT_EQ(readPracticeFile("B-1").loop, c.kept);
}

// BBeforeA presses 300 then 100 and gets 100 to 300. NeighbourFrames spans one frame, the two
// units from 40 to 42. OtherRate needs rounding to the nearest: 181 / (2 * 29.97) is 3.0197 s,
// kept as 3020 where cutting off would give 3019.
INSTANTIATE_TEST_SUITE_P(Table, LoopSection,
                         ::testing::Values(SectionCase{"AThenB", 150, 300, 25, 150, 300, {3000, 6000}},
                                           SectionCase{"BBeforeA", 300, 100, 25, 100, 300, {2000, 6000}},
                                           SectionCase{"NeighbourFrames", 40, 42, 25, 40, 42, {800, 840}},
                                           SectionCase{"FromTheStart", 0, 50, 25, 0, 50, {0, 1000}},
                                           SectionCase{"OtherRate", 60, 181, 29.97, 60, 181, {1001, 3020}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Practice, ANewVideoForgetsTheLoopStartButKeepsTheLoop)
{
    session.open("B-1");
    session.loopKey(100, fps);
    session.loopKey(200, fps);
    session.loopKey(std::nullopt, fps);
    session.loopKey(150, fps);
    ASSERT_TRUE(session.loopStartUnits());
    session.videoLoaded();
    EXPECT_FALSE(session.loopStartUnits());

    // A has to be marked afresh here. Had the 150 survived, this press would set 100 to 150 and
    // the next would turn it off.
    session.loopKey(100, fps);
    session.loopKey(200, fps);
    session.videoLoaded();
    EXPECT_EQ(session.settings().loop, (PracticeLoop{2000, 4000}));
}

struct LeftCase {
    const char* name;
    double units;
    std::optional<long> keptMs;
};

std::ostream& operator<<(std::ostream& out, const LeftCase& c) { return out << c.name; }

class PlaceLeft : public Practice, public ::testing::WithParamInterface<LeftCase> {};

// A video of 1000 units (20 s at 25 frames a second).
TEST_P(PlaceLeft, IsKeptOnlyPartway)
{
    const LeftCase& c = GetParam();
    // The file starts with a place at 5000 ms, so the empty rows prove that leaving near an end
    // clears an older place. Mirror is on so that the lesson has a tool in use.
    ASSERT_TRUE(writePracticeFile("B-1", {true, 1.0, std::nullopt, 5000L}));
    session.open("B-1");
    session.leaveAt(c.units, 1000, fps);
    EXPECT_EQ(session.settings().leftAtMs, c.keptMs);
    EXPECT_EQ(readPracticeFile("B-1").leftAtMs, c.keptMs);
}

// The place must lie more than one second, 50 units, from both ends: 50 is dropped and 51 kept as
// 51 * 20 = 1020 ms; 949 is 51 units from the end and kept, 950 is exactly 50 and dropped.
INSTANTIATE_TEST_SUITE_P(Table, PlaceLeft,
                         ::testing::Values(LeftCase{"AtTheStart", 0, std::nullopt},
                                           LeftCase{"WithinASecondOfTheStart", 50, std::nullopt},
                                           LeftCase{"JustPastASecond", 51, 1020L},
                                           LeftCase{"Middle", 500, 10000L},
                                           LeftCase{"JustBeforeTheLastSecond", 949, 18980L},
                                           LeftCase{"WithinTheLastSecond", 950, std::nullopt},
                                           LeftCase{"AtTheEnd", 1000, std::nullopt}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Practice, ThePlaceLeftIsWrittenOnlyWhenItChanges)
{
    // Mirror on makes this a lesson with a tool. Without one, a new place alone would not bring
    // the removed file back and the last expectation would fail.
    ASSERT_TRUE(writePracticeFile("B-1", {true, 1.0, std::nullopt, std::nullopt}));
    session.open("B-1");
    session.leaveAt(500, 1000, fps);
    ASSERT_EQ(readPracticeFile("B-1").leftAtMs, 10000L);
    std::remove(fileOf("B-1").c_str());
    session.leaveAt(500, 1000, fps);
    EXPECT_EQ(files(), std::vector<std::string>{}) << "the same place again writes nothing";
    session.leaveAt(600, 1000, fps);
    EXPECT_EQ(readPracticeFile("B-1").leftAtMs, 12000L);
}

TEST_F(Practice, ALessonWithoutToolsGetsNoFileUntilOneIsUsed)
{
    session.open("C-3");
    session.leaveAt(500, 1000, fps);
    session.setSpeed(1.0);
    session.loopKey(100, fps);
    session.loopKey(100, fps);
    session.videoLoaded();
    EXPECT_EQ(files(), std::vector<std::string>{});

    // The first tool used keeps the place left as well.
    session.toggleMirror();
    EXPECT_EQ(bytesOf("C-3"), "kelvo practice 1\nmirror yes\nspeed 1\nleft 10000\n");
}

TEST_F(Practice, NoLessonAndA0KeepNothing)
{
    session.open(std::nullopt);
    // With no lesson open there is no code to name a file by; the check for an empty folder at the
    // end covers these calls as well.
    session.toggleMirror();
    session.setSpeed(0.5);
    session.leaveAt(500, 1000, fps);
    EXPECT_EQ(session.settings().leftAtMs, std::nullopt) << "no lesson, no place";

    // A-0 takes the tools tried here but gets no file, so its settings last only while it stays
    // open.
    session.open("A-0");
    EXPECT_TRUE(session.toggleMirror());
    EXPECT_TRUE(session.setSpeed(0.5));
    session.loopKey(100, fps);
    EXPECT_EQ(session.loopKey(200, fps).outcome, PracticeSession::LoopKey::loopSet);
    EXPECT_TRUE(session.settings().toolsOn()) << "the tools work on it while it is current";
    EXPECT_EQ(files(), std::vector<std::string>{});
    // Opening the same code again does not carry the session's tools over; nothing was written, so
    // the defaults come back.
    session.open("A-0");
    EXPECT_EQ(session.settings(), PracticeSettings{});
}

}  // namespace
}  // namespace kelvo
