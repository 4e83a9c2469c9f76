// Take alignment file reading: any bytes as a lesson's av/<code>.takes, read
// through readTakesFile as the program does and through takesFromBytes; what
// reads as a list holds takes of that lesson in ascending order, with offsets
// in range, and writes back to the same bytes (less any CR).
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "fuzz_support.h"
#include "library/take_file.h"

using namespace kelvo;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const LibraryFiles files = fuzz::scratchLibrary();
    fuzz::writeFile(files.mediaFolder + "B-9.takes", input);

    const auto read = takesFromBytes(input, "B-9");
    FUZZ_CHECK(readTakesFile("B-9", files) == read.value_or(std::vector<LessonTake>{}));
    if (!read)
        return 0;
    int previous = 0;
    for (const LessonTake& take : *read) {
        FUZZ_CHECK(take.number > previous && take.number <= mostTakeNumber);
        previous = take.number;
        FUZZ_CHECK(std::labs(take.offsetMs) <= largestTakeOffsetMs);
        FUZZ_CHECK(take.linedUp || take.shiftedByHand || take.offsetMs == 0);
        FUZZ_CHECK(!(take.linedUp && take.shiftedByHand));
        FUZZ_CHECK(takeNumberOf(take.fileName, "B-9") == take.number);
        // A take's name is never the lesson's own video nor another lesson's ("B-9" has no dot after it).
        FUZZ_CHECK(take.fileName.rfind("B-9.take", 0) == 0);
    }
    // Each value has one spelling: only CR LF line ends differ from what the writer makes.
    FUZZ_CHECK(takesBytes(*read) == fuzz::withoutCarriageReturns(input));
    return 0;
}
