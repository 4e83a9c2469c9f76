#pragma once
// A lesson pack opened from the desktop (double-click, xdg-open): the
// program started with the file imports it as the lesson window does and
// shows the lesson window on the first lesson added; a program already
// running for this user and library does it instead, and comes to the front.
#include <optional>
#include <string>
#include <vector>

#include <QString>

#include "builds/build_profile.h"

namespace kelvo {

// The pack the process was started with; read before Qt sees the command
// line, which gives Qt nothing of it (no argument changes anything else).
std::optional<QString> startPack(int argc, char** argv);

// The arguments a hand-over to another build passes on: the pack, if any.
std::vector<std::string> handOverArguments(const std::optional<QString>& pack);

// True when a program already running for this user and library took the
// pack over: this process has nothing left to do.
bool passPackToRunningProgram(const QString& pack);

// After the start-up has shown its first window: listens for packs handed
// over by later starts, and opens the start's own pack.
void startLessonPackOpening(const BuildProfile& profile, const std::optional<QString>& pack);

// Shows the lesson window (as View Lessons does), brings it to the front and
// imports the pack there once it is free.
void openLessonPack(const BuildProfile& profile, const QString& pack);

}  // namespace kelvo
