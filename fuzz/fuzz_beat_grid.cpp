// Beat grid reading: any bytes as a lesson's av/<code>.beats, read through
// readBeatGridFile as the program does and through beatGridFromBytes; what
// reads as a grid is valid, writes back to the same bytes (less any CR), and
// the grid's operations keep it valid.
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_support.h"
#include "library/beat_grid.h"
#include "library/beat_grid_file.h"

using namespace kelvo;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const LibraryFiles files = fuzz::scratchLibrary();
    fuzz::writeFile(files.mediaFolder + "B-2m.beats", input);

    const std::optional<StoredBeats> read = beatGridFromBytes(input);
    const StoredBeats fromFile = readBeatGridFile("B-2m", files);
    FUZZ_CHECK(fromFile == read.value_or(StoredBeats{}));
    if (!read)
        return 0;
    FUZZ_CHECK(read->state != StoredBeats::State::noGrid);
    // Each value has one spelling: only CR LF line ends differ from what the writer makes.
    FUZZ_CHECK(beatGridBytes(*read) == fuzz::withoutCarriageReturns(input));
    if (read->state == StoredBeats::State::noSound)
        return 0;

    const BeatGrid& grid = read->grid;
    FUZZ_CHECK(isValidGrid(grid));
    const double first = grid.beats.front(), last = grid.beats.back();
    for (const double t : {first - 1, first, (first + last) / 2, last, last + 1000}) {
        if (const auto count = countAt(grid, t))
            FUZZ_CHECK(*count >= 1 && *count <= grid.countsPerCycle);
        if (const auto one = nearestOneIndex(grid, t))
            FUZZ_CHECK(countOfBeat(grid, *one) == 1);
        if (const auto one = nearestOne(grid, t))
            FUZZ_CHECK(endOfWholeCycles(grid, *one, t) > *one);
    }
    for (const int counts : offeredCountsPerCycle)
        FUZZ_CHECK(isValidGrid(withCountsPerCycle(grid, counts)));
    FUZZ_CHECK(isValidGrid(oneBeatEarlier(grid)) && isValidGrid(oneBeatLater(grid)));
    FUZZ_CHECK(oneBeatLater(oneBeatEarlier(grid)) == grid);
    FUZZ_CHECK(isValidGrid(countHalfAsFast(grid)));
    if (grid.beats.size() < 5000)
        FUZZ_CHECK(isValidGrid(countTwiceAsFast(grid)));
    return 0;
}
