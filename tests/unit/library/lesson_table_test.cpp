/*
 * Checks how the database becomes the lesson table and the visible list, and how the saved list
 * position is turned back into a selection. Most loading tests write a whole database into a
 * temporary root, call loadLessonTable and compare slots, list entries and the first free slot.
 * Slots count from 1 to 999, while list entries and the record vector count from 0, so listSlots
 * is needed to get from an entry to its slot. Restoring the selection is tested apart from any
 * file, as plain arithmetic on a position and an entry count.
 */
#include <gtest/gtest.h>

#include "library/lesson_table.h"
#include "library/list_position.h"
#include "library_fixture.h"
#include "platform/install_paths.h"
#include "support/temp_install_root.h"

namespace kelvo {
namespace {

struct TabCase {
    const char* codeField;
    int tabs;
};

std::ostream& operator<<(std::ostream& out, const TabCase& c) { return out << '"' << c.codeField << '"'; }

class ListEntryTabs : public ::testing::TestWithParam<TabCase> {};

// The cases fit one rule: only the text before the first blank counts, and it gets one tab if it
// holds a small m or has six or more characters, otherwise two. "A-1 mambo" gets two because its m
// comes after the blank.
TEST_P(ListEntryTabs, FollowTheCodeBeforeItsFirstBlank)
{
    LessonRecord record;
    record.setCode(GetParam().codeField);
    EXPECT_EQ(listEntryTabCount(record.code()), GetParam().tabs);
    record.setDescription("desc");
    const std::string entry = listEntryText(record);
    const std::string tabs(static_cast<std::size_t>(GetParam().tabs), '\t');
    // The entry holds both fields at full width, blanks included, so the code takes twelve
    // characters before the tabs and the description eighty after the dash.
    EXPECT_EQ(entry, std::string(record.code()) + tabs + "- " + std::string(record.description()));
}

INSTANTIATE_TEST_SUITE_P(Table, ListEntryTabs, ::testing::Values(
    TabCase{"A-0", 2}, TabCase{"A-12m", 1}, TabCase{"ABCDEF", 1}, TabCase{"A-123", 2}, TabCase{"A-1m", 1},
    TabCase{"A-1M", 2}, TabCase{"A-1m x", 1}, TabCase{"A-1 mambo", 2}, TabCase{"A-10 long name", 2},
    TabCase{"ABCDEFGHIJKL", 1}, TabCase{"m", 1}, TabCase{"", 2}, TabCase{"B-12mx", 1}));

class LessonTableLoading : public ::testing::Test {
protected:
    test::TempInstallRoot root;
};

TEST_F(LessonTableLoading, BuildsTheTableAndOneEntryPerLessonInSlotOrder)
{
    // Slot 3 is left out and keeps the fixture's empty mark. Slot 4 holds a code that merely
    // begins with that mark, and slot 2 a code with blanks in front.
    test::writeWholeFile(paths::databaseFile(),
                         test::fixtureDatabase({{1, "B-1", "Box step"}, {2, "  A-12m  ", "Mambo"}, {4, "1 junk", "x"},
                                                {5, "ABCDEFGHIJKL", "Full code"}}));
    const LessonTableLoad load = loadLessonTable();
    ASSERT_TRUE(load.result) << load.result.error;

    EXPECT_EQ(load.table.code(1), "B-1");
    EXPECT_EQ(load.table.code(2), "A-12m");
    EXPECT_EQ(load.table.code(3), "1");
    // The table keeps the whole text "1 junk", yet the slot gets no list entry, because its first
    // character marks it as empty.
    EXPECT_EQ(load.table.code(4), "1 junk");
    EXPECT_EQ(load.table.code(5), "ABCDEFGHIJKL");
    EXPECT_TRUE(load.table.at(999).isEmpty());

    ASSERT_EQ(load.listEntries.size(), 3u);
    // The trailing blanks fill the description to 80: 8 + 72 here, then 5 + 75 and 9 + 71.
    EXPECT_EQ(load.listEntries[0], "B-1         \t\t- Box step" + std::string(72, ' '));
    EXPECT_EQ(load.listEntries[1], "A-12m       \t- Mambo" + std::string(75, ' '));
    EXPECT_EQ(load.listEntries[2], "ABCDEFGHIJKL\t- Full code" + std::string(71, ' '));
    // Entry 2 of the list stands for slot 5, as slots 3 and 4 have no entry; an entry index must
    // not be used as a slot number.
    EXPECT_EQ(load.listSlots, (std::vector<int>{1, 2, 5}));
    EXPECT_EQ(load.records.size(), 999u);
    // Index 1 is slot 2. The code stored with two leading blanks comes back left-aligned in the
    // loaded record.
    EXPECT_EQ(load.records[1].code(), "A-12m       ");
    EXPECT_EQ(load.firstLessonSlot, 1);
    EXPECT_EQ(load.firstFreeSlot, 3);
}

TEST_F(LessonTableLoading, FirstLessonAndFirstFreeSlot)
{
    struct Case {
        std::vector<test::SlotLesson> lessons;
        int firstLesson, firstFree;
    };
    std::vector<test::SlotLesson> all;
    for (int slot = 1; slot <= 999; ++slot)
        all.push_back({slot, "A-" + std::to_string(slot), ""});
    // Leaves out slot 1 only, giving 998 lessons and a single empty slot that the free-slot search
    // does not count.
    std::vector<test::SlotLesson> allButFirst(all.begin() + 1, all.end());
    // A result of 0 means that there is no such slot; this is unambiguous because slots begin at
    // 1.
    const Case cases[] = {
        {{}, 0, 2},                                       // empty library
        {{{3, "C-1", ""}}, 3, 2},                         // slot 1 empty: never counted as free
        {{{1, "A-1", ""}, {2, "A-2", ""}}, 1, 3},
        {all, 1, 0},                                      // full: the full-database notice
        {allButFirst, 2, 0},                              // only slot 1 free: still full
    };
    for (const Case& c : cases) {
        test::writeWholeFile(paths::databaseFile(), test::fixtureDatabase(c.lessons));
        const LessonTableLoad load = loadLessonTable();
        ASSERT_TRUE(load.result);
        EXPECT_EQ(load.firstLessonSlot, c.firstLesson) << c.lessons.size();
        EXPECT_EQ(load.firstFreeSlot, c.firstFree) << c.lessons.size();
        EXPECT_EQ(load.listEntries.size(), c.lessons.size());
    }
}

// The slot an added lesson takes is the one the window's load calls
// FirstFreeSlot, read from the same bytes; only a library without a lesson
// starts at slot 1.
TEST_F(LessonTableLoading, ANewLessonTakesTheSlotTheLoadCallsFirstFree)
{
    struct Case {
        const char* name;
        std::vector<test::SlotLesson> lessons;
        int slot;
    };
    std::vector<test::SlotLesson> allButFirst;
    for (int slot = 2; slot <= 999; ++slot)
        allButFirst.push_back({slot, "A-" + std::to_string(slot), ""});
    const Case cases[] = {
        {"slot_1_empty", {{2, "B-1", ""}, {3, "C-1", ""}, {5, "D-1", ""}}, 4},
        {"slot_1_empty_and_slot_2", {{3, "C-1", ""}}, 2},
        {"gap_after_slot_1", {{1, "A-0", ""}, {3, "C-1", ""}}, 2},
        {"only_slot_1_free", allButFirst, 0},
    };
    for (const Case& c : cases) {
        const std::string bytes = test::fixtureDatabase(c.lessons);
        test::writeWholeFile(paths::databaseFile(), bytes);
        const LessonTableLoad load = loadLessonTable();
        ASSERT_TRUE(load.result);
        // The table built directly from the bytes and the load that goes through the file must
        // name the same slot.
        EXPECT_EQ(lessonTableOf(bytes).slotForNewLesson(), c.slot) << c.name;
        EXPECT_EQ(load.firstFreeSlot, c.slot) << c.name;
    }
    // Here the two answers differ on purpose: the load calls slot 2 the first free one in an empty
    // library, but the first lesson goes into slot 1.
    EXPECT_EQ(lessonTableOf(test::fixtureDatabase({})).slotForNewLesson(), 1) << "a library without a lesson";
    EXPECT_EQ(lessonTableOf("").slotForNewLesson(), 1) << "a library without a database";
}

TEST_F(LessonTableLoading, SlotsBeyondTheEndOfAShortFileAreEmpty)
{
    LessonRecord lesson;
    lesson.setCode("D-1");
    // The file is one record long, so slots 2 to 999 and the state record all lie behind its end.
    test::writeWholeFile(paths::databaseFile(), std::string(lesson.bytes()));
    const LessonTableLoad load = loadLessonTable();
    ASSERT_TRUE(load.result);
    EXPECT_EQ(load.listEntries.size(), 1u);
    EXPECT_EQ(load.table.code(2), "1");
    EXPECT_EQ(load.firstFreeSlot, 2);
    EXPECT_EQ(readSavedListPosition(), 0);
}

TEST_F(LessonTableLoading, AMissingFolderIsAnError)
{
    test::TempInstallRoot bare(false);
    const LessonTableLoad load = loadLessonTable();
    EXPECT_FALSE(load.result);
    EXPECT_NE(load.result.error.find("wd.ddt"), std::string::npos) << load.result.error;
    // Reading the saved position reports no error of its own; without a database it gives 0, the
    // same as a blank field.
    EXPECT_EQ(readSavedListPosition(), 0);
}

TEST_F(LessonTableLoading, SavedListPositionIsA16BitNumber)
{
    const std::pair<const char*, int> cases[] = {{"5   ", 5}, {"-1  ", -1}, {"    ", 0}, {"x   ", 0}, {"9999", 9999},
                                                 {"-999", -999}, {"0   ", 0}};
    for (const auto& [field, expected] : cases) {
        std::string bytes = test::fixtureDatabase({{1, "A-1", ""}});
        // Byte 17 of record 9999 is its list position. Each field text is four characters long, so
        // the replacement shifts nothing.
        bytes.replace(9998u * 101u + 17u, 4, field);
        test::writeWholeFile(paths::databaseFile(), bytes);
        EXPECT_EQ(readSavedListPosition(), expected) << field;
    }
}

TEST(LessonTable, SlotsOutsideTheTableAreRefused)
{
    LessonTable table;
    EXPECT_THROW(table.at(0), std::out_of_range);
    EXPECT_THROW(table.at(1000), std::out_of_range);
    // A table that was never loaded already holds the empty mark in its slots, up to the last
    // valid one.
    EXPECT_EQ(table.code(999), "1");
}

// RestoreListPosition: first present + p, then + 1, from -1, with N entries.
struct RestoreCase {
    int p, entries, first, second;
};

std::ostream& operator<<(std::ostream& out, const RestoreCase& c) { return out << "p=" << c.p << " N=" << c.entries; }

class RestoreListPosition : public ::testing::TestWithParam<RestoreCase> {};

// Both steps start from what is selected at that moment, -1 at first. With p = 5 and 5 entries the
// first step reaches 4; the second asks for 5, is refused and leaves 4.
TEST_P(RestoreListPosition, SelectsAsTheListAllows)
{
    const RestoreCase& c = GetParam();
    const RestoredListPosition outcome = restoreListPosition(c.p, c.entries);
    EXPECT_EQ(outcome.afterFirstStep, c.first);
    EXPECT_EQ(outcome.afterSecondStep, c.second);
}

INSTANTIATE_TEST_SUITE_P(Table, RestoreListPosition, ::testing::Values(
    RestoreCase{0, 5, -1, 0},    // p = 0: nothing, then entry 0
    RestoreCase{1, 5, 0, 1},     // p = 1: entry 0, then entry 1
    RestoreCase{4, 5, 3, 4},     // p = N - 1: N - 2, then N - 1
    RestoreCase{5, 5, 4, 4},     // p = N: N - 1, and + 1 is refused
    RestoreCase{6, 5, -1, 0},    // p = N + 1: refused, then entry 0
    RestoreCase{-1, 5, -1, 0},   // p = -1: asks for -2, refused, then entry 0
    RestoreCase{-999, 5, -1, 0},
    RestoreCase{32767, 5, -1, 0},
    RestoreCase{1, 1, 0, 0},     // p = N with one entry
    RestoreCase{0, 0, -1, -1},   // an empty list stays without selection
    RestoreCase{1, 0, -1, -1}));

// The arguments are the current index, the wanted index and the entry count. A refused request
// returns the current index unchanged, while -1 is a valid request that clears the selection. With
// no entries even index 0 is refused.
TEST(RequestSelectedIndex, RefusesOutsideMinusOneToLast)
{
    EXPECT_EQ(requestSelectedIndex(2, -1, 5), -1);
    EXPECT_EQ(requestSelectedIndex(2, 4, 5), 4);
    EXPECT_EQ(requestSelectedIndex(2, 5, 5), 2);
    EXPECT_EQ(requestSelectedIndex(2, -2, 5), 2);
    EXPECT_EQ(requestSelectedIndex(-1, 0, 0), -1);
}

}  // namespace
}  // namespace kelvo
