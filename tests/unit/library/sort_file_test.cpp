/*
 * Checks the sorting of the lesson database, from the whole file operation down to the comparison
 * of two lines. SortFile writes a list of quoted lines, then replaces a scratch copy, and touches
 * the database last, so a failure in an earlier step leaves the old lessons in place. The table
 * tests compare every slot before and after, and the fixture tests force failures at the separate
 * steps. The last tests work in memory on LineOrder and diminishingGapOrder, whose results are
 * lists of indexes into the unsorted lines.
 */
#include <gtest/gtest.h>

#include <QLocale>
#include <algorithm>
#include <filesystem>
#include <random>
#include <sys/stat.h>

#include "library/line_order.h"
#include "library/sort_file.h"
#include "library_fixture.h"
#include "platform/atomic_file.h"
#include "platform/install_paths.h"
#include "support/temp_install_root.h"

namespace kelvo {
namespace {

using test::SlotLesson;

struct Lesson {
    std::string code, description;
};

// The test derives the rest from before: slots past the end of after must be marked empty, and the
// fields that do not move must be unchanged.
struct SortCase {
    const char* name;
    std::vector<SlotLesson> before;
    std::vector<Lesson> after;  // slots 1 .. n after the sort
};

std::ostream& operator<<(std::ostream& out, const SortCase& c) { return out << c.name; }

class SortFileCases : public ::testing::TestWithParam<SortCase> {
protected:
    // Clears the write limit even when an ASSERT has ended the test early, so that it cannot reach
    // the next one.
    void TearDown() override { setReplaceWriteLimitForTesting(std::nullopt); }
    test::TempInstallRoot root;
};

TEST_P(SortFileCases, PutsTheLessonsInOrderAndKeepsEveryOtherByte)
{
    const SortCase& c = GetParam();
    const std::string before = test::fixtureDatabase(c.before);
    test::writeWholeFile(paths::databaseFile(), before);

    ASSERT_TRUE(SortFile()) << c.name;

    const std::string after = test::readWholeFile(paths::databaseFile());
    // This must stop the test on a mismatch, because the slot loop and the substr calls below rely
    // on both images having the same length.
    ASSERT_EQ(after.size(), before.size());
    std::string expectedList;
    for (int slot = 1; slot <= lessonSlotCount; ++slot) {
        const LessonRecord was = test::recordAt(before, slot);
        const LessonRecord now = test::recordAt(after, slot);
        SCOPED_TRACE("slot " + std::to_string(slot));
        if (slot <= static_cast<int>(c.after.size())) {
            // The setters pad code and description to their stored width, so the expected values
            // compare equal to what is read from the file.
            LessonRecord expected;
            expected.setCode(c.after[static_cast<std::size_t>(slot - 1)].code);
            expected.setDescription(c.after[static_cast<std::size_t>(slot - 1)].description);
            EXPECT_EQ(now.code(), expected.code());
            EXPECT_EQ(now.description(), expected.description());
            expectedList += "\"" + std::string(expected.code()) + "\",\"" + std::string(expected.description()) + "\"\r\n";
        } else {
            // A slot past the last lesson gets the empty mark as its code but keeps its old
            // description. In gaps_close, slot 5 still says \"ay\" after that lesson has moved to
            // slot 1.
            EXPECT_EQ(now.code(), "1           ");
            EXPECT_EQ(now.description(), was.description());
        }
        // These three fields belong to the slot and not to the lesson, so they stay where they are
        // when code and description move.
        EXPECT_EQ(now.spare(), was.spare());
        EXPECT_EQ(now.startFlag(), was.startFlag());
        EXPECT_EQ(now.listPos(), was.listPos());
    }
    // 999 slots of 101 bytes make 100899 bytes; what follows must pass through the sort unchanged.
    const std::size_t slotBytes = 999u * 101u;
    EXPECT_EQ(after.substr(slotBytes), before.substr(slotBytes)) << "records after slot 999 and the state record";
    // The scratch copy ends up identical to the new database, and the list holds just the lessons,
    // one quoted entry each in sorted order.
    EXPECT_EQ(test::readWholeFile(paths::scratchCopyFile()), after);
    EXPECT_EQ(test::readWholeFile(paths::scratchListFile()), expectedList);
    EXPECT_EQ(test::filesIn(root.file("wd")), (std::vector<std::string>{"wc.ddt", "wd.ddt", "we.ddt"}));
}

// Codes compare character by character, so A-10 comes before A-2. Codes that differ only in case
// are equal, and the description decides: \"apple step\" puts B-1 before b-1 with \"Zebra turn\".
// A code that begins with 1 marks an empty slot, so 1X is dropped from the order. Quotes, commas
// and line breaks inside a field must survive, which splitting the list file back into lines and
// fields would not manage. The last row fills all 12 code and 80 description characters, leaving
// no padding.
INSTANTIATE_TEST_SUITE_P(Table, SortFileCases, ::testing::Values(
    SortCase{"codes_as_text",
             {{1, "A-10", "ten"}, {2, "B-1", "bee one"}, {3, "A-2", "two"}, {4, "A-1", "one"}},
             {{"A-1", "one"}, {"A-10", "ten"}, {"A-2", "two"}, {"B-1", "bee one"}}},
    SortCase{"gaps_close",
             {{1, "C-1", "cee"}, {5, "A-1", "ay"}, {9, "B-1", "bee"}},
             {{"A-1", "ay"}, {"B-1", "bee"}, {"C-1", "cee"}}},
    SortCase{"two_out_of_order", {{1, "B-2", "second"}, {2, "A-7", "first"}}, {{"A-7", "first"}, {"B-2", "second"}}},
    SortCase{"one_lesson", {{1, "E-3", "alone"}}, {{"E-3", "alone"}}},
    SortCase{"one_lesson_in_a_later_slot", {{7, "E-3", "alone"}}, {{"E-3", "alone"}}},
    SortCase{"case_only_codes_by_description",
             {{1, "b-1", "Zebra turn"}, {2, "B-1", "apple step"}, {3, "A-1", "first"}},
             {{"A-1", "first"}, {"B-1", "apple step"}, {"b-1", "Zebra turn"}}},
    SortCase{"ties_stay_where_the_exchange_leaves_them",
             {{1, "b-2", "Same"}, {2, "B-2", "SAME"}, {3, "A-1", "x"}, {4, "C-1", "x"}, {5, "C-2", "x"}},
             {{"A-1", "x"}, {"B-2", "SAME"}, {"b-2", "Same"}, {"C-1", "x"}, {"C-2", "x"}}},
    SortCase{"code_beginning_with_1_is_no_lesson",
             {{1, "1X", "not a lesson"}, {2, "D-4", "dee"}, {3, "1", "marked"}},
             {{"D-4", "dee"}}},
    SortCase{"quote_comma_cr_lf_survive",
             {{1, "C-\"1,", "He said \"go, go\"\r\nthen left"}, {2, "A-1\r\n", "plain, with comma"},
              {3, "B-\"x\"", "\"quoted\", then \"more\""}},
             {{"A-1\r\n", "plain, with comma"}, {"B-\"x\"", "\"quoted\", then \"more\""},
              {"C-\"1,", "He said \"go, go\"\r\nthen left"}}},
    SortCase{"full_width_fields_and_8_bit_text",
             {{1, "I-9ABCDEFGHI", std::string(80, '\xe9')}, {2, "F-1 m", "Caf\xe9 cr\xe8me"}},
             {{"F-1 m", "Caf\xe9 cr\xe8me"}, {"I-9ABCDEFGHI", std::string(80, '\xe9')}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SortFile, QuotedLineIsTheStoredFieldsInQuotes)
{
    LessonRecord record;
    record.setCode("A-1");
    record.setDescription("Basic step");
    const std::string line = quotedLine(record);
    // Two quoted fields of 12 and 80 characters and a comma: 14 + 1 + 82 = 97.
    ASSERT_EQ(line.size(), 97u);
    EXPECT_EQ(line, "\"A-1         \",\"Basic step" + std::string(70, ' ') + "\"");
}

class SortFileFiles : public ::testing::Test {
protected:
    void TearDown() override { setReplaceWriteLimitForTesting(std::nullopt); }
    test::TempInstallRoot root;
    // Must stay below root: members are initialised in this order, and the path has to be taken
    // while the temporary root is in place.
    std::string database = paths::databaseFile();
};

TEST_F(SortFileFiles, AnEmptyLibraryChangesNothing)
{
    // The code begins with the empty mark, so there is no lesson to sort. The slot is not even
    // reduced to the bare mark, and no scratch files appear.
    const std::string before = test::fixtureDatabase({{4, "1 left over", "x"}});
    test::writeWholeFile(database, before);
    EXPECT_TRUE(SortFile());
    EXPECT_EQ(test::readWholeFile(database), before);
    EXPECT_EQ(test::filesIn(root.file("wd")), std::vector<std::string>{"wd.ddt"});
}

TEST_F(SortFileFiles, AShortDatabaseGetsAll999Slots)
{
    LessonRecord second;
    second.setCode("B-1");
    second.setDescription("bee");
    LessonRecord first;
    first.setCode("C-1");
    first.setDescription("cee");
    // Just two records, 202 bytes, where a full set of slots takes 100899.
    test::writeWholeFile(database, std::string(first.bytes()) + std::string(second.bytes()));

    ASSERT_TRUE(SortFile());
    const std::string after = test::readWholeFile(database);
    ASSERT_EQ(after.size(), 999u * 101u);
    EXPECT_EQ(test::recordAt(after, 1).code(), "B-1         ");
    EXPECT_EQ(test::recordAt(after, 2).code(), "C-1         ");
    // An added slot equals a blank record that carries the empty mark, in all its fields.
    LessonRecord empty;
    empty.setCode(emptyMark);
    for (int slot = 3; slot <= lessonSlotCount; ++slot)
        ASSERT_EQ(test::recordAt(after, slot), empty) << slot;
}

TEST_F(SortFileFiles, ASortedDatabaseKeepsItsFileAndGetsFreshScratchFiles)
{
    const std::string before = test::fixtureDatabase({{1, "A-1", "ay"}, {2, "B-1", "bee"}});
    test::writeWholeFile(database, before);
    struct stat statBefore {};
    ASSERT_EQ(::stat(database.c_str(), &statBefore), 0);
    ASSERT_TRUE(SortFile());
    struct stat statAfter {};
    ASSERT_EQ(::stat(database.c_str(), &statAfter), 0);
    // A safe replace puts a new file in place of the old one, which would change the inode number;
    // an equal number shows that the database was left alone.
    EXPECT_EQ(statAfter.st_ino, statBefore.st_ino) << "no rewrite for the same bytes";
    EXPECT_EQ(test::readWholeFile(database), before);
    EXPECT_EQ(test::readWholeFile(paths::scratchCopyFile()), before);
    EXPECT_EQ(test::readWholeFile(paths::scratchListFile()),
              quotedLine(test::recordAt(before, 1)) + "\r\n" + quotedLine(test::recordAt(before, 2)) + "\r\n");
}

TEST_F(SortFileFiles, AMissingDatabaseIsAnErrorNamingIt)
{
    // No database was written in this test, and the sort must not create one.
    const auto result = SortFile();
    EXPECT_FALSE(result);
    EXPECT_NE(result.error.find("wd.ddt"), std::string::npos) << result.error;
    EXPECT_FALSE(test::fileExists(database));
}

TEST_F(SortFileFiles, AWriteFailureLeavesTheDatabaseAsItWas)
{
    const std::string before = test::fixtureDatabase({{1, "B-1", "bee"}, {2, "A-1", "ay"}});
    test::writeWholeFile(database, before);
    // The scratch list is written; the safe replace of wc.ddt (the first
    // durable write of the rewrite) fails at once, part-way or at its last byte.
    for (std::size_t limit : {std::size_t(0), std::size_t(4096), std::size_t(before.size() - 1)}) {
        // The sorted image is as long as the old one, so a limit of one byte less than its size
        // still fails, at the last byte.
        setReplaceWriteLimitForTesting(limit);
        const auto result = SortFile();
        EXPECT_FALSE(result) << limit;
        EXPECT_NE(result.error.find("wc.ddt"), std::string::npos) << result.error;
        EXPECT_NE(result.error.find("No space left on device"), std::string::npos) << result.error;
        EXPECT_EQ(test::readWholeFile(database), before) << limit;
        // Neither a partial wc.ddt nor a temporary file may remain. The list does remain, since it
        // was finished before the failure.
        EXPECT_EQ(test::filesIn(root.file("wd")), (std::vector<std::string>{"wd.ddt", "we.ddt"})) << limit;
    }
    setReplaceWriteLimitForTesting(std::nullopt);
    // The list left over from the failed runs must not get in the way of a later sort.
    ASSERT_TRUE(SortFile());
    EXPECT_EQ(test::recordAt(test::readWholeFile(database), 1).code(), "A-1         ");
}

TEST_F(SortFileFiles, AScratchCopyThatCannotBeReplacedLeavesTheDatabase)
{
    const std::string before = test::fixtureDatabase({{1, "B-1", "bee"}, {2, "A-1", "ay"}});
    test::writeWholeFile(database, before);
    // A file cannot be renamed over a directory, so replacing the scratch copy fails without any
    // write limit.
    std::filesystem::create_directory(paths::scratchCopyFile());
    const auto result = SortFile();
    EXPECT_FALSE(result);
    EXPECT_NE(result.error.find("wc.ddt"), std::string::npos) << result.error;
    EXPECT_EQ(test::readWholeFile(database), before);
}

TEST_F(SortFileFiles, AScratchFileLinkIsReplacedNotWrittenThrough)
{
    test::writeWholeFile(database, test::fixtureDatabase({{1, "B-1", "bee"}, {2, "A-1", "ay"}}));
    test::writeWholeFile(root.file("elsewhere.ddt"), "not the scratch copy");
    // Opening wc.ddt for writing would follow the link and overwrite the other file; replacing the
    // name removes the link itself.
    std::filesystem::create_symlink(root.file("elsewhere.ddt"), paths::scratchCopyFile());
    ASSERT_TRUE(SortFile());
    EXPECT_EQ(test::readWholeFile(root.file("elsewhere.ddt")), "not the scratch copy");
    EXPECT_FALSE(std::filesystem::is_symlink(paths::scratchCopyFile()));
    EXPECT_EQ(test::readWholeFile(paths::scratchCopyFile()), test::readWholeFile(database));
}

TEST_F(SortFileFiles, AReadOnlyDatabaseFolderIsAnErrorAndChangesNothing)
{
    const std::string before = test::fixtureDatabase({{1, "B-1", "bee"}, {2, "A-1", "ay"}});
    test::writeWholeFile(database, before);
    const auto result = test::runWithReadOnlyFolder(root.path(), root.file("wd"), [] { return SortFile(); });
    EXPECT_FALSE(result);
    EXPECT_NE(result.error.find("Cannot create"), std::string::npos) << result.error;
    // The list is the first file the sort creates, so it is the one named in the error.
    EXPECT_NE(result.error.find("we.ddt"), std::string::npos) << result.error;
    EXPECT_NE(result.error.find("Permission denied"), std::string::npos) << result.error;
    EXPECT_EQ(test::readWholeFile(database), before);
    EXPECT_EQ(test::filesIn(root.file("wd")), std::vector<std::string>{"wd.ddt"});
}

// The order of the lines, in the C locale and in a language locale.
class LineOrderIn : public ::testing::TestWithParam<const char*> {
protected:
    LineOrder order{QLocale(QString::fromLatin1(GetParam()))};
};

TEST_P(LineOrderIn, BlankBeforeDigitsAndLettersCaseIgnored)
{
    // The codes differ first at their fourth character, where the blank of A-1 meets the 0 of
    // A-10.
    EXPECT_TRUE(order.less("\"A-1         \"", "\"A-10        \""));
    EXPECT_TRUE(order.less("\"A-10        \"", "\"A-2         \""));
    EXPECT_TRUE(order.less("\"A-2         \"", "\"B-1         \""));
    // A plain byte comparison would fail here, because lower-case letters have higher byte values
    // than upper-case ones.
    EXPECT_TRUE(order.less("\"a-9         \"", "\"B-1         \""));
    // Neither line is less than the other, which makes them a tie; the sort keeps no other sign of
    // equality.
    EXPECT_FALSE(order.less("\"A-1\",\"x\"", "\"a-1\",\"X\""));
    EXPECT_FALSE(order.less("\"a-1\",\"X\"", "\"A-1\",\"x\""));
    EXPECT_FALSE(order.less("\"A-1\"", "\"A-1\""));
}

// Ties stay where the exchange steps leave them, which is not where a stable
// sort would put them: with gap 2 the first tie jumps past the second.
TEST_P(LineOrderIn, TiesEndWhereTheExchangeStepsLeaveThem)
{
    const std::vector<std::string> lines = {"\"b-2\",\"Same\"", "\"B-2\",\"SAME\"", "\"A-1\",\"x\"", "\"C-1\",\"x\"",
                                            "\"C-2\",\"x\""};
    const std::vector<int> sorted = order.sortedOrder(lines);
    EXPECT_EQ(sorted, (std::vector<int>{2, 1, 0, 3, 4}));

    std::vector<int> stable = {0, 1, 2, 3, 4};
    std::stable_sort(stable.begin(), stable.end(), [&](int a, int b) { return order.less(lines[a], lines[b]); });
    EXPECT_EQ(stable, (std::vector<int>{2, 0, 1, 3, 4}));
}

// The keys the sort makes once per line order the lines as the comparison does.
TEST_P(LineOrderIn, SortKeysAgreeWithTheComparison)
{
    // The fixed seed gives the same lines on each run, so a failure can be repeated.
    std::mt19937 random(7);
    // A small set of characters makes equal beginnings and ties frequent. It includes both cases
    // of some letters, the quote and comma that frame the fields, and two bytes above 127.
    const std::string alphabet = "aAbB1 2\",-\xe9\xc9z";
    for (int round = 0; round < 20; ++round) {
        std::vector<std::string> lines(37);
        for (auto& line : lines) {
            line.resize(1 + random() % 6);
            for (char& c : line)
                c = alphabet[random() % alphabet.size()];
        }
        const auto byComparison = diminishingGapOrder(static_cast<int>(lines.size()),
                                                      [&](int a, int b) { return order.less(lines[a], lines[b]); });
        // The full order is compared, ties included, so keys that separate two lines the
        // comparison calls equal can show up as a different result.
        ASSERT_EQ(order.sortedOrder(lines), byComparison) << round;
    }
}

INSTANTIATE_TEST_SUITE_P(Locales, LineOrderIn, ::testing::Values("C", "en_US", "de_DE"));

TEST(DiminishingGapOrder, FollowsTheGapSteps)
{
    // n = 3: gap (3 - 1) div 2 = 1; n = 2: gap 0 becomes 1; n = 0 and 1: nothing to do.
    const auto byValue = [](const std::vector<int>& values) {
        // The lambda keeps a reference, so values must be a named vector that outlives the call
        // and not a temporary.
        return [&values](int a, int b) { return values[a] < values[b]; };
    };
    const std::vector<int> three = {3, 1, 2};
    // The result lists positions, not values: position 1 holds 1, position 2 holds 2 and position
    // 0 holds 3.
    EXPECT_EQ(diminishingGapOrder(3, byValue(three)), (std::vector<int>{1, 2, 0}));
    const std::vector<int> two = {2, 1};
    EXPECT_EQ(diminishingGapOrder(2, byValue(two)), (std::vector<int>{1, 0}));
    // The count decides how much is sorted, not the length of the vector, so the second value is
    // never looked at.
    EXPECT_EQ(diminishingGapOrder(1, byValue(two)), (std::vector<int>{0}));
    EXPECT_TRUE(diminishingGapOrder(0, byValue(two)).empty());
    std::vector<int> reversed(999);
    for (int i = 0; i < 999; ++i)
        reversed[i] = 999 - i;
    // The smallest value is at index 998, so a reversed list must give the indexes from 998 down
    // to 0.
    const auto order = diminishingGapOrder(999, byValue(reversed));
    for (int i = 0; i < 999; ++i)
        ASSERT_EQ(order[i], 998 - i);
}

}  // namespace
}  // namespace kelvo
