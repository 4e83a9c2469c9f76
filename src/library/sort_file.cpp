/*
 * Sorts the lessons by their quoted lines. sortDatabase works in memory: it collects the lessons,
 * marks the lesson slots empty, then puts the lessons back in order and builds the scratch list
 * beside them. SortFile runs it as the callback of rewriteDatabase.
 */
#include "library/sort_file.h"

#include "library/database_bytes.h"
#include "library/line_order.h"
#include "library/database_rewrite.h"

namespace kelvo {

std::string quotedLine(const LessonRecord& record)
{
    std::string line;
    // Room for 1 + 12 + 3 + 80 + 1 bytes.
    line.reserve(97);
    line += '"';
    line += record.code();
    line += "\",\"";
    line += record.description();
    line += '"';
    return line;
}

SortedDatabase sortDatabase(const std::string& databaseBytes)
{
    SlotImage image(databaseBytes);
    SortedDatabase sorted;

    struct Lesson {
        std::string code, description;
    };
    std::vector<Lesson> lessons;
    std::vector<std::string> lines;
    for (int slot = 1; slot <= image.slotsInFile(); ++slot) {
        const LessonRecord record = image.record(slot);
        if (isEmptyByFirstCharacter(record.code()))
            continue;
        // Copied out, because the slots are overwritten below while other lessons still wait for
        // their place.
        lessons.push_back({std::string(record.code()), std::string(record.description())});
        lines.push_back(quotedLine(record));
    }
    sorted.lessonCount = static_cast<int>(lessons.size());
    if (lessons.empty()) {
        // The bytes go back unchanged; the count of 0 is what SortFile goes by.
        sorted.database = databaseBytes;
        return sorted;
    }

    // The mark goes in before the lessons do: with lessons in slots 2, 5 and 9, the sorted ones
    // fill slots 1 to 3, and 5 and 9 stay marked.
    for (int slot = 1; slot <= lessonSlotCount; ++slot) {
        LessonRecord record = image.record(slot);
        record.setCode(emptyMark);
        image.setRecord(slot, record);
    }
    // order[k] is an index into lessons and lines alike: an order of 2, 0, 1 puts the third lesson
    // read into slot 1.
    const std::vector<int> order = LineOrder().sortedOrder(lines);
    sorted.scratchList.reserve(order.size() * 99);
    for (std::size_t k = 0; k < order.size(); ++k) {
        const auto index = static_cast<std::size_t>(order[k]);
        const int slot = static_cast<int>(k) + 1;
        // The fields go over as they were read; nothing is parsed back from we.ddt.
        LessonRecord record = image.record(slot);
        record.setCode(lessons[index].code);
        record.setDescription(lessons[index].description);
        image.setRecord(slot, record);
        sorted.scratchList += lines[index];
        sorted.scratchList += "\r\n";
    }
    sorted.database = image.bytes();
    return sorted;
}

FileResult SortFile(const LibraryFiles& files)
{
    return rewriteDatabase(files, [&](const std::string& bytes) -> DatabaseChange {
        SortedDatabase sorted = sortDatabase(bytes);
        if (sorted.lessonCount == 0)
            return {};
        // A scratch list that cannot be written stops the sort before any new database bytes are
        // handed over.
        if (FileResult written = writeScratchFile(files.scratchList, sorted.scratchList); !written)
            return {written, std::nullopt};
        // A database already in order is left as it is: same bytes, no rewrite.
        return {{}, std::move(sorted.database)};
    });
}

}  // namespace kelvo
