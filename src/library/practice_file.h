#pragma once
// A lesson's practice tools as the user left them: mirror, practice speed,
// the section loop, the counts over the video and their count-in, and the
// position where the lesson was left, kept in
// av/<code>.practice beside the lesson's other files (so a deletion removes
// it and a lesson pack carries it).
//
// The file is short 8-bit text, one "name value" line per setting after a
// first line naming the format:
//     kelvo practice 1
//     mirror yes
//     speed 0.8
//     loop 12400 15000
//     counts yes
//     count-in no
//     left 83040
//     view side
//     take 2
// Times are whole milliseconds from the video's first frame. Mirror and
// speed are always written; loop and left only when set, counts only when
// on and count-in only when off (its default is on); view (a take beside
// the lesson, "side", or over it, "ghost") only when a take is shown, take
// (the number of the take shown) only when one was picked, the last added
// being shown otherwise. A missing file, or
// one that does not read exactly so, means nothing is saved. Written through
// the atomic replace; the tools of "A-0" are never kept.
#include <optional>
#include <string>
#include <string_view>

#include "library/library_files.h"
#include "platform/atomic_file.h"

namespace kelvo {

// The speeds a lesson can be practised at, slowest first; 1.0 is normal.
inline constexpr double practiceSpeeds[] = {0.5, 0.6, 0.7, 0.8, 0.9, 1.0, 1.1, 1.25};
inline constexpr double normalPracticeSpeed = 1.0;

struct PracticeLoop {
    long aMs = 0;  // the section's first frame
    long bMs = 0;  // its last frame, after a
    bool operator==(const PracticeLoop&) const = default;
};

// How a student's take shows with the lesson: not at all, beside it, or laid
// over it at half strength.
enum class TakeView { alone, sideBySide, ghost };

struct PracticeSettings {
    bool mirrored = false;
    double speed = normalPracticeSpeed;
    std::optional<PracticeLoop> loop;
    std::optional<long> leftAtMs;  // where the lesson was left partway
    bool counts = false;   // the count shown over the video (K)
    bool countIn = true;   // with counts on: the last counts of a cycle before each loop turn and play from a pause
    TakeView takeView = TakeView::alone;  // Y
    std::optional<int> take;              // the take picked from the menu; none: the last added

    // True while any tool is on or away from its default (the position left
    // at is no tool).
    bool toolsOn() const
    {
        return mirrored || speed != normalPracticeSpeed || loop.has_value() || counts || !countIn ||
               takeView != TakeView::alone || take.has_value();
    }
    bool operator==(const PracticeSettings&) const = default;
};

// av/<code>.practice; nothing for a code that could name a file outside av/.
std::optional<std::string> practiceFilePath(std::string_view trimmedCode,
                                            const LibraryFiles& files = LibraryFiles::installed());

std::string practiceBytes(const PracticeSettings& settings);
// Nothing when the bytes are not a practice file as practiceBytes writes it
// (unknown or repeated lines, a speed that is not one of practiceSpeeds, a
// loop whose end is not after its start, negative times).
std::optional<PracticeSettings> practiceFromBytes(std::string_view bytes);

// The lesson's saved tools; a missing, unreadable or damaged file, an unsafe
// code and "A-0" all give the defaults (everything off).
PracticeSettings readPracticeFile(std::string_view trimmedCode, const LibraryFiles& files = LibraryFiles::installed());
// True when the lesson has a practice file.
bool hasPracticeFile(std::string_view trimmedCode, const LibraryFiles& files = LibraryFiles::installed());
// Saves the tools; "A-0" writes nothing and succeeds, an unsafe code is an error.
FileResult writePracticeFile(std::string_view trimmedCode, const PracticeSettings& settings,
                             const LibraryFiles& files = LibraryFiles::installed());

}  // namespace kelvo
