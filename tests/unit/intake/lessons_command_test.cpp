// kelvo-lessons as users run it: exit status 0 done, 1 refused with one line
// on standard error and nothing changed, 2 wrong usage; the library from
// --root, else QORVAST_ROOT.
#include <gtest/gtest.h>

#include "library/lesson_record.h"
#include "support/program_run.h"
#include "support/temp_install_root.h"

namespace kelvo {
namespace {

// Runs the built kelvo-lessons program on a throwaway library and judges it from outside, by its
// exit status, its two output streams and the files it leaves. One table of command lines drives a
// single test body, which writes a fresh library of three records and four files for each row. The
// tests after the table look closer at what a removal takes and at codes that hold a dot. Runs
// without --root find the library through QORVAST_ROOT, so the TempInstallRoot has to exist before
// the program starts.
const std::string command = KELVO_BUILD_DIR "/kelvo-lessons";

// Records joined end to end make a whole wd.ddt, so the order in which a test joins them is the
// order of the slots.
std::string record(std::string_view code, std::string_view description)
{
    LessonRecord r;
    r.setCode(code);
    r.setDescription(description);
    return std::string(r.bytes());
}

struct CommandCase {
    const char* name;
    QStringList arguments;  // "@ROOT@" stands for the library's folder
    int status;
    const char* outputPart;  // on standard output for 0, standard error otherwise
};

// GoogleTest prints a parameter through this operator, so a failing row is reported by its name
// and not as raw bytes.
std::ostream& operator<<(std::ostream& out, const CommandCase& c) { return out << c.name; }

class LessonsCommand : public ::testing::TestWithParam<CommandCase> {};

TEST_P(LessonsCommand, AnswersWithItsExitStatus)
{
    const CommandCase& c = GetParam();
    test::TempInstallRoot root;  // QORVAST_ROOT names it
    const std::string database = record("A-0", "First") + record("B-1", "Second") + record("1", "");
    test::writeWholeFile(root.file("wd/wd.ddt"), database);
    for (const char* name : {"A-0.jpg", "B-1.jpg", "B-1.mpg", "B-1.txt"})
        test::writeWholeFile(root.file(std::string("av/") + name), name);
    QStringList arguments = c.arguments;
    // The table is built before the library exists, so the folder is filled in only here. The mark
    // is replaced inside longer arguments too: "@ROOT@gone" becomes the folder's path with "gone"
    // joined straight on.
    arguments.replaceInStrings("@ROOT@", QString::fromStdString(root.path()));

    const test::ProgramRun run = test::runProgram(command, arguments);
    EXPECT_EQ(run.status, c.status) << run.err;
    const std::string& shown = c.status == 0 ? run.out : run.err;
    EXPECT_NE(shown.find(c.outputPart), std::string::npos) << shown;
    // Wrong usage, status 2, is not held to a single line.
    if (c.status == 1) {
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << "one line on standard error";
    }
    // A successful remove rewrites the database, so only runs that fail are compared with the
    // bytes written above. Four is the number of files put in av, so one more or one fewer shows.
    if (c.status != 0) {
        EXPECT_EQ(test::readWholeFile(root.file("wd/wd.ddt")), database);
        EXPECT_EQ(test::filesIn(root.file("av")).size(), 4u);
    }
}

// The row remove_unknown asks for "b-1" while B-1 exists, so codes are matched by case. The row
// add_bad_code names a file that was not written and still expects the reason about the code. The
// lambda at the end makes each row's name part of the test's name, so a new row needs a unique
// name of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Table, LessonsCommand, ::testing::Values(
    CommandCase{"help", {"--help"}, 0, "Usage: kelvo-lessons"},
    CommandCase{"list", {"--root", "@ROOT@", "list"}, 0, "1\tA-0\tFirst\n2\tB-1\tSecond\n"},
    CommandCase{"list_from_the_setting", {"list"}, 0, "2\tB-1\tSecond\n"},
    CommandCase{"remove", {"--root", "@ROOT@", "remove", "B-1"}, 0, "removed B-1"},
    CommandCase{"no_command", {}, 2, "no command given"},
    CommandCase{"unknown_command", {"frobnicate"}, 2, "unknown command"},
    CommandCase{"add_without_code", {"add", "video.mp4", "--description", "x"}, 2, "needs --code"},
    CommandCase{"unknown_option", {"list", "--fast"}, 2, "unknown option --fast"},
    CommandCase{"option_without_value", {"add", "video.mp4", "--code"}, 2, "--code needs a value"},
    CommandCase{"list_with_arguments", {"list", "B-1"}, 2, "list takes no arguments"},
    CommandCase{"export_without_output", {"export", "A-0"}, 2, "needs --output"},
    CommandCase{"remove_first_lesson", {"--root", "@ROOT@", "remove", "A-0"}, 1, "\"A-0\" is never deleted"},
    CommandCase{"remove_unknown", {"--root", "@ROOT@", "remove", "b-1"}, 1, "No lesson has the code \"b-1\""},
    CommandCase{"export_unknown", {"export", "Q-1", "--output", "@ROOT@x.kelvo"}, 1, "No lesson has the code"},
    CommandCase{"import_missing_pack", {"import", "@ROOT@none.kelvo"}, 1, "Cannot import"},
    CommandCase{"add_bad_code", {"add", "@ROOT@v.mpg", "--code", "J-1", "--description", "x"}, 1, "level letter"},
    CommandCase{"beats_unknown", {"--root", "@ROOT@", "beats", "Q-9"}, 1, "No lesson has the code \"Q-9\""},
    CommandCase{"beats_without_code", {"beats"}, 2, "beats takes one lesson code"},
    CommandCase{"beats_tempo_without_first", {"beats", "B-1", "--tempo", "120"}, 2, "given together"},
    CommandCase{"beats_counts_alone", {"beats", "B-1", "--counts", "6"}, 2, "--counts goes with"},
    CommandCase{"beats_find_and_tempo", {"beats", "B-1", "--find", "--tempo", "120", "--first", "0"}, 2, "--find and"},
    CommandCase{"beats_tempo_not_a_number", {"beats", "B-1", "--tempo", "fast", "--first", "0"}, 2, "--tempo takes"},
    CommandCase{"beats_counts_out_of_range", {"beats", "B-1", "--tempo", "90", "--first", "0", "--counts", "1"}, 2,
                "--counts takes"},
    CommandCase{"beats_option_on_list", {"list", "--tempo", "120"}, 2, "unknown option --tempo"},
    CommandCase{"add_to_missing_root", {"--root", "@ROOT@gone", "add", "v.mpg", "--code", "B-2", "--description", "x"},
                1, "No such folder"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LessonsCommandRemove, TakesTheRecordAndEveryFileOfTheLessonAndSorts)
{
    test::TempInstallRoot root;
    test::writeWholeFile(root.file("wd/wd.ddt"), record("A-0", "First") + record("C-1", "Third") +
                                                     record("B-1", "Second") + record("B-2", "Fourth"));
    // B-10.jpg begins with "B-1" as well, so it would be lost if files were matched by the bare
    // code as a prefix.
    for (const char* name : {"A-0.jpg", "B-1.jpg", "B-1.mpg", "B-1.txt", "B-10.jpg", "C-1.jpg"})
        test::writeWholeFile(root.file(std::string("av/") + name), name);
    ASSERT_EQ(test::runProgram(command, {"remove", "B-1"}).status, 0);
    // The records were written as A-0, C-1, B-1, B-2. With B-1 gone the others come out in code
    // order, and the slots run from 1 to 3 without a gap.
    EXPECT_EQ(test::runProgram(command, {"list"}).out, "1\tA-0\tFirst\n2\tB-2\tFourth\n3\tC-1\tThird\n");
    EXPECT_EQ(test::filesIn(root.file("av")), (std::vector<std::string>{"A-0.jpg", "B-10.jpg", "C-1.jpg"}));
}

TEST(LessonsCommandRemove, KeepsTheFilesOfALessonWhoseCodeBeginsWithTheCodeAndADot)
{
    test::TempInstallRoot root;
    test::writeWholeFile(root.file("wd/wd.ddt"), record("A-0", "First") + record("B-9", "Nine") +
                                                     record("B-9.5", "Nine and a half"));
    // The files of B-9.5 also begin with "B-9.", so the code and a dot are not enough to tell
    // whose a file is.
    for (const char* name : {"B-9.jpg", "B-9.mpg", "B-9.practice", "B-9.5.jpg", "B-9.5.mpg", "B-9.5.txt"})
        test::writeWholeFile(root.file(std::string("av/") + name), name);
    ASSERT_EQ(test::runProgram(command, {"remove", "B-9"}).status, 0);
    EXPECT_EQ(test::runProgram(command, {"list"}).out, "1\tA-0\tFirst\n2\tB-9.5\tNine and a half\n");
    EXPECT_EQ(test::filesIn(root.file("av")), (std::vector<std::string>{"B-9.5.jpg", "B-9.5.mpg", "B-9.5.txt"}));
}

TEST(LessonsCommandAdd, RefusesACodeWithADot)
{
    test::TempInstallRoot root;
    test::writeWholeFile(root.file("wd/wd.ddt"), record("A-0", "First") + record("B-9", "Nine"));
    test::writeWholeFile(root.file("v.mpg"), "not looked at");
    const auto added = test::runProgram(command, {"add", QString::fromStdString(root.file("v.mpg")), "--code", "B-9.5",
                                                  "--description", "Nine and a half"});
    EXPECT_EQ(added.status, 1);
    EXPECT_NE(added.err.find("holds a dot"), std::string::npos) << added.err;
    EXPECT_EQ(test::readWholeFile(root.file("wd/wd.ddt")), record("A-0", "First") + record("B-9", "Nine"));
    // v.mpg lies in the library's top folder and not in av, so an empty av shows that nothing was
    // copied in.
    EXPECT_TRUE(test::filesIn(root.file("av")).empty());
}

}  // namespace
}  // namespace kelvo
