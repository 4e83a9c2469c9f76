// A lesson's practice file, any bytes: read through readPracticeFile from
// av/ as the lesson window does and through practiceFromBytes. What reads is
// a setting the window can use (a speed of the list, a loop whose end comes
// after its start, no negative time) that reads the same once written back;
// what does not read, or is larger than any practice file, gives the
// defaults.
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_support.h"
#include "library/practice_file.h"
#include "library/take_file.h"

using namespace kelvo;

namespace {

bool isPracticeSpeed(double speed)
{
    for (const double listed : practiceSpeeds)
        if (speed == listed)
            return true;
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const LibraryFiles files = fuzz::scratchLibrary();

    const std::optional<PracticeSettings> read = practiceFromBytes(input);
    const std::optional<std::string> path = practiceFilePath("B-2m", files);
    FUZZ_CHECK(path.has_value());
    fuzz::writeFile(*path, input);
    FUZZ_CHECK(hasPracticeFile("B-2m", files));
    const PracticeSettings fromFile = readPracticeFile("B-2m", files);
    constexpr std::size_t largestFile = 4096;
    FUZZ_CHECK(fromFile == (size > largestFile ? PracticeSettings{} : read.value_or(PracticeSettings{})));
    // "A-0" keeps nothing, whatever its file holds.
    fuzz::writeFile(*practiceFilePath("A-0", files), input);
    FUZZ_CHECK(readPracticeFile("A-0", files) == PracticeSettings{});

    if (!read)
        return 0;
    FUZZ_CHECK(isPracticeSpeed(read->speed));
    if (read->loop) {
        FUZZ_CHECK(read->loop->aMs >= 0);
        FUZZ_CHECK(read->loop->bMs > read->loop->aMs);
    }
    if (read->leftAtMs)
        FUZZ_CHECK(*read->leftAtMs >= 0);
    if (read->take)
        FUZZ_CHECK(*read->take >= 1 && *read->take <= mostTakeNumber);
    // Written back, the settings read the same; what practiceBytes writes
    // reads back to itself byte for byte.
    const std::string written = practiceBytes(*read);
    FUZZ_CHECK(practiceFromBytes(written) == read);
    FUZZ_CHECK(practiceBytes(*practiceFromBytes(written)) == written);
    return 0;
}
