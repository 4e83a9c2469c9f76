/*
 * Works out the engine's next state from the present one and a step, with no state of its own. A
 * load passes through LoadAsked, Opening and Opened to Stopped, and a step that does not fit the
 * present state leaves it as it is. A loaded state joins two facts, how the file is held and
 * whether it is at the end; heldAs and held take them apart and join them again.
 */
#include "media/engine_state.h"

#include "media/video_component.h"

namespace kelvo {

namespace {

using S = EngineState;

// How a loaded file is held, leaving aside whether it is at the end.
S heldAs(S state)
{
    // Meant for loaded states: the default stands for Playing and PlayedToEnd, and would turn an
    // unloaded state into Playing.
    switch (state) {
    case S::Stopped:
    case S::StoppedAtEnd: return S::Stopped;
    case S::Paused:
    case S::PausedAtEnd: return S::Paused;
    default: return S::Playing;
    }
}

// Held stopped, paused or playing, at the end or not.
S held(S how, bool atEnd)
{
    if (!atEnd)
        return how;
    switch (how) {
    case S::Stopped: return S::StoppedAtEnd;
    case S::Paused: return S::PausedAtEnd;
    default: return S::PlayedToEnd;
    }
}

}  // namespace

bool isLoaded(EngineState state)
{
    switch (state) {
    case S::Stopped:
    case S::Paused:
    case S::Playing:
    case S::StoppedAtEnd:
    case S::PausedAtEnd:
    case S::PlayedToEnd:
        return true;
    default:
        return false;
    }
}

bool isAtEnd(EngineState state)
{
    return state == S::StoppedAtEnd || state == S::PausedAtEnd || state == S::PlayedToEnd;
}

bool isPlayHeld(EngineState state)
{
    return state == S::Playing || state == S::PlayedToEnd;
}

int componentState(EngineState state)
{
    // PlayedToEnd takes the default too: a video that ran out reports Stopped, although isPlayHeld
    // still says yes.
    switch (state) {
    case S::Playing: return VideoComponent::Playing;
    case S::Paused:
    case S::PausedAtEnd: return VideoComponent::Paused;
    default: return VideoComponent::Stopped;
    }
}

EngineState nextState(EngineState state, EngineStep step)
{
    const bool loaded = isLoaded(state);
    const bool atEnd = isAtEnd(state);
    switch (step) {
    case EngineStep::Load:
        return S::LoadAsked;
    case EngineStep::FileStarted:
        return state == S::LoadAsked ? S::Opening : state;
    case EngineStep::FileLoaded:
        return state == S::Opening ? S::Opened : state;
    // In LoadAsked this is the end of the file before, so the new load goes on.
    case EngineStep::FileEnded:
        // Ended before it was open: unreadable, not a media file, or a
        // playlist that would hand over to other files.
        return state == S::Opening ? S::Failed : state;
    case EngineStep::FileFailed:
        return state == S::Opening || loaded ? S::Failed : state;
    case EngineStep::Ready:
        return state == S::Opened ? S::Stopped : state;
    case EngineStep::Unload:
        return S::Empty;
    // Play, pause and stop keep the end: Play in PausedAtEnd gives PlayedToEnd, not Playing.
    // Seeked or EndLeft must come first.
    case EngineStep::Play:
        return loaded ? held(S::Playing, atEnd) : state;
    case EngineStep::Pause:
        return loaded ? held(S::Paused, atEnd) : state;
    case EngineStep::Stop:
        return loaded ? held(S::Stopped, atEnd) : state;
    case EngineStep::Seeked:
    case EngineStep::EndLeft:
        return atEnd ? heldAs(state) : state;
    case EngineStep::EndReached:
        // heldAs drops an end already noted. Without it a second EndReached in PausedAtEnd would
        // reach the default in held and become PlayedToEnd.
        return loaded ? held(heldAs(state), true) : state;
    }
    return state;
}

}  // namespace kelvo
