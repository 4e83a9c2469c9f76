// PackFile's rewrite of a database, on any bytes: every lesson record whole
// in slots 1 to k in its slot order, the empty mark and blank descriptions
// after them with their spare, startFlag and listPos kept, everything after
// slot 999 kept, and a second pack changes nothing.
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "database_image.h"
#include "fuzz_support.h"
#include "library/lesson_deletion.h"

using namespace kelvo;
using fuzz::DatabaseImage;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string input(reinterpret_cast<const char*>(data), size);
    const DatabaseImage image(input);
    const LessonRecord emptyRecord = LessonRecord::fromBytes(emptyMark);

    std::vector<LessonRecord> lessons;
    for (int slot = 1; slot <= image.slotsInFile; ++slot) {
        const LessonRecord record = image.record(slot);
        if (record.code() != emptyRecord.code())
            lessons.push_back(record);
    }
    const int k = static_cast<int>(lessons.size());

    const std::string packed = packDatabase(input);
    FUZZ_CHECK(packed.size() == std::max(input.size(), fuzz::slotArea));
    FUZZ_CHECK(std::string_view(packed).substr(fuzz::slotArea) == std::string_view(image.bytes).substr(fuzz::slotArea));
    for (int slot = 1; slot <= lessonSlotCount; ++slot) {
        const LessonRecord after = fuzz::recordAt(packed, slot);
        if (slot <= k) {
            FUZZ_CHECK(after == lessons[static_cast<std::size_t>(slot - 1)]);
        } else {
            FUZZ_CHECK(after.code() == emptyRecord.code());
            FUZZ_CHECK(after.description() == emptyRecord.description());
            FUZZ_CHECK(fuzz::middleFields(after) == fuzz::middleFields(image.record(slot)));
        }
    }
    // Packing a packed database leaves it as it is.
    FUZZ_CHECK(packDatabase(packed) == packed);
    return 0;
}
