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

// This user's lesson library made ready for use: when the program keeps it
// in the user's data folder, the folder, wd/ and av/ are made where missing
// and a library without a database is filled with the program folder's
// sample lessons (unless KELVO_NO_SAMPLES is "1"). A library named by
// QORVAST_ROOT or kept in the program folder is used as it stands. The
// error names the folder and the reason.
FileResult prepareUserLibrary();

}  // namespace kelvo
