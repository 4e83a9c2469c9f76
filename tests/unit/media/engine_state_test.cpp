// The engine-side player state: how a load comes through, how play, pause and
// stop keep or leave the end of the file, which events of the engine count in
// which state, and what the component reports for each state.
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "case_names.h"
#include "media/engine_state.h"
#include "media/video_component.h"

namespace kelvo {
namespace {

using test::ByName;
using test::operator<<;

using S = EngineState;
using Step = EngineStep;

// One row: step taken in state from must lead to state to. Where both states are the same, the row
// checks that the step is ignored.
struct TransitionCase {
    const char* name;
    S from;
    Step step;
    S to;
};

class Transition : public ::testing::TestWithParam<TransitionCase> {};

TEST_P(Transition, LeadsTo)
{
    const TransitionCase& c = GetParam();
    // The states are compared as numbers, so a failure prints two plain integers.
    EXPECT_EQ(int(nextState(c.from, c.step)), int(c.to));
}

// A load passes through LoadAsked, Opening and Opened to Stopped, the first of these that counts
// as loaded. In LoadAsked a failure still belongs to the file before, so it is ignored until
// FileStarted arrives; in Opening the same step means Failed. Being at the end is part of the
// state: Play in PausedAtEnd gives PlayedToEnd and not Playing, and it takes Seeked or EndLeft to
// get away from the end.
const TransitionCase transitions[] = {
    // A load: asked, started, opened, first frame.
    {"LoadFromAnyState", S::PausedAtEnd, Step::Load, S::LoadAsked},
    {"StartOfTheAskedFile", S::LoadAsked, Step::FileStarted, S::Opening},
    {"EndOfTheFileBeforeIsNoFailure", S::LoadAsked, Step::FileFailed, S::LoadAsked},
    {"OpenedFile", S::Opening, Step::FileLoaded, S::Opened},
    {"EndBeforeOpenFails", S::Opening, Step::FileEnded, S::Failed},
    {"ErrorBeforeOpenFails", S::Opening, Step::FileFailed, S::Failed},
    {"EndAfterOpenWaitsForTheFrame", S::Opened, Step::FileEnded, S::Opened},
    {"FirstFrameMakesItStopped", S::Opened, Step::Ready, S::Stopped},
    {"LoadedTooEarlyIsIgnored", S::LoadAsked, Step::FileLoaded, S::LoadAsked},
    {"UnloadEmpties", S::Playing, Step::Unload, S::Empty},
    // Play, pause and stop while loaded.
    {"Play", S::Stopped, Step::Play, S::Playing},
    {"Pause", S::Playing, Step::Pause, S::Paused},
    {"ResumeFromPause", S::Paused, Step::Play, S::Playing},
    {"Stop", S::Paused, Step::Stop, S::Stopped},
    {"PlayWithNothingLoaded", S::Empty, Step::Play, S::Empty},
    {"PauseOfAFailedFile", S::Failed, Step::Pause, S::Failed},
    // The end of the file.
    {"PlayingReachesTheEnd", S::Playing, Step::EndReached, S::PlayedToEnd},
    {"PausedAtTheEnd", S::Paused, Step::EndReached, S::PausedAtEnd},
    {"StoppedAtTheEnd", S::Stopped, Step::EndReached, S::StoppedAtEnd},
    {"EndWhileOpeningDoesNotCount", S::Opened, Step::EndReached, S::Opened},
    {"EndWithNothingLoaded", S::Empty, Step::EndReached, S::Empty},
    {"PauseKeepsTheEnd", S::PlayedToEnd, Step::Pause, S::PausedAtEnd},
    {"PlayKeepsTheEnd", S::PausedAtEnd, Step::Play, S::PlayedToEnd},
    {"StopKeepsTheEnd", S::PlayedToEnd, Step::Stop, S::StoppedAtEnd},
    {"SeekLeavesTheEndStillPlaying", S::PlayedToEnd, Step::Seeked, S::Playing},
    {"SeekLeavesTheEndStillPaused", S::PausedAtEnd, Step::Seeked, S::Paused},
    {"EngineLeavesTheEndStillStopped", S::StoppedAtEnd, Step::EndLeft, S::Stopped},
    {"SeekAwayFromTheMiddle", S::Paused, Step::Seeked, S::Paused},
    // Files ending under a loaded video.
    {"NormalEndOfFileKeepsIt", S::Playing, Step::FileEnded, S::Playing},
    {"ReadErrorEndsIt", S::Playing, Step::FileFailed, S::Failed},
    {"ReadErrorAtTheEnd", S::StoppedAtEnd, Step::FileFailed, S::Failed},
};

// ByName turns the name of a row into the name of its test, so a new row needs a unique name made
// of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Table, Transition, ::testing::ValuesIn(transitions),
                         ByName());

// The component knows just stopped, paused and playing, so several engine states share one report.
// PlayedToEnd is the odd one: it reports stopped, yet play still counts as held, which is why a
// seek from there goes on playing.
TEST(EngineState, ReportsPlayingPausedOrStoppedAndWhetherLoadedAndAtTheEnd)
{
    constexpr int stopped = VideoComponent::Stopped;
    constexpr int paused = VideoComponent::Paused;
    constexpr int playing = VideoComponent::Playing;
    struct Case {
        S state;
        int reported;
        bool loaded, atEnd;
    };
    // The states of a load in progress look the same from outside as Empty and Failed: stopped,
    // not loaded and not at the end.
    const Case cases[] = {
        {S::Empty, stopped, false, false},       {S::LoadAsked, stopped, false, false},
        {S::Opening, stopped, false, false},     {S::Opened, stopped, false, false},
        {S::Failed, stopped, false, false},      {S::Stopped, stopped, true, false},
        {S::Paused, paused, true, false},        {S::Playing, playing, true, false},
        {S::StoppedAtEnd, stopped, true, true},  {S::PausedAtEnd, paused, true, true},
        {S::PlayedToEnd, stopped, true, true},
    };
    for (const Case& c : cases) {
        // All rows run in one test, so the trace tells which state a failed check belongs to.
        SCOPED_TRACE("state " + std::to_string(int(c.state)));
        EXPECT_EQ(componentState(c.state), c.reported);
        EXPECT_EQ(isLoaded(c.state), c.loaded);
        EXPECT_EQ(isAtEnd(c.state), c.atEnd);
        // The expected value comes from the state itself, because the reported value cannot tell
        // PlayedToEnd from StoppedAtEnd.
        EXPECT_EQ(isPlayHeld(c.state), c.state == S::Playing || c.state == S::PlayedToEnd);
    }
}

}  // namespace
}  // namespace kelvo
