// The lesson table and List1's entries as the lesson window loads them: the
// input is written as wd.ddt and read by loadLessonTable, then every slot,
// entry, CurrentSlot and FirstFreeSlot is checked against the record bytes.
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_support.h"
#include "platform/code_page.h"
#include "library/lesson_record.h"
#include "library/lesson_table.h"

using namespace kelvo;

namespace {

// The number of TABs after a code written out from its rule.
int modelTabCount(std::string_view codeField)
{
    std::size_t headLength = 0;
    while (headLength < codeField.size() && codeField[headLength] != ' ')
        ++headLength;
    const bool endsInM = headLength > 0 && codeField[headLength - 1] == 'm';
    return endsInM || headLength > 5 ? 1 : 2;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const LibraryFiles files = fuzz::scratchLibrary();
    fuzz::writeFile(files.database, input);

    const LessonTableLoad load = loadLessonTable(files);
    FUZZ_CHECK(load.result.ok);
    FUZZ_CHECK(load.records.size() == static_cast<std::size_t>(lessonSlotCount));
    FUZZ_CHECK(load.listEntries.size() == load.listSlots.size());
    // Loading reads; it never changes the file.
    FUZZ_CHECK(fuzz::readFile(files.database) == input);

    const std::size_t recordsInFile = (size + LessonRecord::length - 1) / LessonRecord::length;
    std::size_t entry = 0;
    bool codesAgree = true;  // no lesson code begins with '1' (the two emptiness tests agree)
    int firstLesson = 0, firstFree = 0;
    for (int slot = 1; slot <= lessonSlotCount; ++slot) {
        const auto at = static_cast<std::size_t>(slot - 1) * LessonRecord::length;
        LessonRecord expected;
        std::string trimmed(emptyMark);
        if (static_cast<std::size_t>(slot) <= recordsInFile) {
            expected = LessonRecord::fromBytes(input.substr(at, LessonRecord::length));
            trimmed = std::string(trimCode(expected.code()));
        }
        expected.setCode(trimmed);
        FUZZ_CHECK(load.records[static_cast<std::size_t>(slot - 1)] == expected);
        FUZZ_CHECK(load.table.code(slot) == trimmed);
        FUZZ_CHECK(load.table.at(slot).isEmpty() == (trimmed == emptyMark));
        if (trimmed != emptyMark && !trimmed.empty() && trimmed.front() == '1')
            codesAgree = false;
        if (!load.table.at(slot).isEmpty() && firstLesson == 0)
            firstLesson = slot;
        if (slot >= 2 && load.table.at(slot).isEmpty() && firstFree == 0)
            firstFree = slot;

        const bool listed = expected.code().front() != '1';
        if (!listed)
            continue;
        // One entry per listed slot, in slot order: code field, TABs, "- ", description field.
        FUZZ_CHECK(entry < load.listEntries.size());
        FUZZ_CHECK(load.listSlots[entry] == slot);
        const std::string& text = load.listEntries[entry];
        const int tabs = modelTabCount(expected.code());
        FUZZ_CHECK(listEntryTabCount(expected.code()) == tabs);
        const std::string want = std::string(expected.code()) + std::string(static_cast<std::size_t>(tabs), '\t') + "- " +
                                 std::string(expected.description());
        FUZZ_CHECK(text == want);
        FUZZ_CHECK(text == listEntryText(expected));
        // Decoding for the list widget keeps one character per byte.
        FUZZ_CHECK(fromAnsi(text).size() == static_cast<qsizetype>(text.size()));
        ++entry;
    }
    FUZZ_CHECK(entry == load.listEntries.size());
    FUZZ_CHECK(load.firstLessonSlot == firstLesson);
    FUZZ_CHECK(load.firstFreeSlot == firstFree);
    // With codes that keep the two emptiness tests in agreement, CurrentSlot
    // after the load is the slot of the first list entry.
    if (codesAgree)
        FUZZ_CHECK(load.firstLessonSlot == (load.listSlots.empty() ? 0 : load.listSlots.front()));
    return 0;
}
