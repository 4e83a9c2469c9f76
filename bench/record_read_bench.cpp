// Reading the lesson slotRecords 1 to 999 and the state record, as the lesson
// window's load does, from a full 999-lesson database.
#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include "library/lesson_record.h"
#include "library/record_file.h"
#include "platform/atomic_file.h"

namespace {

// Builds the image in file order, slots first, then filler, then the state record, because a
// record's number alone fixes its byte offset.
std::string fullDatabase()
{
    std::string bytes;
    for (int n = 1; n <= kelvo::lessonSlotCount; ++n) {
        kelvo::LessonRecord record;
        // The letter cycles from A to I: slot 1 gets "B-1", slot 9 "A-9". No code starts with '1',
        // the mark of an empty slot.
        record.setCode(std::string(1, char('A' + n % 9)) + "-" + std::to_string(n));
        record.setDescription("Lesson number " + std::to_string(n) + " of the full course");
        bytes += record.bytes();
    }
    // Blank records fill the numbers between the last slot and the state record; if the two were
    // adjacent, the count would be zero.
    bytes.append(std::size_t(kelvo::stateRecordNumber - kelvo::lessonSlotCount - 1) * kelvo::LessonRecord::length, ' ');
    kelvo::LessonRecord state;
    state.setListPos(kelvo::formatListPos(500));
    bytes += state.bytes();
    return bytes;
}

void ReadSlotsAndStateRecord(benchmark::State& state)
{
    QTemporaryDir dir;
    const std::string path = dir.path().toStdString() + "/wd.ddt";
    // Written once before the loop, so creating the database stays out of the timing.
    if (!kelvo::replaceFileContents(path, fullDatabase())) {
        state.SkipWithError("cannot write the database");
        return;
    }
    for (auto _ : state) {
        // A new object each iteration puts opening and closing inside the measured time.
        kelvo::RecordFile file;
        if (!file.open(path)) {
            state.SkipWithError("cannot open the database");
            return;
        }
        auto slotRecords = file.readRange(1, kelvo::lessonSlotCount);
        const long listPos = kelvo::readNumber(file.read(kelvo::stateRecordNumber).listPos());
        file.close();
        // Without these two uses the compiler could drop work whose results nobody reads.
        benchmark::DoNotOptimize(slotRecords);
        benchmark::DoNotOptimize(listPos);
    }
}
BENCHMARK(ReadSlotsAndStateRecord)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
