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

}  // namespace
}  // namespace kelvo
