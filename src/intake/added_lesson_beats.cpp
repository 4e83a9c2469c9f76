/*
 * Goes through the given codes in order and returns one result per code, running the beat analysis
 * just for lessons whose stored grid reads as noGrid.
 */
#include "intake/added_lesson_beats.h"

#include "library/beat_grid_file.h"
#include "music/lesson_beats.h"
#include "platform/code_page.h"

namespace kelvo {

std::vector<AddedLessonBeats> findBeatsOfAddedLessons(const std::vector<QString>& codes, const LibraryFiles& files)
{
    std::vector<AddedLessonBeats> results;
    for (const QString& code : codes) {
        const std::string bytes = toAnsi(code);
        AddedLessonBeats result{code, {}};
        if (readBeatGridFile(bytes, files).state == StoredBeats::State::noGrid) {
            const BeatFinding finding = findLessonBeats(bytes, files);
            // Outcomes other than failed leave problem empty, as does a skipped analysis.
            if (finding.outcome == BeatFinding::Outcome::failed)
                result.problem = finding.error;
        }
        results.push_back(result);
    }
    return results;
}

}  // namespace kelvo
