#include <filesystem>
#include <vector>

#include <gtest/gtest.h>

#include "platform/install_paths.h"
#include "support/temp_install_root.h"

namespace kelvo {
namespace {

TEST(InstallPaths, LibraryPathsLieInTheLibraryAndTheProgramsFilesInTheProgramFolder)
{
    paths::setProgramFolderForTesting("/opt/qorvast");
    qputenv("QORVAST_ROOT", "/srv/lessons");
    EXPECT_EQ(paths::libraryFolder(), "/srv/lessons/");
    EXPECT_EQ(paths::databaseFile(), "/srv/lessons/wd/wd.ddt");
    EXPECT_EQ(paths::scratchCopyFile(), "/srv/lessons/wd/wc.ddt");
    EXPECT_EQ(paths::scratchListFile(), "/srv/lessons/wd/we.ddt");
    EXPECT_EQ(paths::mediaFile("A-0", ".mpg"), "/srv/lessons/av/A-0.mpg");
    EXPECT_EQ(paths::errorSoundFile(), "/opt/qorvast/wv/ono.wav");
    EXPECT_EQ(paths::documentationFile(), "/opt/qorvast/readme.txt");
    EXPECT_EQ(paths::executableFile("kelvo1"), "/opt/qorvast/kelvo1");
    EXPECT_EQ(paths::sampleFolder(), "/opt/qorvast/samples/");
    qputenv("QORVAST_ROOT", "/srv/lessons/");
    EXPECT_EQ(paths::databaseFile(), "/srv/lessons/wd/wd.ddt");
    qunsetenv("QORVAST_ROOT");
    paths::setProgramFolderForTesting(std::nullopt);
}

TEST(InstallPaths, TheProgramFolderIsTheRunningExecutablesFolder)
{
    EXPECT_EQ(paths::programFolder(), std::string(KELVO_BUILD_DIR) + "/tests/");
    EXPECT_EQ(paths::executableFile("unit_tests"), std::string(KELVO_BUILD_DIR) + "/tests/unit_tests");
}

TEST(InstallPaths, WithoutTheSettingAProgramFolderWithAWritableWdHoldsTheLibrary)
{
    test::TempInstallRoot root;
    qunsetenv("QORVAST_ROOT");
    EXPECT_EQ(paths::lessonLibrary().place, LibraryPlace::ProgramFolder);
    EXPECT_EQ(paths::databaseFile(), root.file("wd/wd.ddt"));
    EXPECT_EQ(paths::mediaFile("A-0", ".jpg"), root.file("av/A-0.jpg"));
}

struct CodeCase {
    std::string code;
    bool safe;
};

std::ostream& operator<<(std::ostream& out, const CodeCase& c)
{
    out << '"';
    for (unsigned char ch : c.code)
        out << (ch < 0x20 || ch >= 0x7f ? '?' : char(ch));
    return out << '"';
}

class SafeMediaCode : public ::testing::TestWithParam<CodeCase> {};

TEST_P(SafeMediaCode, OnlyCodesThatStayInsideAvNameFiles)
{
    qputenv("QORVAST_ROOT", "/srv/lessons");
    const auto& c = GetParam();
    EXPECT_EQ(paths::isSafeMediaCode(c.code), c.safe);
    EXPECT_EQ(paths::mediaFile(c.code, ".jpg").has_value(), c.safe);
    qunsetenv("QORVAST_ROOT");
}

INSTANTIATE_TEST_SUITE_P(Cases, SafeMediaCode,
    ::testing::Values(CodeCase{"A-0", true}, CodeCase{"B-2m", true}, CodeCase{"E 1 x", true},
                      CodeCase{"C\xe1-1", true}, CodeCase{"a.b", true}, CodeCase{"...", true},
                      CodeCase{"", false}, CodeCase{".", false}, CodeCase{"..", false},
                      CodeCase{"../wd/wd", false}, CodeCase{"A/1", false}, CodeCase{"A\\1", false},
                      CodeCase{"c:x", false}, CodeCase{std::string("A\0B", 3), false}, CodeCase{"A\tB", false},
                      CodeCase{"A\nB", false}, CodeCase{"A\x7f", false}));

// Which file of av/ a lesson's video is read from, given the files there.
struct VideoFileCase {
    const char* name;
    std::vector<std::string> files;    // in av/
    std::vector<std::string> folders;  // in av/
    std::string chosen;                // file name in av/
};

void PrintTo(const VideoFileCase& c, std::ostream* out) { *out << c.name; }

class LessonVideoFile : public ::testing::TestWithParam<VideoFileCase> {};

TEST_P(LessonVideoFile, TheMpgFirstThenTheCommonContainersInTurn)
{
    const VideoFileCase& c = GetParam();
    test::TempInstallRoot root;
    for (const auto& name : c.files)
        test::writeWholeFile(root.file("av/" + name), "video");
    for (const auto& name : c.folders)
        std::filesystem::create_directories(root.file("av/" + name));
    EXPECT_EQ(paths::lessonVideoFile("B-2"), root.file("av/" + c.chosen));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LessonVideoFile,
    ::testing::Values(
        VideoFileCase{"nothing_there_names_the_mpg", {}, {}, "B-2.mpg"},
        VideoFileCase{"the_mpg_wins_over_every_other", {"B-2.mp4", "B-2.mkv", "B-2.avi", "B-2.mpg"}, {}, "B-2.mpg"},
        VideoFileCase{"mp4", {"B-2.mp4", "B-2.jpg", "B-2.txt"}, {}, "B-2.mp4"},
        VideoFileCase{"mp4_before_m4v", {"B-2.m4v", "B-2.mp4"}, {}, "B-2.mp4"},
        VideoFileCase{"m4v_before_mkv", {"B-2.mkv", "B-2.m4v"}, {}, "B-2.m4v"},
        VideoFileCase{"mkv_before_webm", {"B-2.webm", "B-2.mkv"}, {}, "B-2.mkv"},
        VideoFileCase{"webm_before_mov", {"B-2.mov", "B-2.webm"}, {}, "B-2.webm"},
        VideoFileCase{"mov_before_avi", {"B-2.avi", "B-2.mov"}, {}, "B-2.mov"},
        VideoFileCase{"avi", {"B-2.avi"}, {}, "B-2.avi"},
        VideoFileCase{"a_folder_is_no_video", {"B-2.avi"}, {"B-2.mpg", "B-2.mp4"}, "B-2.avi"},
        VideoFileCase{"other_codes_and_extensions_do_not_count",
                      {"B-20.mp4", "B-2.mp4.part", "B-2.mpeg", "B-2mp4", "B-2.webm.txt"}, {}, "B-2.mpg"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LessonVideoFile, AnUnsafeCodeNamesNoFile)
{
    test::TempInstallRoot root;
    test::writeWholeFile(root.file("wd/x.mp4"), "video");
    EXPECT_EQ(paths::lessonVideoFile("../wd/x"), std::nullopt);
    EXPECT_EQ(paths::lessonVideoFile(""), std::nullopt);
}

}  // namespace
}  // namespace kelvo
