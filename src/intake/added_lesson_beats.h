#pragma once
// The beat of lessons just added or imported: each lesson that has no kept
// grid yet (a pack may carry one) is analysed. Runs after the lessons are in
// the library, so a failed analysis never undoes or fails an add: it leaves
// the lesson without a grid, to be found when counts are first wanted.
#include <QString>
#include <string>
#include <vector>

#include "library/library_files.h"

namespace kelvo {

struct AddedLessonBeats {
    QString code;
    std::string problem;  // why no grid was kept; empty when one was, or the lesson has no sound or no beat
};

std::vector<AddedLessonBeats> findBeatsOfAddedLessons(const std::vector<QString>& codes,
                                                      const LibraryFiles& files = LibraryFiles::installed());

}  // namespace kelvo
