// The library's rewrites on a full 999-lesson database, each including its
// safe replace (temporary file, fsync, rename): the sort of 999 lessons given
// in reverse order, and a whole deletion (media files, slot search, emptying
// the slot, PackFile, SortFile). Files go to a temporary folder on the
// system's temporary file system (TMPDIR).
#include <benchmark/benchmark.h>

#include <QTemporaryDir>
#include <chrono>
#include <filesystem>
#include <fstream>

#include "library/database_bytes.h"
#include "library/lesson_deletion.h"
#include "library/lesson_record.h"
#include "library/lesson_table.h"
#include "library/library_files.h"
#include "library/sort_file.h"
#include "platform/atomic_file.h"

namespace {

using Clock = std::chrono::steady_clock;

// Codes A-1 .. I-111 in slots 1 to 999, highest first: the sort reverses them all.
std::string reversedDatabase()
{
    std::vector<std::string> codes;
    for (int n = 0; n < kelvo::lessonSlotCount; ++n)
        codes.push_back(std::string(1, char('A' + n / 111)) + "-" + std::to_string(1000 + n % 111));
    std::string bytes;
    for (int slot = 1; slot <= kelvo::lessonSlotCount; ++slot) {
        kelvo::LessonRecord record;
        record.setCode(codes[static_cast<std::size_t>(kelvo::lessonSlotCount - slot)]);
        record.setDescription("Lesson " + std::to_string(slot) + ", a figure of the full course, with \"quotes\"");
        record.setListPos(std::to_string(slot));
        bytes += record.bytes();
    }
    bytes.append(std::size_t(kelvo::stateRecordNumber - kelvo::lessonSlotCount - 1) * kelvo::LessonRecord::length, ' ');
    kelvo::LessonRecord state;
    state.setStartFlag("0");
    state.setListPos(kelvo::formatListPos(500));
    bytes += state.bytes();
    return bytes;
}

struct Library {
    QTemporaryDir dir;
    kelvo::LibraryFiles files;
    bool ok = false;

    Library()
    {
        const std::string root = dir.path().toStdString() + "/";
        std::filesystem::create_directories(root + "wd");
        std::filesystem::create_directories(root + "av");
        files = {root + "wd/wd.ddt", root + "wd/wc.ddt", root + "wd/we.ddt", root + "av/"};
        ok = dir.isValid() && kelvo::replaceFileContents(files.database, reversedDatabase());
    }
};

void touch(const std::string& path)
{
    std::ofstream out(path, std::ios::binary);
    out << "media";
}

void SortFileReversed999(benchmark::State& state)
{
    Library library;
    const std::string reversed = reversedDatabase();
    for (auto _ : state) {
        if (!kelvo::replaceFileContents(library.files.database, reversed)) {
            state.SkipWithError("cannot write the database");
            return;
        }
        const auto start = Clock::now();
        const kelvo::FileResult sorted = kelvo::SortFile(library.files);
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        if (!sorted) {
            state.SkipWithError(sorted.error.c_str());
            return;
        }
    }
}
BENCHMARK(SortFileReversed999)->UseManualTime()->Unit(benchmark::kMillisecond);

// The same sort with no file written: the order and the new bytes alone.
void SortDatabaseInMemory999(benchmark::State& state)
{
    const std::string reversed = reversedDatabase();
    for (auto _ : state)
        benchmark::DoNotOptimize(kelvo::sortDatabase(reversed));
}
BENCHMARK(SortDatabaseInMemory999)->Unit(benchmark::kMillisecond);

// Deleting a lesson in the middle of a sorted, full database whose av/ holds
// a picture, a video and notes for every lesson (2997 files). `combined`:
// slot search, emptying and packing in one rewrite (removeLessonRecord)
// instead of findLessonSlot, emptyLessonSlot and PackFile.
void DeleteLessonFull999(benchmark::State& state)
{
    const bool combined = state.range(0) != 0;
    Library library;
    if (!library.ok || !kelvo::SortFile(library.files)) {
        state.SkipWithError("cannot prepare the database");
        return;
    }
    const std::string sorted = kelvo::readWholeDatabase(library.files.database).bytes;
    const kelvo::LessonTableLoad load = kelvo::loadLessonTable(library.files);
    for (int slot = 1; slot <= kelvo::lessonSlotCount; ++slot) {
        for (const char* extension : {".jpg", ".mpg", ".txt"})
            touch(library.files.mediaFolder + load.table.code(slot) + extension);
    }
    const std::string code = load.table.code(500);
    for (auto _ : state) {
        if (!kelvo::replaceFileContents(library.files.database, sorted)) {
            state.SkipWithError("cannot write the database");
            return;
        }
        for (const char* extension : {".jpg", ".mpg", ".txt"})
            touch(library.files.mediaFolder + code + extension);

        const auto start = Clock::now();
        const kelvo::MediaDeletion media = kelvo::deleteLessonMediaFiles(code, library.files);
        bool done = false;
        if (combined) {
            done = kelvo::removeLessonRecord(code, library.files).found() && kelvo::SortFile(library.files);
        } else {
            const kelvo::SlotSearch search = kelvo::findLessonSlot(code, library.files);
            done = search.found() && kelvo::emptyLessonSlot(search.slot, library.files) &&
                   kelvo::PackFile(library.files) && kelvo::SortFile(library.files);
        }
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        if (!done || media.deleted.size() != 3) {
            state.SkipWithError("the deletion failed");
            return;
        }
    }
}
BENCHMARK(DeleteLessonFull999)->ArgName("combined")->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond);

void LoadLessonTable999(benchmark::State& state)
{
    Library library;
    for (auto _ : state) {
        const kelvo::LessonTableLoad load = kelvo::loadLessonTable(library.files);
        const std::int16_t listPos = kelvo::readSavedListPosition(library.files);
        benchmark::DoNotOptimize(load.listEntries.data());
        benchmark::DoNotOptimize(listPos);
    }
}
BENCHMARK(LoadLessonTable999)->Unit(benchmark::kMillisecond);

}  // namespace
