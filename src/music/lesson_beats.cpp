/*
 * Gets a lesson's beat grid either by analysing its video's sound or by laying out a steady beat
 * from given values. Both ways look the video up first and end in the same step, which rounds the
 * beats, writes them to the lesson's beats file and returns the result. Problems come back as a
 * finding with an error text.
 */
#include "music/lesson_beats.h"

#include <cmath>
#include <filesystem>

#include "library/lesson_files.h"
#include "music/sound_decoding.h"
#include "platform/install_paths.h"

namespace kelvo {

namespace {

// The outcome is left at its default, which is failed.
BeatFinding failed(std::string error)
{
    BeatFinding finding;
    finding.error = std::move(error);
    return finding;
}

// Keeps the finding; its grid is returned as kept, in whole milliseconds.
BeatFinding kept(std::string_view trimmedCode, const LibraryFiles& files, BeatFinding finding)
{
    // A beat at 12.34567 s becomes 12.346 s.
    for (double& beat : finding.grid.beats)
        beat = std::round(beat * 1000) / 1000;
    const StoredBeats stored =
        finding.outcome == BeatFinding::Outcome::noSound ? StoredBeats::silent() : StoredBeats::of(finding.grid);
    // A failed write replaces the whole finding, so a caller that sees found can rely on the grid
    // being stored.
    if (const FileResult written = writeBeatGridFile(trimmedCode, stored, files); !written)
        return failed(written.error);
    return finding;
}

}  // namespace

std::optional<std::string> lessonVideoIn(std::string_view trimmedCode, const LibraryFiles& files)
{
    const std::optional<std::string> video = lessonVideoFile(trimmedCode, files);
    std::error_code error;
    // With the error_code overload, a path that cannot be examined counts as no video instead of
    // throwing.
    if (!video || !std::filesystem::is_regular_file(std::filesystem::path(*video), error))
        return std::nullopt;
    return video;
}

BeatFinding findLessonBeats(std::string_view trimmedCode, const LibraryFiles& files, const TrackerHints& hints)
{
    const auto video = lessonVideoIn(trimmedCode, files);
    if (!video)
        return failed("The lesson \"" + std::string(trimmedCode) + "\" has no video in " + files.mediaFolder);
    DecodedSound sound = decodeSound(*video);
    BeatFinding finding;
    switch (sound.outcome) {
    case DecodedSound::Outcome::failed:
        return failed(sound.error);
    case DecodedSound::Outcome::noSound:
        finding.outcome = BeatFinding::Outcome::noSound;
        return kept(trimmedCode, files, finding);
    case DecodedSound::Outcome::sound:
        break;
    }
    // decodeSound was called without a rate, so the samples are at trackerSampleRate, which
    // trackBeats requires.
    const std::optional<BeatGrid> grid = trackBeats(sound.samples, hints);
    if (!grid) {
        // Returning without going through kept leaves an earlier stored grid untouched.
        finding.outcome = BeatFinding::Outcome::noBeat;
        finding.error = "No beat found in the sound of lesson \"" + std::string(trimmedCode) + "\"";
        return finding;
    }
    finding.outcome = BeatFinding::Outcome::found;
    finding.grid = *grid;
    return kept(trimmedCode, files, finding);
}

TrackerHints hintsFrom(const StoredBeats& kept)
{
    TrackerHints hints;
    // In other states both hints stay empty, and the tracker falls back to 120 beats a minute and
    // chooses the counts itself.
    if (kept.state == StoredBeats::State::grid) {
        hints.bpm = gridTempo(kept.grid);
        hints.countsPerCycle = kept.grid.countsPerCycle;
    }
    return hints;
}

BeatFinding setLessonBeats(std::string_view trimmedCode, const LibraryFiles& files, double bpm, double firstOne,
                           int countsPerCycle)
{
    const auto video = lessonVideoIn(trimmedCode, files);
    if (!video)
        return failed("The lesson \"" + std::string(trimmedCode) + "\" has no video in " + files.mediaFolder);
    const auto length = mediaDurationSeconds(*video);
    if (!length)
        return failed("Cannot read the length of " + *video);
    if (firstOne >= *length)
        return failed("The first 1 is after the end of the lesson's video");
    BeatFinding finding;
    finding.outcome = BeatFinding::Outcome::found;
    finding.grid = steadyGrid(bpm, firstOne, countsPerCycle, *length, false);
    // Checked before keeping, so a grid that fails is not written. At 60 bpm in a 10 s video, a
    // first 1 at 9.8 s leaves no room for a second beat.
    if (!isValidGrid(finding.grid))
        return failed("The lesson's video is too short for two beats at that tempo after the first 1");
    return kept(trimmedCode, files, finding);
}

}  // namespace kelvo
