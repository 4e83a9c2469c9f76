#pragma once
// The sample lessons a new library starts with: a read-only library of the
// program folder (samples/wd/wd.ddt and samples/av/) whose lessons are added
// to the user's own library, records and media, once, when the library is new.
#include "library/library_files.h"
#include "platform/atomic_file.h"

namespace kelvo {

// Adds every lesson of the sample library to a library that has no database
// yet: first each lesson's files from the sample av/ (picture, video, notes,
// any <code>. file), then one write of the database with the lessons'
// records in slots 1 to k, in the samples' slot order. An interrupted fill
// leaves no database behind, so the next start fills again.
FileResult addSampleLessons(const LibraryFiles& samples, const LibraryFiles& library);

}  // namespace kelvo
