/*
 * Turns a lesson's beats into the text of its file and back, and reads, replaces or removes that
 * file. Reading is strict: beatGridFromBytes accepts a text whole or not at all, and
 * readBeatGridFile turns a failure into noGrid. Writing passes its own bytes through the same
 * parser before it touches the kept file, so the two directions must change together.
 */
#include "library/beat_grid_file.h"

#include <cmath>
#include <filesystem>

#include "library/lesson_files.h"
#include "library/small_file.h"
#include "platform/install_paths.h"

namespace kelvo {

namespace {

// Compared as a whole line, so changing it makes the files already written read as no grid.
constexpr std::string_view formatLine = "kelvo beats 1";
constexpr std::string_view noSoundLine = "no sound";
// Three hours at 300 beats a minute come to under 0.5 MB: a bigger file is no grid.
constexpr qint64 largestFile = 1 << 20;

// The text after "name " on a line, when the line is that.
std::optional<std::string_view> valueOf(std::string_view line, std::string_view name)
{
    // The value must have at least one character, so "counts " alone is refused. The length is
    // tested first, which keeps the index of the blank inside the line.
    if (line.size() <= name.size() + 1 || line.substr(0, name.size()) != name || line[name.size()] != ' ')
        return std::nullopt;
    return line.substr(name.size() + 1);
}

}  // namespace

std::optional<std::string> beatGridFilePath(std::string_view trimmedCode, const LibraryFiles& files)
{
    return mediaFile(trimmedCode, ".beats", files);
}

std::string beatGridBytes(const StoredBeats& beats)
{
    // No bytes stand for no grid, and beatGridFromBytes refuses them, so this state must not reach
    // the file as text.
    if (beats.state == StoredBeats::State::noGrid)
        return {};
    std::string bytes(formatLine);
    bytes += '\n';
    if (beats.state == StoredBeats::State::noSound)
        return bytes + std::string(noSoundLine) + '\n';
    bytes += "counts " + std::to_string(beats.grid.countsPerCycle) + '\n';
    bytes += "one " + std::to_string(beats.grid.firstOne) + '\n';
    // Rounded to the nearest millisecond, so 0.5204 s is written as 520 and reads back as 0.52.
    for (const double seconds : beats.grid.beats)
        bytes += std::to_string(std::lround(seconds * 1000)) + '\n';
    return bytes;
}

std::optional<StoredBeats> beatGridFromBytes(std::string_view bytes)
{
    // A file cut off within a line is refused here. The closing line break also means that find
    // below always succeeds, so end + 1 stays within the bytes.
    if (bytes.empty() || bytes.back() != '\n')
        return std::nullopt;
    std::size_t lineNumber = 0;
    StoredBeats read;
    read.state = StoredBeats::State::grid;
    bool noSound = false;
    // Below 0, so that a first beat at 0 ms passes the ascending test.
    long lastMs = -1;
    while (!bytes.empty()) {
        const std::size_t end = bytes.find('\n');
        std::string_view line = bytes.substr(0, end);
        bytes.remove_prefix(end + 1);
        // A file that went through an editor on Windows reads the same.
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        const std::size_t n = lineNumber++;
        if (n == 0) {
            if (line != formatLine)
                return std::nullopt;
        } else if (n == 1 && line == noSoundLine) {
            noSound = true;
        } else if (noSound) {
            // "no sound" must be the last line; even a blank one after it makes the text invalid.
            return std::nullopt;
        } else if (n == 1) {
            const auto value = valueOf(line, "counts");
            const auto counts = value ? readWholeNumber(*value) : std::nullopt;
            if (!counts || *counts < fewestCountsPerCycle || *counts > mostCountsPerCycle)
                return std::nullopt;
            read.grid.countsPerCycle = static_cast<int>(*counts);
        } else if (n == 2) {
            const auto value = valueOf(line, "one");
            const auto one = value ? readWholeNumber(*value) : std::nullopt;
            // Depends on the counts line having been read before: with 6 counts, a first 1 of 6 is
            // refused.
            if (!one || *one >= read.grid.countsPerCycle)
                return std::nullopt;
            read.grid.firstOne = static_cast<int>(*one);
        } else {
            const auto ms = readWholeNumber(line);
            // Under 100 hours, so every time is a whole number of milliseconds in a double.
            if (!ms || *ms <= lastMs || *ms > 360'000'000L)
                return std::nullopt;
            lastMs = *ms;
            read.grid.beats.push_back(static_cast<double>(*ms) / 1000);
        }
    }
    if (noSound)
        return StoredBeats::silent();
    // Catches what no single line shows, such as a text that ends after its header or has just one
    // beat.
    if (!isValidGrid(read.grid))
        return std::nullopt;
    return read;
}

StoredBeats readBeatGridFile(std::string_view trimmedCode, const LibraryFiles& files)
{
    const auto path = beatGridFilePath(trimmedCode, files);
    if (!path)
        return {};
    const std::optional<QByteArray> bytes = readSmallFile(*path, largestFile);
    if (!bytes)
        return {};
    // The view points into bytes, which must outlive the parsing.
    return beatGridFromBytes(std::string_view(bytes->constData(), static_cast<std::size_t>(bytes->size())))
        .value_or(StoredBeats{});
}

FileResult writeBeatGridFile(std::string_view trimmedCode, const StoredBeats& beats, const LibraryFiles& files)
{
    const auto path = beatGridFilePath(trimmedCode, files);
    if (!path)
        return FileResult::failure("Cannot keep the beat of lesson \"" + std::string(trimmedCode) +
                                   "\": its code cannot name a file in " + files.mediaFolder);
    if (beats.state == StoredBeats::State::noGrid) {
        std::error_code error;
        // Removing a file that is not there sets no error, so writing noGrid twice succeeds.
        std::filesystem::remove(*path, error);
        if (error)
            return FileResult::failure("Cannot delete " + *path + ": " + error.message());
        return {};
    }
    // The file must read back as written: at least two beats, in order,
    // apart by a millisecond or more once rounded.
    const std::string bytes = beatGridBytes(beats);
    // Beats at 1.0001 and 1.0004 both become 1000 and are refused. As this comes before the
    // replace, the file kept so far stays as it was.
    if (!beatGridFromBytes(bytes))
        return FileResult::failure("Cannot keep the beat of lesson \"" + std::string(trimmedCode) +
                                   "\": the grid has fewer than two beats or beats out of order");
    return replaceFileContents(*path, bytes);
}

}  // namespace kelvo
