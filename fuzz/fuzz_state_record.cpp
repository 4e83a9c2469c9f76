// The state record as the program reads and rewrites it on disk: the input
// becomes record 9999 of wd.ddt (and anything past it stays after it), the
// records before it a hole in a sparse file. Start-up's startFlag reading,
// the saved list position and the listPos save are checked against the
// number reading of the same bytes.
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <string>
#include <string_view>

#include "library/start_flag.h"
#include "fuzz_support.h"
#include "library/lesson_record.h"
#include "library/lesson_table.h"
#include "library/record_file.h"

using namespace kelvo;

namespace {

constexpr long long stateOffset = static_cast<long long>(stateRecordNumber - 1) * LessonRecord::length;

void writeStateRecordFile(const std::string& path, std::string_view bytes)
{
    fuzz::writeFile(path, "");
    FUZZ_CHECK(::truncate(path.c_str(), stateOffset) == 0);
    FILE* file = std::fopen(path.c_str(), "r+b");
    FUZZ_CHECK(file != nullptr);
    FUZZ_CHECK(std::fseek(file, static_cast<long>(stateOffset), SEEK_SET) == 0);
    FUZZ_CHECK(std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size());
    FUZZ_CHECK(std::fclose(file) == 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const LibraryFiles files = fuzz::scratchLibrary();
    writeStateRecordFile(files.database, input);

    const LessonRecord state = LessonRecord::fromBytes(input);

    // Start-up reads the first 21 bytes of the state record.
    const StartFlagRead startFlag = readStartFlag(files.database);
    FUZZ_CHECK(startFlag.ok);
    FUZZ_CHECK(startFlag.value == readNumber(state.startFlag()));

    // The saved list position: the number, or 0 outside 16 bits.
    const long listPos = readNumber(state.listPos());
    const bool fits = listPos >= std::numeric_limits<std::int16_t>::min() &&
                      listPos <= std::numeric_limits<std::int16_t>::max();
    FUZZ_CHECK(readSavedListPosition(files) == (fits ? listPos : 0));

    // Saving a list position rewrites listPos only: the rest of the state
    // record (blanks where the file ended early) and every byte after it stay.
    const int index = static_cast<int>(size % 1000) - 1;
    const FileResult saved = saveListPos(files.database, index);
    FUZZ_CHECK(saved.ok);
    const long long stateEnd = stateOffset + static_cast<long long>(LessonRecord::length);
    const long long expectedSize = std::max(stateEnd, stateOffset + static_cast<long long>(size));
    FUZZ_CHECK(fuzz::fileSize(files.database) == expectedSize);
    LessonRecord expected = state;
    expected.setListPos(formatListPos(index));
    const std::string after = fuzz::readFileRange(files.database, stateOffset, static_cast<std::size_t>(expectedSize - stateOffset));
    FUZZ_CHECK(after.substr(0, LessonRecord::length) == expected.bytes());
    if (size > LessonRecord::length)
        FUZZ_CHECK(after.substr(LessonRecord::length) == input.substr(LessonRecord::length));
    FUZZ_CHECK(readSavedListPosition(files) == index);
    // The records before it are still the hole the file was made with.
    const std::string before = fuzz::readFileRange(files.database, stateOffset - 4096, 4096);
    FUZZ_CHECK(before == std::string(4096, '\0'));
    return 0;
}
