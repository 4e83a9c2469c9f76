#pragma once
// A student's takes of a lesson: videos of themself dancing the lesson's
// figure, kept beside the lesson's files as av/<code>.take<N>.<ext> (N = 1,
// 2, ...; the extension of a lesson video), and how each lines up with the
// lesson, kept in av/<code>.takes. Both are the lesson's files (their names
// begin with its name and a dot), so a deletion removes them and a lesson
// pack with the practice files carries them. A take's name is never the
// lesson's video: that is av/<code> with a video extension and nothing between.
//
// The alignment file is short 8-bit text: a first line naming the format,
// then one line per take, ascending by N, four fields apart by a TAB: N, the
// offset in seconds with three decimals (the take shows the lesson's moment
// t at its own time t + offset), "music" when the offset was found from the
// two sound tracks, "none" when they did not line up (offset 0) or "hand"
// when the offset was shifted by hand since (< and > in the lesson window),
// and the take's file name in av/:
//     kelvo takes 1
//     1	3.000	music	B-9.take1.mp4
//     2	0.000	none	B-9.take2.mov
// A missing file, or one that does not read exactly so, lists no takes; the
// take files stay where they are. Written through the atomic replace.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "library/library_files.h"
#include "platform/atomic_file.h"

namespace kelvo {

// Takes are numbered 1 to this.
inline constexpr int mostTakeNumber = 9999;
// Offsets beyond ten hours either way are no alignment.
inline constexpr long largestTakeOffsetMs = 36'000'000L;

struct LessonTake {
    int number = 0;
    long offsetMs = 0;        // the take shows the lesson's moment t at its own t + offset
    bool linedUp = false;     // found from the sound; false: offset 0, not lined up
    std::string fileName;     // in av/: <media name>.take<N><video extension>
    bool shiftedByHand = false;  // the offset was shifted by hand since: written "hand", read back not linedUp
    bool operator==(const LessonTake&) const = default;
};

// av/<code>.takes; nothing for a code that could name a file outside av/.
std::optional<std::string> takesFilePath(std::string_view trimmedCode,
                                         const LibraryFiles& files = LibraryFiles::installed());

// The name take N of a lesson with this media name takes for a video
// extension (".mp4"): "B-9.take1.mp4".
std::string takeFileName(std::string_view lessonMediaName, int number, std::string_view videoExtension);
// The take's number when fileName is a take's name of that lesson (its media
// name, ".take", N without leading zeros, a lesson video extension).
std::optional<int> takeNumberOf(std::string_view fileName, std::string_view lessonMediaName);

std::string takesBytes(const std::vector<LessonTake>& takes);
// Nothing when the bytes are not an alignment file of the lesson with this
// media name as takesBytes writes it (numbers not ascending or outside 1 to
// mostTakeNumber, an offset not written with three decimals or beyond
// largestTakeOffsetMs, a "none" take with an offset, a file name that is not
// that take's, unknown lines).
std::optional<std::vector<LessonTake>> takesFromBytes(std::string_view bytes, std::string_view lessonMediaName);

// The lesson's listed takes; missing, unreadable, damaged or an unsafe code
// all give none.
std::vector<LessonTake> readTakesFile(std::string_view trimmedCode, const LibraryFiles& files = LibraryFiles::installed());
// Keeps the list; an empty list removes the file. An unsafe code is an error.
FileResult writeTakesFile(std::string_view trimmedCode, const std::vector<LessonTake>& takes,
                          const LibraryFiles& files = LibraryFiles::installed());

}  // namespace kelvo
