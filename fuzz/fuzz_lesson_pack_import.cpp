// A lesson pack's bytes imported into a library of its own: whatever the
// archive declares (names, links, sizes, a manifest of any text, videos that
// are no videos), importPack never writes outside the library's wd/ and av/,
// never leaves a temporary file behind, and a pack refused as a whole
// changes nothing. Every file av/ gains belongs to a lesson the report says
// was added, and the database holds exactly the lessons it held and those.
#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <string_view>

#include <QString>

#include "fuzz_support.h"
#include "intake/lesson_pack.h"
#include "library/lesson_files.h"
#include "library/lesson_record.h"
#include "platform/code_page.h"
#include "platform/install_paths.h"

using namespace kelvo;
namespace fs = std::filesystem;

namespace {

// Every file under a folder, by its path relative to it, with its size.
std::set<std::string> filesUnder(const fs::path& folder)
{
    std::set<std::string> found;
    std::error_code error;
    for (auto it = fs::recursive_directory_iterator(folder, error); !error && it != fs::end(it); it.increment(error))
        found.insert(fs::relative(it->path(), folder).string() + (it->is_directory() ? "/" : ""));
    return found;
}

// The codes of the lessons a database holds, in slot order.
std::set<std::string> codesIn(const std::string& database)
{
    const std::string bytes = fuzz::readFile(database);
    std::set<std::string> codes;
    for (std::size_t at = 0; at + LessonRecord::length <= bytes.size() && at < 999 * LessonRecord::length;
         at += LessonRecord::length) {
        const std::string code(trimCode(std::string_view(bytes).substr(at, LessonRecord::codeLength)));
        if (!code.empty() && code.front() != emptyMark.front())
            codes.insert(code);
    }
    return codes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const fs::path scratch = fuzz::scratchFolder();
    const fs::path root = scratch / "library";
    fs::remove_all(root);
    fs::create_directories(root / "wd");
    fs::create_directories(root / "av");
    LibraryFiles files;
    files.database = (root / "wd" / "wd.ddt").string();
    files.scratchCopy = (root / "wd" / "wc.ddt").string();
    files.scratchList = (root / "wd" / "we.ddt").string();
    files.mediaFolder = (root / "av").string() + "/";

    // A library of one lesson, with its picture, so a pack may collide with it.
    LessonRecord lesson = LessonRecord::fromBytes(emptyMark);
    lesson.setCode("B-2m");
    lesson.setDescription("Box step, leader's part");
    fuzz::writeFile(files.database, lesson.bytes());
    fuzz::writeFile(files.mediaFolder + "B-2m.jpg", "picture");
    const std::string databaseBefore = fuzz::readFile(files.database);
    const std::set<std::string> mediaBefore = filesUnder(root / "av");
    const std::set<std::string> codesBefore = codesIn(files.database);

    const fs::path pack = scratch / "pack.kelvo";
    fuzz::writeFile(pack.string(), std::string_view(reinterpret_cast<const char*>(data), size));
    const std::set<std::string> scratchBefore = filesUnder(scratch);

    const ImportReport report = importPack(QString::fromStdString(pack.string()), files);

    // Nothing outside the library's own folders, and the pack as it was.
    std::set<std::string> outside;
    for (const std::string& name : filesUnder(scratch))
        if (!name.starts_with("library/wd/") && !name.starts_with("library/av/"))
            outside.insert(name);
    std::set<std::string> outsideBefore;
    for (const std::string& name : scratchBefore)
        if (!name.starts_with("library/wd/") && !name.starts_with("library/av/"))
            outsideBefore.insert(name);
    FUZZ_CHECK(outside == outsideBefore);
    FUZZ_CHECK(fuzz::fileSize(pack.string()) == static_cast<long long>(size));

    // No temporary file stays, in av/ or wd/.
    const std::set<std::string> media = filesUnder(root / "av");
    for (const std::string& name : media)
        FUZZ_CHECK(name.find(".tmp") == std::string::npos);
    for (const std::string& name : filesUnder(root / "wd"))
        FUZZ_CHECK(name.find(".tmp") == std::string::npos);

    if (!report.pack.done()) {
        FUZZ_CHECK(report.lessons.empty());
        FUZZ_CHECK(media == mediaBefore);
        FUZZ_CHECK(fuzz::readFile(files.database) == databaseBefore);
        return 0;
    }

    std::set<std::string> added;
    for (const ImportedLesson& imported : report.lessons)
        if (imported.result.done())
            added.insert(toAnsi(imported.code));
    std::set<std::string> expectedCodes = codesBefore;
    for (const std::string& code : added) {
        FUZZ_CHECK(!codesBefore.contains(code));
        FUZZ_CHECK(isSafeMediaCode(code));
        expectedCodes.insert(code);
    }
    FUZZ_CHECK(codesIn(files.database) == expectedCodes);
    for (const std::string& name : media) {
        if (mediaBefore.contains(name))
            continue;
        bool owned = false;
        for (const std::string& code : added)
            owned = owned || name.starts_with(mediaName(code) + ".");
        FUZZ_CHECK(owned);
    }
    return 0;
}
