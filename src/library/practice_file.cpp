/*
 * Turns a lesson's practice settings into short lines of text and back, and keeps that text in a
 * file named after the lesson's code. Saving builds the whole text in memory and hands it to the
 * file replacement in one piece. Loading reads a small file and parses it strictly: one bad line
 * rejects the whole file, and the caller then gets the defaults. Writer and parser share the
 * format line but spell out the setting names separately, so a new setting must be added to both,
 * or the parser refuses what the writer makes.
 */
#include "library/practice_file.h"

#include <charconv>
#include <cmath>
#include <set>
#include <vector>

#include <QFile>

#include "library/lesson_deletion.h"
#include "library/lesson_files.h"
#include "library/small_file.h"
#include "library/take_file.h"

namespace kelvo {

namespace {

constexpr std::string_view formatLine = "kelvo practice 1";

// to_chars gives the shortest text that reads back as the same double, with a period in every
// locale: 0.8 gives "0.8" and 1.0 gives "1". It writes no terminating zero, so the string is built
// from the end pointer.
std::string numberText(double value)
{
    char text[32];
    const auto written = std::to_chars(text, text + sizeof text, value);
    return std::string(text, written.ptr);
}

std::optional<long> readMilliseconds(std::string_view text)
{
    long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character it cannot use, so "12x" would pass as 12 without the
    // check on the end. Empty text is an error already.
    if (error != std::errc() || end != text.data() + text.size() || value < 0)
        return std::nullopt;
    return value;
}

std::optional<double> readSpeed(std::string_view text)
{
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    // Returns the table's own constant rather than the parsed value, so that the exact comparisons
    // in PracticeSettings hold.
    for (const double speed : practiceSpeeds) {
        if (std::abs(speed - value) < 1e-9)
            return speed;
    }
    return std::nullopt;
}

// The result has at least one part, so front() is valid even for empty text. Doubled separators
// give an empty part: "loop 1  2" has four words and is refused. The parts point into the caller's
// bytes.
std::vector<std::string_view> splitOn(std::string_view text, char separator)
{
    std::vector<std::string_view> parts;
    for (;;) {
        const auto at = text.find(separator);
        parts.push_back(text.substr(0, at));
        if (at == std::string_view::npos)
            return parts;
        text.remove_prefix(at + 1);
    }
}

}  // namespace

std::optional<std::string> practiceFilePath(std::string_view trimmedCode, const LibraryFiles& files)
{
    return mediaFile(trimmedCode, ".practice", files);
}

// Default settings give just three lines: the format line, "mirror no" and "speed 1".
std::string practiceBytes(const PracticeSettings& settings)
{
    std::string bytes(formatLine);
    bytes += "\nmirror ";
    bytes += settings.mirrored ? "yes" : "no";
    bytes += "\nspeed " + numberText(settings.speed) + "\n";
    if (settings.loop)
        bytes += "loop " + std::to_string(settings.loop->aMs) + " " + std::to_string(settings.loop->bMs) + "\n";
    if (settings.counts)
        bytes += "counts yes\n";
    if (!settings.countIn)
        bytes += "count-in no\n";
    if (settings.leftAtMs)
        bytes += "left " + std::to_string(*settings.leftAtMs) + "\n";
    if (settings.takeView != TakeView::alone)
        bytes += settings.takeView == TakeView::ghost ? "view ghost\n" : "view side\n";
    if (settings.take)
        bytes += "take " + std::to_string(*settings.take) + "\n";
    return bytes;
}

std::optional<PracticeSettings> practiceFromBytes(std::string_view bytes)
{
    // The final line break shows that the last line is whole: "left 83040" cut to "left 83" would
    // otherwise read as a valid time.
    if (bytes.empty() || bytes.back() != '\n')
        return std::nullopt;
    // Left in place, this line break would yield an empty last line, refused below as an unknown
    // name.
    bytes.remove_suffix(1);
    std::vector<std::string_view> lines = splitOn(bytes, '\n');
    for (std::string_view& line : lines) {
        // A file that went through an editor on Windows reads the same.
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
    }
    if (lines.front() != formatLine)
        return std::nullopt;

    PracticeSettings settings;
    std::set<std::string_view> seen;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const std::vector<std::string_view> words = splitOn(lines[i], ' ');
        const std::string_view name = words.front();
        if (!seen.insert(name).second)
            return std::nullopt;
        if (name == "mirror" && words.size() == 2 && (words[1] == "yes" || words[1] == "no")) {
            settings.mirrored = words[1] == "yes";
        } else if (name == "speed" && words.size() == 2) {
            const auto speed = readSpeed(words[1]);
            if (!speed)
                return std::nullopt;
            settings.speed = *speed;
        } else if (name == "loop" && words.size() == 3) {
            const auto a = readMilliseconds(words[1]);
            const auto b = readMilliseconds(words[2]);
            if (!a || !b || *b <= *a)
                return std::nullopt;
            settings.loop = PracticeLoop{*a, *b};
        } else if ((name == "counts" || name == "count-in") && words.size() == 2 &&
                   (words[1] == "yes" || words[1] == "no")) {
            (name == "counts" ? settings.counts : settings.countIn) = words[1] == "yes";
        } else if (name == "view" && words.size() == 2 && (words[1] == "side" || words[1] == "ghost")) {
            settings.takeView = words[1] == "side" ? TakeView::sideBySide : TakeView::ghost;
        } else if (name == "take" && words.size() == 2) {
            const auto number = readMilliseconds(words[1]);
            // Comparing the number's text with the word refuses other spellings: "02" reads as 2,
            // which prints as "2". The range is checked before the cast to int.
            if (!number || *number < 1 || *number > mostTakeNumber || std::to_string(*number) != words[1])
                return std::nullopt;
            settings.take = static_cast<int>(*number);
        } else if (name == "left" && words.size() == 2) {
            settings.leftAtMs = readMilliseconds(words[1]);
            if (!settings.leftAtMs)
                return std::nullopt;
        } else {
            return std::nullopt;
        }
    }
    // Other settings may be absent and keep their defaults.
    if (!seen.contains("mirror") || !seen.contains("speed"))
        return std::nullopt;
    return settings;
}

PracticeSettings readPracticeFile(std::string_view trimmedCode, const LibraryFiles& files)
{
    const auto path = practiceFilePath(trimmedCode, files);
    if (!path || isProtectedLesson(trimmedCode))
        return {};
    // Far more than any practice file holds: a bigger file is no practice file.
    constexpr qint64 largestFile = 4096;
    const std::optional<QByteArray> bytes = readSmallFile(*path, largestFile);
    if (!bytes)
        return {};
    return practiceFromBytes(std::string_view(bytes->constData(), static_cast<std::size_t>(bytes->size())))
        .value_or(PracticeSettings{});
}

// Tells only that the file exists; a damaged one also counts, though readPracticeFile gives
// defaults for it.
bool hasPracticeFile(std::string_view trimmedCode, const LibraryFiles& files)
{
    const auto path = practiceFilePath(trimmedCode, files);
    return path && QFile::exists(QString::fromLocal8Bit(path->c_str()));
}

FileResult writePracticeFile(std::string_view trimmedCode, const PracticeSettings& settings,
                             const LibraryFiles& files)
{
    if (isProtectedLesson(trimmedCode))
        return {};
    const auto path = practiceFilePath(trimmedCode, files);
    if (!path)
        return FileResult::failure("Cannot keep the practice tools of lesson \"" + std::string(trimmedCode) +
                                   "\": its code cannot name a file in " + files.mediaFolder);
    return replaceFileContents(*path, practiceBytes(settings));
}

}  // namespace kelvo
