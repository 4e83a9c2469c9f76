#pragma once
// The start-up's first step: this user's lesson library, made when the
// program keeps it in the user's data folder and it is not there yet, and
// filled once with the sample lessons.

namespace kelvo {

// A library that cannot be made or written, or a fill that fails, is
// reported with the folder and the reason and ends the program before
// anything else reads or writes a file.
void prepareLessonLibrary();

}  // namespace kelvo
