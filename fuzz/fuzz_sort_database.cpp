// SortFile's rewrite of a database, on any bytes: the same lessons in slots
// 1 to n in order, the empty mark after them, every spare, startFlag and
// listPos byte and everything after slot 999 kept, we.ddt the sorted quoted
// lines, and a second sort changes nothing.
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "database_image.h"
#include "fuzz_support.h"
#include "library/line_order.h"
#include "library/sort_file.h"

using namespace kelvo;
using fuzz::DatabaseImage;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const LineOrder order;
    const std::string input(reinterpret_cast<const char*>(data), size);
    const DatabaseImage image(input);

    std::vector<std::pair<std::string, std::string>> lessons;
    for (int slot = 1; slot <= image.slotsInFile; ++slot) {
        const LessonRecord record = image.record(slot);
        if (!isEmptyByFirstCharacter(record.code()))
            lessons.emplace_back(record.code(), record.description());
    }
    const int n = static_cast<int>(lessons.size());

    const SortedDatabase sorted = sortDatabase(input);
    FUZZ_CHECK(sorted.lessonCount == n);
    if (n == 0) {
        // Nothing to sort: nothing changes and we.ddt stays empty.
        FUZZ_CHECK(sorted.database == input);
        FUZZ_CHECK(sorted.scratchList.empty());
        return 0;
    }

    const std::string& out = sorted.database;
    FUZZ_CHECK(out.size() == std::max(input.size(), fuzz::slotArea));
    FUZZ_CHECK(std::string_view(out).substr(fuzz::slotArea) == std::string_view(image.bytes).substr(fuzz::slotArea));

    std::vector<std::pair<std::string, std::string>> placed;
    std::string scratch;
    for (int slot = 1; slot <= lessonSlotCount; ++slot) {
        const LessonRecord before = image.record(slot);
        const LessonRecord after = fuzz::recordAt(out, slot);
        FUZZ_CHECK(fuzz::middleFields(after) == fuzz::middleFields(before));
        if (slot <= n) {
            placed.emplace_back(after.code(), after.description());
            scratch += quotedLine(after) + "\r\n";
            if (slot > 1) {
                const LessonRecord previous = fuzz::recordAt(out, slot - 1);
                FUZZ_CHECK(!order.less(quotedLine(after), quotedLine(previous)));
            }
        } else {
            FUZZ_CHECK(after.code() == LessonRecord::fromBytes(emptyMark).code());
            FUZZ_CHECK(after.description() == before.description());
        }
    }
    // The same lessons, byte for byte, code and description together.
    std::sort(lessons.begin(), lessons.end());
    std::sort(placed.begin(), placed.end());
    FUZZ_CHECK(placed == lessons);
    FUZZ_CHECK(sorted.scratchList == scratch);
    FUZZ_CHECK(sorted.scratchList.size() == static_cast<std::size_t>(n) * 99);

    // Sorting a sorted database leaves it as it is.
    const SortedDatabase again = sortDatabase(out);
    FUZZ_CHECK(again.lessonCount == n);
    FUZZ_CHECK(again.database == out);
    return 0;
}
