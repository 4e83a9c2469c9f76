#pragma once
// A student's takes of a lesson, for the command and (later) the window:
// add a video as the lesson's next take and line it up with the lesson by
// the music, list the takes, remove one. The files and their alignment file
// are library/take_file.h's.
#include <string>
#include <vector>

#include <QString>

#include "intake/lesson_intake.h"
#include "library/library_files.h"
#include "library/take_file.h"

namespace kelvo {

struct TakeAdding {
    IntakeResult result;
    LessonTake take;          // when done: its number, offset, file name
    std::string notLinedUp;   // when done but not lined up: why ("" when lined up)
};

// Copies the video (never moves it) into av/ as the lesson's next take
// (one above every take listed or present in av/), lines it up with the
// lesson's video by their sound, and lists it in av/<code>.takes. A take
// that does not line up is kept with offset 0 and notLinedUp saying why.
// Refused, with the library as it was: a code no lesson has, a file that
// cannot be read or is not of a kind lessons use, a video without a picture
// track, a take's name another lesson's files would claim.
TakeAdding addTake(const QString& code, const QString& video, const LibraryFiles& files = LibraryFiles::installed());

struct TakeListing {
    IntakeResult result;             // refused: no such lesson, or an unreadable database
    std::vector<LessonTake> takes;   // ascending by number
};
TakeListing listTakes(const QString& code, const LibraryFiles& files = LibraryFiles::installed());

// Deletes take N's file and its line. Refused when the lesson has no take N
// (neither listed nor in av/).
IntakeResult removeTake(const QString& code, int number, const LibraryFiles& files = LibraryFiles::installed());

}  // namespace kelvo
