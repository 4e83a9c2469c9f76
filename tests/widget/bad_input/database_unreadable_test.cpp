// A database that cannot be opened (its folder wd/ is missing, or wd.ddt is
// a folder) ends the program with a report, both at start-up and when the
// lesson window loads, with exit status 1 and no crash.
#include <filesystem>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "app/main_menu.h"
#include "builds/build_profile.h"
#include "player/lesson_window.h"
#include "support/scripted_video.h"
#include "support/broken_library.h"
#include "support/temp_install_root.h"

namespace kelvo::test {
namespace {

namespace fs = std::filesystem;

struct UnreadableCase {
    const char* name;
    void (*make)(TempInstallRoot& root);
    const char* report;  // what the report names
};

void PrintTo(const UnreadableCase& c, std::ostream* out) { *out << c.name; }

const UnreadableCase unreadableCases[] = {
    {"NoDatabaseFolder", [](TempInstallRoot& root) { fs::remove_all(root.file("wd")); }, "wd\\.ddt"},
    {"DatabaseIsAFolder",
     [](TempInstallRoot& root) {
         fs::create_directories(root.file("wd/wd.ddt/inside"));
         writeWholeFile(root.file("wd/wd.ddt/inside/keep.txt"), "keep");
     },
     "wd\\.ddt: it is a folder"},
    {"DatabaseFolderIsAFile",
     [](TempInstallRoot& root) {
         fs::remove_all(root.file("wd"));
         writeWholeFile(root.file("wd"), "not a folder");
     },
     "wd\\.ddt"},
};

class UnreadableDatabase : public ::testing::TestWithParam<UnreadableCase> {
protected:
    void SetUp() override
    {
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        GetParam().make(root);
    }
    TempInstallRoot root;
};

TEST_P(UnreadableDatabase, StartUpEndsWithTheReport)
{
    EXPECT_EXIT(
        {
            frmMain menu(kelvoProfile());
            menu.Form_Load(kelvoProfile().screenSize);
        },
        ::testing::ExitedWithCode(1), std::string("kelvo: .*") + GetParam().report);
}

TEST_P(UnreadableDatabase, TheLessonWindowEndsWithTheReport)
{
    EXPECT_EXIT(
        {
            frmSpell window(kelvoProfile(), new ScriptedVideo);
            window.setRestartProgram([] {});
            window.show();
        },
        ::testing::ExitedWithCode(1), std::string("kelvo: .*") + GetParam().report);
}

INSTANTIATE_TEST_SUITE_P(Databases, UnreadableDatabase, ::testing::ValuesIn(unreadableCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kelvo::test
