// startFlag as the start-up reads it from the first 21 bytes of record 9999.
#include <filesystem>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "library/start_flag.h"
#include "library/lesson_record.h"
#include "platform/install_paths.h"
#include "support/temp_install_root.h"

namespace kelvo {
namespace {

using test::TempInstallRoot;

// A database of 9999 records whose state record holds the given startFlag
// field (4 bytes) and, around it, bytes that must not matter.
void writeDatabaseWithStartFlag(const std::string& path, const std::string& field)
{
    // Record n starts at (n - 1) * length, so 9999 records of 101 bytes make 1009899 bytes and the
    // state record is the last 101 of them. The records before it stay blank.
    std::string bytes(static_cast<std::size_t>(stateRecordNumber) * LessonRecord::length, ' ');
    LessonRecord state;
    state.setCode("XYZ");
    // The fields around startFlag hold digits, so a read that strays out of its 4 bytes would pick
    // one up and give a wrong number.
    state.setSpare("9");
    state.setStartFlag(field);
    state.setListPos("7");
    state.setDescription("1111");
    bytes.replace(static_cast<std::size_t>(stateRecordNumber - 1) * LessonRecord::length, LessonRecord::length,
                  std::string(state.bytes()));
    test::writeWholeFile(path, bytes);
}

struct FlagCase {
    const char* name;
    std::string field;
    long value;
};

// GoogleTest calls this to print a failing parameter; the quotes make leading and trailing blanks
// visible.
void PrintTo(const FlagCase& c, std::ostream* out) { *out << '"' << c.field << '"'; }

class StartFlagField : public ::testing::TestWithParam<FlagCase> {};

TEST_P(StartFlagField, ReadsAsANumber)
{
    // The root has to exist before the first call into paths, because databaseFile() then names a
    // file inside it.
    TempInstallRoot root;
    writeDatabaseWithStartFlag(paths::databaseFile(), GetParam().field);
    const StartFlagRead read = readStartFlag(paths::databaseFile());
    ASSERT_TRUE(read.ok) << read.error;
    EXPECT_EQ(read.value, GetParam().value);
}

// Leading blanks are skipped and digits count up to the first other character, so "1 1 " gives 1
// and "1abc" gives 1. A field that starts with no number gives 0 and is still a successful read.
INSTANTIATE_TEST_SUITE_P(
    Fields, StartFlagField,
    ::testing::Values(FlagCase{"OneThenBlanks", "1   ", 1}, FlagCase{"LeadingBlanks", "   1", 1},
                      FlagCase{"LeadingZero", "01  ", 1}, FlagCase{"OneThenLetters", "1abc", 1},
                      FlagCase{"Zero", "0   ", 0}, FlagCase{"Two", "2   ", 2}, FlagCase{"Eleven", "11  ", 11},
                      FlagCase{"Blanks", "    ", 0}, FlagCase{"Letters", "abcd", 0}, FlagCase{"LetterThenOne", "a1  ", 0},
                      FlagCase{"MinusOne", "-1  ", -1}, FlagCase{"BlankInsideNumber", "1 1 ", 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(StartFlag, MissingDatabaseIsCreatedEmptyAndReadsZero)
{
    TempInstallRoot root;
    const StartFlagRead read = readStartFlag(paths::databaseFile());
    ASSERT_TRUE(read.ok) << read.error;
    EXPECT_EQ(read.value, 0);
    ASSERT_TRUE(test::fileExists(paths::databaseFile()));
    EXPECT_EQ(std::filesystem::file_size(paths::databaseFile()), 0u);
}

// The slots carry startFlag "1", so a reader that fell back on one of them would answer 1 instead
// of 0. The file must not be padded out to record 9999 either.
TEST(StartFlag, DatabaseWithoutStateRecordReadsZeroAndIsLeftAsItWas)
{
    TempInstallRoot root;
    // 999 slots, all of them "1" marks: no record 9999 yet.
    LessonRecord empty;
    empty.setCode("1");
    empty.setStartFlag("1");
    std::string bytes;
    for (int slot = 0; slot < lessonSlotCount; ++slot)
        bytes += empty.bytes();
    test::writeWholeFile(paths::databaseFile(), bytes);

    const StartFlagRead read = readStartFlag(paths::databaseFile());
    ASSERT_TRUE(read.ok) << read.error;
    EXPECT_EQ(read.value, 0);
    EXPECT_EQ(test::readWholeFile(paths::databaseFile()), bytes);
}

// A missing file is created, but a missing folder is not: the read fails and leaves the disk as it
// was.
TEST(StartFlag, MissingDatabaseFolderIsAnErrorNamingTheFile)
{
    TempInstallRoot root(false);
    const StartFlagRead read = readStartFlag(paths::databaseFile());
    EXPECT_FALSE(read.ok);
    EXPECT_NE(read.error.find(paths::databaseFile()), std::string::npos) << read.error;
    EXPECT_FALSE(std::filesystem::exists(paths::databaseFolder()));
}

}  // namespace
}  // namespace kelvo
