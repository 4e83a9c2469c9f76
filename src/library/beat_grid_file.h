#pragma once
// A lesson's beat grid as kept in av/<code>.beats beside its other files (so a
// deletion removes it and a lesson pack carries it).
//
// Short 8-bit text: a first line naming the format, the counts per cycle, the
// index of the first beat counted 1, then each beat's time in whole
// milliseconds from the video's first frame, one a line, ascending:
//     kelvo beats 1
//     counts 8
//     one 2
//     520
//     1020
//     ...
// A lesson whose video has no sound to count keeps that, so it is not
// analysed again at every look:
//     kelvo beats 1
//     no sound
// A missing file, or one that does not read exactly so, means "no grid yet".
// Written through the atomic replace.
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "library/beat_grid.h"
#include "library/library_files.h"
#include "platform/atomic_file.h"

namespace kelvo {

struct StoredBeats {
    enum class State { noGrid, noSound, grid };
    State state = State::noGrid;
    BeatGrid grid;  // when state is grid

    static StoredBeats none() { return {}; }
    static StoredBeats silent() { return {State::noSound, {}}; }
    static StoredBeats of(BeatGrid grid) { return {State::grid, std::move(grid)}; }
    bool operator==(const StoredBeats&) const = default;
};

// av/<code>.beats; nothing for a code that could name a file outside av/.
std::optional<std::string> beatGridFilePath(std::string_view trimmedCode,
                                            const LibraryFiles& files = LibraryFiles::installed());

// The file's bytes; a grid's times are rounded to whole milliseconds. noGrid
// has no bytes (it is the file's absence).
std::string beatGridBytes(const StoredBeats& beats);
// Nothing when the bytes are not a beat grid file as beatGridBytes writes it
// (unknown or repeated lines, counts outside 2 to 16, a first 1 outside the
// first cycle, times not ascending, fewer than two beats).
std::optional<StoredBeats> beatGridFromBytes(std::string_view bytes);

// The lesson's kept grid; missing, unreadable, damaged or an unsafe code all
// give noGrid.
StoredBeats readBeatGridFile(std::string_view trimmedCode, const LibraryFiles& files = LibraryFiles::installed());
// Keeps a grid or "no sound"; writing noGrid removes the file. An unsafe
// code is an error.
FileResult writeBeatGridFile(std::string_view trimmedCode, const StoredBeats& beats,
                             const LibraryFiles& files = LibraryFiles::installed());

}  // namespace kelvo
