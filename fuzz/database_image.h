#pragma once
// The slots of a database file as the rewrites see them, for the sort and
// pack targets: the bytes filled up with blanks to 999 records, and how many
// records the file itself reaches.
#include <algorithm>
#include <string>
#include <string_view>

#include "library/lesson_record.h"

namespace kelvo::fuzz {

constexpr std::size_t slotArea = static_cast<std::size_t>(lessonSlotCount) * LessonRecord::length;

struct DatabaseImage {
    std::string bytes;     // at least slotArea bytes
    int slotsInFile = 0;   // slots 1..999 the file reaches, a partial one included

    explicit DatabaseImage(std::string_view file)
        : bytes(file),
          slotsInFile(static_cast<int>((std::min(file.size(), slotArea) + LessonRecord::length - 1) / LessonRecord::length))
    {
        if (bytes.size() < slotArea)
            bytes.resize(slotArea, ' ');
    }

    LessonRecord record(int slot) const
    {
        return LessonRecord::fromBytes(
            std::string_view(bytes).substr(static_cast<std::size_t>(slot - 1) * LessonRecord::length, LessonRecord::length));
    }
};

inline LessonRecord recordAt(std::string_view bytes, int slot)
{
    return LessonRecord::fromBytes(bytes.substr(static_cast<std::size_t>(slot - 1) * LessonRecord::length, LessonRecord::length));
}

// spare, startFlag and listPos: the bytes between code and description.
inline std::string_view middleFields(const LessonRecord& record)
{
    return record.bytes().substr(LessonRecord::spareOffset, LessonRecord::descriptionOffset - LessonRecord::spareOffset);
}

}  // namespace kelvo::fuzz
