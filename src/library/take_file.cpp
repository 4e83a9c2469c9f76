/*
 * Turns a lesson's list of takes into text and back, and loads or stores that text beside the
 * lesson's media. The parser accepts one spelling of each value and gives up on the whole list at
 * the first line that breaks a rule, so a caller gets a complete list or none. Writing leans on
 * the same parser: the new text is parsed again and compared with the list before it replaces the
 * file. Names are checked against the lesson's media name in both directions.
 */
#include "library/take_file.h"

#include <cstdlib>
#include <filesystem>

#include "library/lesson_files.h"
#include "library/small_file.h"

namespace kelvo {

namespace {

constexpr std::string_view formatLine = "kelvo takes 1";
constexpr std::string_view foundWord = "music";
constexpr std::string_view notFoundWord = "none";
constexpr std::string_view byHandWord = "hand";
constexpr std::string_view takeInfix = ".take";
// A line is well under 100 bytes: a bigger file is no list.
constexpr qint64 largestFile = 1 << 20;

// The sign is written apart from the digits, so -500 becomes "-0.500"; dividing the signed value
// would lose the minus of anything under a second.
std::string secondsText(long ms)
{
    const long whole = std::labs(ms);
    std::string millis = std::to_string(whole % 1000);
    // Pads to three digits: 2005 ms leaves a remainder of 5, written "005", giving "2.005" and not
    // "2.5".
    millis.insert(0, 3 - millis.size(), '0');
    return (ms < 0 ? "-" : "") + std::to_string(whole / 1000) + '.' + millis;
}

// "-2.500" as -2500: an optional minus, whole seconds, a point and three
// decimals; "-0.000" is not a spelling of 0.
std::optional<long> readSeconds(std::string_view text)
{
    const bool negative = !text.empty() && text.front() == '-';
    if (negative)
        text.remove_prefix(1);
    const std::size_t point = text.find('.');
    // Four characters are the point and its three decimals, so "2.5" and "2.5000" are both
    // refused.
    if (point == std::string_view::npos || text.size() - point != 4)
        return std::nullopt;
    const auto whole = readWholeNumber(text.substr(0, point));
    const std::string_view decimals = text.substr(point + 1);
    long millis = 0;
    for (const char c : decimals) {
        if (c < '0' || c > '9')
            return std::nullopt;
        millis = millis * 10 + (c - '0');
    }
    // The whole seconds are bounded before they are multiplied, which keeps the product within a
    // long. 36000.001 still passes here, since 36000 is allowed, and is refused by the check on
    // the sum below.
    if (!whole || *whole > largestTakeOffsetMs / 1000)
        return std::nullopt;
    const long ms = *whole * 1000 + millis;
    if (ms > largestTakeOffsetMs || (negative && ms == 0))
        return std::nullopt;
    return negative ? -ms : ms;
}

// Empty fields are kept, so a doubled or trailing TAB raises the count and the line fails the
// caller's test for four. The views point into the caller's text and last only as long as it does.
std::vector<std::string_view> fieldsOf(std::string_view line)
{
    std::vector<std::string_view> fields;
    while (true) {
        const std::size_t tab = line.find('\t');
        fields.push_back(line.substr(0, tab));
        if (tab == std::string_view::npos)
            return fields;
        line.remove_prefix(tab + 1);
    }
}

}  // namespace

std::optional<std::string> takesFilePath(std::string_view trimmedCode, const LibraryFiles& files)
{
    return mediaFile(trimmedCode, ".takes", files);
}

std::string takeFileName(std::string_view lessonMediaName, int number, std::string_view videoExtension)
{
    return std::string(lessonMediaName) + std::string(takeInfix) + std::to_string(number) + std::string(videoExtension);
}

// Strips the name from both ends and parses what is left: for the lesson "B-9", "B-9.take12.mp4"
// shrinks to "12.mp4" and then to "12". Comparisons are exact, including upper and lower case.
std::optional<int> takeNumberOf(std::string_view fileName, std::string_view lessonMediaName)
{
    if (fileName.substr(0, lessonMediaName.size()) != lessonMediaName)
        return std::nullopt;
    fileName.remove_prefix(lessonMediaName.size());
    if (fileName.substr(0, takeInfix.size()) != takeInfix)
        return std::nullopt;
    fileName.remove_prefix(takeInfix.size());
    for (const std::string_view extension : lessonVideoExtensions) {
        // At least one character must remain before the extension, or there would be no number to
        // read.
        if (fileName.size() <= extension.size() || fileName.substr(fileName.size() - extension.size()) != extension)
            continue;
        const auto number = readWholeNumber(fileName.substr(0, fileName.size() - extension.size()));
        if (number && *number >= 1 && *number <= mostTakeNumber)
            return static_cast<int>(*number);
    }
    return std::nullopt;
}

std::string takesBytes(const std::vector<LessonTake>& takes)
{
    std::string bytes(formatLine);
    bytes += '\n';
    for (const LessonTake& take : takes) {
        // A take that is neither lined up nor shifted is written with offset 0, because the parser
        // refuses "none" beside any other offset.
        const bool hasOffset = take.linedUp || take.shiftedByHand;
        bytes += std::to_string(take.number) + '\t' + secondsText(hasOffset ? take.offsetMs : 0) + '\t';
        // A shift by hand takes precedence over a match found from the sound.
        const std::string_view how = take.shiftedByHand ? byHandWord : take.linedUp ? foundWord : notFoundWord;
        bytes += std::string(how) + '\t' + take.fileName + '\n';
    }
    return bytes;
}

std::optional<std::vector<LessonTake>> takesFromBytes(std::string_view bytes, std::string_view lessonMediaName)
{
    // Demanding the final newline refuses a file cut off within a line, and it also guarantees
    // that each search for a line end in the loop succeeds.
    if (bytes.empty() || bytes.back() != '\n')
        return std::nullopt;
    std::vector<LessonTake> takes;
    bool first = true;
    while (!bytes.empty()) {
        const std::size_t end = bytes.find('\n');
        std::string_view line = bytes.substr(0, end);
        bytes.remove_prefix(end + 1);
        // A file that went through an editor on Windows reads the same.
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (first) {
            if (line != formatLine)
                return std::nullopt;
            first = false;
            continue;
        }
        const std::vector<std::string_view> fields = fieldsOf(line);
        if (fields.size() != 4)
            return std::nullopt;
        const auto number = readWholeNumber(fields[0]);
        const auto offset = readSeconds(fields[1]);
        if (!number || *number < 1 || *number > mostTakeNumber || !offset)
            return std::nullopt;
        // Strictly ascending numbers also rule out duplicates.
        if (!takes.empty() && *number <= takes.back().number)
            return std::nullopt;
        LessonTake take;
        take.number = static_cast<int>(*number);
        take.offsetMs = *offset;
        if (fields[2] == foundWord)
            take.linedUp = true;
        else if (fields[2] == byHandWord)
            take.shiftedByHand = true;
        else if (fields[2] != notFoundWord || *offset != 0)
            return std::nullopt;
        // An empty result never equals a number, so this one comparison refuses both a name that
        // is no take of this lesson and the name of another take, such as B-9.take2.mp4 on the
        // line of take 1.
        if (takeNumberOf(fields[3], lessonMediaName) != take.number)
            return std::nullopt;
        take.fileName = std::string(fields[3]);
        takes.push_back(std::move(take));
    }
    return takes;
}

std::vector<LessonTake> readTakesFile(std::string_view trimmedCode, const LibraryFiles& files)
{
    const auto path = takesFilePath(trimmedCode, files);
    if (!path)
        return {};
    const std::optional<QByteArray> bytes = readSmallFile(*path, largestFile);
    if (!bytes)
        return {};
    // The parser works on views into bytes and copies the file names into the takes, so the result
    // outlives the buffer.
    return takesFromBytes(std::string_view(bytes->constData(), static_cast<std::size_t>(bytes->size())),
                          mediaName(trimmedCode))
        .value_or(std::vector<LessonTake>{});
}

FileResult writeTakesFile(std::string_view trimmedCode, const std::vector<LessonTake>& takes, const LibraryFiles& files)
{
    const auto path = takesFilePath(trimmedCode, files);
    if (!path)
        return FileResult::failure("Cannot keep the takes of lesson \"" + std::string(trimmedCode) +
                                   "\": its code cannot name a file in " + files.mediaFolder);
    if (takes.empty()) {
        std::error_code error;
        std::filesystem::remove(*path, error);
        // Removing a file that does not exist sets no error, so clearing an already empty list
        // succeeds.
        if (error)
            return FileResult::failure("Cannot delete " + *path + ": " + error.message());
        return {};
    }
    // The file must read back as written: numbers ascending, names the takes'.
    const std::string bytes = takesBytes(takes);
    // Parsing the new text before anything is written keeps a list that would later read as no
    // takes from replacing a good file.
    if (takesFromBytes(bytes, mediaName(trimmedCode)) != takes)
        return FileResult::failure("Cannot keep the takes of lesson \"" + std::string(trimmedCode) +
                                   "\": the list is out of order or names a file that is not a take");
    return replaceFileContents(*path, bytes);
}

}  // namespace kelvo
