/*
 * Maps a lesson code to paths in the media folder and, the other way round, decides which files
 * there belong to a code. Going forward, the code passes isSafeMediaCode, becomes a file name in
 * mediaName and gets an extension. Going back, lessonMediaFiles takes the codes from the database,
 * scans the folder and lets isLessonFileName judge the names. Both directions rest on mediaName,
 * so a change to its spelling affects path building and matching together.
 */
#include "library/lesson_files.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "library/database_bytes.h"
#include "platform/code_page.h"

namespace kelvo {

namespace fs = std::filesystem;

bool isSafeMediaCode(std::string_view code)
{
    if (code.empty() || code == "." || code == "..")
        return false;
    // Bytes are taken as unsigned so that characters from 0x80 up do not turn negative and get
    // rejected as control characters.
    for (unsigned char c : code) {
        if (c < 0x20 || c == 0x7f || c == '/' || c == '\\' || c == ':')
            return false;
    }
    return true;
}

std::string mediaName(std::string_view trimmedCode)
{
#ifdef _WIN32
    // Windows names files in the same code page the database is written in.
    return std::string(trimmedCode);
#else
    return fromAnsi(trimmedCode).toStdString();
#endif
}

std::optional<std::string> mediaFile(std::string_view trimmedCode, std::string_view extension,
                                     const LibraryFiles& files)
{
    if (!isSafeMediaCode(trimmedCode))
        return std::nullopt;
    return files.mediaFolder + mediaName(trimmedCode) + std::string(extension);
}

std::optional<std::string> lessonVideoFile(std::string_view trimmedCode, const LibraryFiles& files)
{
    const auto named = mediaFile(trimmedCode, lessonVideoExtensions[0], files);
    if (!named)
        return std::nullopt;
    for (const std::string_view extension : lessonVideoExtensions) {
        // The dereference holds because whether mediaFile gives a path depends on the code alone,
        // and the code passed above.
        const std::string path = *mediaFile(trimmedCode, extension, files);
        std::error_code error;
        if (fs::is_regular_file(fs::path(path), error))
            return path;
    }
    return named;
}

namespace {

bool beginsWith(std::string_view name, std::string_view prefix)
{
    return name.size() >= prefix.size() && name.compare(0, prefix.size(), prefix) == 0;
}

}  // namespace

bool isLessonFileName(std::string_view fileName, std::string_view trimmedCode,
                      const std::vector<std::string>& lessonCodes)
{
    if (!isSafeMediaCode(trimmedCode))
        return false;
    // Names are compared as bytes: the code's characters match themselves only.
    const std::string own = mediaName(trimmedCode) + '.';
    if (!beginsWith(fileName, own))
        return false;
    // Only a code that begins with this code and a dot can claim the name.
    for (const std::string& other : lessonCodes) {
        // For B-9, the code B-9.5 has its dot at index 3 and goes on to the name test, while B-95
        // and B-9 itself are skipped. The size test comes first to keep the index in range.
        if (other.size() <= trimmedCode.size() || other[trimmedCode.size()] != '.' || !beginsWith(other, trimmedCode))
            continue;
        if (beginsWith(fileName, mediaName(other) + '.'))
            return false;
    }
    return true;
}

std::vector<std::string> lessonMediaFiles(std::string_view trimmedCode, const LibraryFiles& files)
{
    std::vector<std::string> found;
    if (!isSafeMediaCode(trimmedCode))
        return found;
    std::error_code error;
    fs::directory_iterator entries(files.mediaFolder, fs::directory_options::skip_permission_denied, error);
    if (error)
        return found;
    const WholeFile database = readWholeDatabase(files.database);
    const std::vector<std::string> lessonCodes =
        database.result ? lessonCodesOf(database.bytes) : std::vector<std::string>{};
    for (const fs::directory_entry& entry : entries) {
        const std::string name = entry.path().filename().string();
        if (!isLessonFileName(name, trimmedCode, lessonCodes))
            continue;
        std::error_code statusError;
        // symlink_status does not follow links, so a symbolic link is left out even when it points
        // to a regular file.
        if (!fs::is_regular_file(entry.symlink_status(statusError)) || statusError)
            continue;
        found.push_back(files.mediaFolder + name);
    }
    // Directory order is unspecified; sorting gives callers a repeatable order.
    std::sort(found.begin(), found.end());
    return found;
}

}  // namespace kelvo
