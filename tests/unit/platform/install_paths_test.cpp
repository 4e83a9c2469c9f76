/*
 * Checks where the library's files and the program's own files are looked for, with the library
 * set by QORVAST_ROOT or found beside the program. The setting and the program folder belong to
 * the whole process, so a test that changes them must put them back.
 */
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
    EXPECT_EQ(paths::errorSoundFile(), "/opt/qorvast/wv/ono.wav");
    EXPECT_EQ(paths::documentationFile(), "/opt/qorvast/readme.txt");
    EXPECT_EQ(paths::executableFile("kelvo1"), "/opt/qorvast/kelvo1");
    EXPECT_EQ(paths::sampleFolder(), "/opt/qorvast/samples/");
    // The same folder with its slash already there must not gain a second one.
    qputenv("QORVAST_ROOT", "/srv/lessons/");
    EXPECT_EQ(paths::databaseFile(), "/srv/lessons/wd/wd.ddt");
    qunsetenv("QORVAST_ROOT");
    paths::setProgramFolderForTesting(std::nullopt);
}

TEST(InstallPaths, TheProgramFolderIsTheRunningExecutablesFolder)
{
    // Holds only when the test program runs from the build's tests folder.
    EXPECT_EQ(paths::programFolder(), std::string(KELVO_BUILD_DIR) + "/tests/");
    EXPECT_EQ(paths::executableFile("unit_tests"), std::string(KELVO_BUILD_DIR) + "/tests/unit_tests");
}

TEST(InstallPaths, WithoutTheSettingAProgramFolderWithAWritableWdHoldsTheLibrary)
{
    test::TempInstallRoot root;
    // A setting inherited from the environment would win over the program folder.
    qunsetenv("QORVAST_ROOT");
    EXPECT_EQ(paths::lessonLibrary().place, LibraryPlace::ProgramFolder);
    EXPECT_EQ(paths::databaseFile(), root.file("wd/wd.ddt"));
}

}  // namespace
}  // namespace kelvo
