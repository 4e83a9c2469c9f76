/*
 * Checks the fixed-width lesson record, the parsing and formatting of its number fields, and the
 * file that stores such records one after another. A record is 101 bytes: code 12, spare 1, start
 * flag 4, list position 4, description 80. Record n therefore starts at byte (n - 1) * 101, and
 * the expected sizes and offsets below follow from that. Records are written through RecordFile,
 * which is closed before the raw bytes are read back or another function opens the same database.
 * The list position lives in the state record, number 9999, far behind the 999 lesson slots.
 */
#include <gtest/gtest.h>

#include "library/lesson_record.h"
#include "library/record_file.h"
#include "platform/atomic_file.h"
#include "platform/install_paths.h"
#include "support/temp_install_root.h"

namespace kelvo {
namespace {

TEST(LessonRecord, FieldsFillWithBlanksAndCut)
{
    LessonRecord record;
    EXPECT_EQ(record.bytes(), std::string(101, ' '));

    record.setCode("ABCDEFGHIJKL");
    EXPECT_EQ(record.code(), "ABCDEFGHIJKL");
    // Sixteen characters go into a field of twelve: MNOP is dropped, and the spare byte right
    // behind the code must stay blank.
    record.setCode("ABCDEFGHIJKLMNOP");
    EXPECT_EQ(record.code(), "ABCDEFGHIJKL");
    EXPECT_EQ(record.spare(), " ") << "a long code must not spill into the next field";
    // A short code after a long one must blank the rest of the field, or the old "DEFGHIJKL" would
    // remain behind it.
    record.setCode("A-0");
    EXPECT_EQ(record.code(), "A-0         ");

    record.setDescription(std::string(90, 'x'));
    EXPECT_EQ(record.description(), std::string(80, 'x'));
    record.setListPos("5");
    EXPECT_EQ(record.listPos(), "5   ");
    EXPECT_EQ(record.bytes().size(), 101u);
    // The first 21 bytes are code and spare (13), the untouched start flag (4) and the list
    // position (4), which pins the field order and offsets.
    EXPECT_EQ(record.bytes().substr(0, 21), "A-0          " "    " "5   ");
}

// Only blanks at the two ends go. Inner blanks belong to the code, and a tab counts as an ordinary
// character.
TEST(LessonRecord, TrimsBlanksOnly)
{
    EXPECT_EQ(trimCode("  A-0       "), "A-0");
    EXPECT_EQ(trimCode("\tA-0\t"), "\tA-0\t");
    EXPECT_EQ(trimCode("            "), "");
    EXPECT_EQ(trimCode("B 2 m "), "B 2 m");
}

// One test takes the trimmed code and the other the raw field, so each is called with the form it
// expects. They must give the same answer for the empty mark and for an ordinary code.
TEST(LessonRecord, EmptinessTestsAgree)
{
    LessonRecord empty;
    empty.setCode(emptyMark);
    EXPECT_EQ(empty.code(), "1           ");
    EXPECT_TRUE(isEmptyByTrimmedCode(trimCode(empty.code())));
    EXPECT_TRUE(isEmptyByFirstCharacter(empty.code()));

    LessonRecord lesson;
    lesson.setCode("C-1");
    EXPECT_FALSE(isEmptyByTrimmedCode(trimCode(lesson.code())));
    EXPECT_FALSE(isEmptyByFirstCharacter(lesson.code()));
}

struct NumberCase {
    const char* field;
    long expected;
};

// The quotes make leading and trailing blanks visible in a failure message.
std::ostream& operator<<(std::ostream& out, const NumberCase& c) { return out << '"' << c.field << '"'; }

class ReadNumber : public ::testing::TestWithParam<NumberCase> {};

TEST_P(ReadNumber, ReadsLikeTheStoredField)
{
    EXPECT_EQ(readNumber(GetParam().field), GetParam().expected) << '"' << GetParam().field << '"';
}

// Leading blanks are skipped, then one optional minus and the digits up to the first other
// character count: "12ab" gives 12 and "1 2 " gives 1. Without a digit directly after the minus
// the result is 0, as for " - 5". A plus sign or a tab is not skipped and also gives 0. Numbers
// too large for a long stop at LONG_MAX or LONG_MIN.
INSTANTIATE_TEST_SUITE_P(Cases, ReadNumber,
    ::testing::Values(NumberCase{"1   ", 1}, NumberCase{"   1", 1}, NumberCase{"0   ", 0}, NumberCase{"    ", 0},
                      NumberCase{"", 0}, NumberCase{"-1  ", -1}, NumberCase{"12ab", 12}, NumberCase{"ab12", 0},
                      NumberCase{"-   ", 0}, NumberCase{" - 5", 0}, NumberCase{"1 2 ", 1}, NumberCase{"998 ", 998},
                      NumberCase{"+5  ", 0}, NumberCase{"--1 ", 0}, NumberCase{"99999999999999999999999", LONG_MAX},
                      NumberCase{"-99999999999999999999999", LONG_MIN}, NumberCase{"\t7  ", 0}));

// The text always fills the four-byte field, with blanks on the right, and readNumber must get the
// same value back, sign included.
TEST(LessonRecord, ListPosIsWrittenLeftAligned)
{
    EXPECT_EQ(formatListPos(0), "0   ");
    EXPECT_EQ(formatListPos(5), "5   ");
    EXPECT_EQ(formatListPos(-1), "-1  ");
    EXPECT_EQ(formatListPos(998), "998 ");
    EXPECT_EQ(readNumber(formatListPos(-1)), -1);
    EXPECT_EQ(readNumber(formatListPos(0)), 0);
}

class RecordFileTest : public ::testing::Test {
protected:
    // Must stay declared before the path: members are initialised in this order, and
    // databaseFile() has to see the temporary root.
    test::TempInstallRoot root;
    std::string database = paths::databaseFile();
};

// Opening alone creates the file, and no record or padding is written until the first write.
TEST_F(RecordFileTest, OpenCreatesAnEmptyFile)
{
    RecordFile file;
    ASSERT_TRUE(file.open(database));
    file.close();
    EXPECT_TRUE(test::fileExists(database));
    EXPECT_EQ(test::readWholeFile(database).size(), 0u);
}

TEST_F(RecordFileTest, OpenFailsWithoutTheFolder)
{
    test::TempInstallRoot bare(false);
    RecordFile file;
    // The path is asked for again because the fixture's own member was computed for the first
    // root, where the folder exists.
    const auto opened = file.open(paths::databaseFile());
    EXPECT_FALSE(opened);
    EXPECT_NE(opened.error.find("wd.ddt"), std::string::npos) << opened.error;
}

TEST_F(RecordFileTest, ReadingBeyondTheEndGivesBlanks)
{
    RecordFile file;
    ASSERT_TRUE(file.open(database));
    LessonRecord lesson;
    lesson.setCode("A-0");
    ASSERT_TRUE(file.write(1, lesson));
    EXPECT_EQ(file.read(1), lesson);
    EXPECT_EQ(file.read(2).bytes(), std::string(101, ' '));
    // Record 9999 lies far behind the single record in the file. It still reads as blanks, which
    // count as 0 in both number fields, so a short database needs no special case.
    EXPECT_EQ(file.read(stateRecordNumber).bytes(), std::string(101, ' '));
    EXPECT_EQ(readNumber(file.read(stateRecordNumber).startFlag()), 0);
    EXPECT_EQ(readNumber(file.read(stateRecordNumber).listPos()), 0);
}

TEST_F(RecordFileTest, PartialLastRecordReadsAsBlanksBeyondTheBytes)
{
    // Thirteen bytes: a full code field and the spare byte. The missing 88 bytes must come back as
    // blanks.
    test::writeWholeFile(database, "A-1         " "x");
    RecordFile file;
    ASSERT_TRUE(file.open(database));
    const LessonRecord record = file.read(1);
    EXPECT_EQ(record.code(), "A-1         ");
    EXPECT_EQ(record.spare(), "x");
    EXPECT_EQ(record.description(), std::string(80, ' '));
}

TEST_F(RecordFileTest, ReadRangeGivesEachRecordAsReadDoes)
{
    // Three records, the last one partial; numbers below 1 or past the end read as blanks.
    test::writeWholeFile(database, std::string("R-1") + std::string(98, ' ') + "R-2" + std::string(98, ' ') + "R-3");
    RecordFile file;
    ASSERT_TRUE(file.open(database));
    struct Case {
        int first, count;
        std::vector<std::string> codes;  // trimmed; "" for a blank record
    };
    // The row {-2, 4} asks for records -2, -1, 0 and 1, so three blank records come before R-1.
    // The result keeps the requested length even when nothing in the range exists, while a count
    // of zero or less gives an empty vector.
    const Case cases[] = {
        {1, 3, {"R-1", "R-2", "R-3"}},
        {2, 4, {"R-2", "R-3", "", ""}},
        {0, 3, {"", "R-1", "R-2"}},
        {-2, 4, {"", "", "", "R-1"}},
        {-5, 2, {"", ""}},
        {4, 2, {"", ""}},
        {1, 0, {}},
        {1, -1, {}},
        {0, -5, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("first " + std::to_string(c.first) + ", count " + std::to_string(c.count));
        const std::vector<LessonRecord> records = file.readRange(c.first, c.count);
        // Must be an ASSERT, since the loop below indexes both vectors by the same position.
        ASSERT_EQ(records.size(), c.codes.size());
        for (std::size_t i = 0; i < records.size(); ++i) {
            EXPECT_EQ(trimCode(records[i].code()), c.codes[i]);
            // The range must match single reads record by record, including numbers below 1 and
            // the partial third record.
            EXPECT_EQ(records[i], file.read(c.first + static_cast<int>(i)));
        }
    }
}

TEST_F(RecordFileTest, WritingBeyondTheEndFillsTheGapWithBlanks)
{
    RecordFile file;
    ASSERT_TRUE(file.open(database));
    LessonRecord third;
    third.setCode("C-1");
    // Writing record 3 into an empty file leaves records 1 and 2 to be filled: 202 blanks, not
    // zero bytes, then the record itself, 303 bytes in all.
    ASSERT_TRUE(file.write(3, third));
    file.close();
    const std::string bytes = test::readWholeFile(database);
    ASSERT_EQ(bytes.size(), 303u);
    EXPECT_EQ(bytes.substr(0, 202), std::string(202, ' '));
    EXPECT_EQ(bytes.substr(202, 3), "C-1");
}

TEST_F(RecordFileTest, SavingTheStateRecordExtendsA999RecordFile)
{
    RecordFile file;
    ASSERT_TRUE(file.open(database));
    LessonRecord slot;
    slot.setCode(emptyMark);
    // Builds a database that ends after the last lesson slot, so there is no state record yet.
    for (int n = 1; n <= lessonSlotCount; ++n)
        ASSERT_TRUE(file.write(n, slot));
    file.close();
    ASSERT_EQ(test::readWholeFile(database).size(), 999u * 101u);

    ASSERT_TRUE(saveListPos(database, 0));
    std::string bytes = test::readWholeFile(database);
    // 9999 records of 101 bytes. Within the last one the list position starts at byte 17, after
    // code 12, spare 1 and start flag 4.
    EXPECT_EQ(bytes.size(), 1009899u);
    EXPECT_EQ(bytes.substr(9998 * 101 + 17, 4), "0   ");

    // A second save must overwrite the field in place: the size stays the same and "-1  " replaces
    // "0   " completely.
    ASSERT_TRUE(saveListPos(database, -1));
    bytes = test::readWholeFile(database);
    EXPECT_EQ(bytes.size(), 1009899u);
    EXPECT_EQ(bytes.substr(9998 * 101 + 17, 4), "-1  ");
    ASSERT_TRUE(file.open(database));
    EXPECT_EQ(readNumber(file.read(stateRecordNumber).listPos()), -1);
}

// Every field of the state record gets its own value first, so a save that rebuilt the record from
// blanks would show up.
TEST_F(RecordFileTest, SavingListPosKeepsTheStateRecordsOtherFields)
{
    RecordFile file;
    ASSERT_TRUE(file.open(database));
    LessonRecord state;
    state.setCode("installer");
    state.setSpare("Z");
    state.setStartFlag("1");
    state.setListPos("7");
    state.setDescription("prepared by the installer");
    ASSERT_TRUE(file.write(stateRecordNumber, state));
    file.close();

    ASSERT_TRUE(saveListPos(database, 3));
    ASSERT_TRUE(file.open(database));
    // Only the list position differs from what was stored, and comparing whole records covers the
    // remaining fields too.
    LessonRecord expected = state;
    expected.setListPos("3");
    EXPECT_EQ(file.read(stateRecordNumber), expected);
}

TEST_F(RecordFileTest, CopyToScratchAndBackKeepsTheStateRecord)
{
    RecordFile file;
    ASSERT_TRUE(file.open(database));
    LessonRecord lesson;
    lesson.setCode("B-1");
    lesson.setDescription("Box step");
    ASSERT_TRUE(file.write(1, lesson));
    LessonRecord state;
    state.setStartFlag("1");
    state.setListPos("-1");
    // The bytes 0x01 and 0xff check that the copy is binary and changes no characters on the way.
    state.setDescription("state \x01\xff bytes");
    ASSERT_TRUE(file.write(stateRecordNumber, state));
    file.close();
    const std::string before = test::readWholeFile(database);

    ASSERT_TRUE(copyFileOver(database, paths::scratchCopyFile()));
    EXPECT_EQ(test::readWholeFile(paths::scratchCopyFile()), before);
    // The copy back goes over an existing file, which must end up byte for byte as before, with
    // the state record still at its far offset.
    ASSERT_TRUE(copyFileOver(paths::scratchCopyFile(), database));
    EXPECT_EQ(test::readWholeFile(database), before);
    ASSERT_TRUE(file.open(database));
    EXPECT_EQ(file.read(stateRecordNumber), state);
}

}  // namespace
}  // namespace kelvo
