#pragma once
// What the engine does with the lesson's file, as one value, and every way it
// moves from one value to the next. The video component reports only
// playing, paused or stopped; the engine side also knows how far a load has
// come and whether the picture sits at the end of the file, which decides
// what the position reads and whether play may go on.
namespace kelvo {

enum class EngineState {
    Empty,         // nothing loaded
    LoadAsked,     // loadfile sent: events of the file before may still arrive
    Opening,       // the engine started on the file
    Opened,        // the file is open; its first frame is on the way
    Failed,        // the engine ended the file: it could not open it, or reading failed during play
    Stopped,       // loaded and held: after the load or a stop
    Paused,        // held by pause
    Playing,
    StoppedAtEnd,  // held at the end of the file
    PausedAtEnd,   // paused at the end of the file
    PlayedToEnd,   // played to its end: the last frame stays
};

enum class EngineStep {
    Load,        // a file is asked for
    FileStarted, // the engine started on a file
    FileLoaded,  // ... and opened it
    FileEnded,   // the engine ended a file
    FileFailed,  // the engine ended a file with an error
    Ready,       // the load is done: the first frame shows
    Unload,      // the file is let go, or its load given up
    Play,
    Pause,
    Stop,
    Seeked,      // a seek was sent: the picture leaves the end
    EndLeft,     // the engine reports it is no longer at the end
    EndReached,  // the engine reports the end of the file
};

EngineState nextState(EngineState state, EngineStep step);

// A file is loaded and can play.
bool isLoaded(EngineState state);
// The picture sits at the end of the file.
bool isAtEnd(EngineState state);
// Play was the last of play, pause and stop: a play that reaches the end ends the video.
bool isPlayHeld(EngineState state);
// What the component reports: VideoComponent::Playing, Paused or Stopped.
int componentState(EngineState state);

}  // namespace kelvo
