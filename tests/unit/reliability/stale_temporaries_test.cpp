// A process killed during the atomic replace leaves its temporary file in the
// target's folder. The next replacement of the same file removes those whose
// writer is gone, and only those.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <unistd.h>

#include "platform/atomic_file.h"
#include "support/temp_install_root.h"
#include "unit/reliability/reliability_fixture.h"

namespace kelvo::test {
namespace {

// The id of a process that has ended.
pid_t endedProcess()
{
    const pid_t child = startChild([] { return 0; });
    waitForChild(child);
    return child;
}

TEST(StaleTemporaries, TheNextReplaceRemovesThoseOfEndedWritersOnly)
{
    TempInstallRoot root;
    const std::string target = root.file("wd/wd.ddt");
    writeWholeFile(target, "old");
    const std::string ended = std::to_string(endedProcess());
    const std::string alive = std::to_string(::getppid());
    const std::string stale = "wd.ddt.tmp" + ended + "-123456";
    writeWholeFile(root.file("wd/" + stale), "half a database");
    writeWholeFile(root.file("wd/wd.ddt.tmp" + ended + "-1"), "another");
    const std::vector<std::string> kept{
        "wc.ddt.tmp" + ended + "-7",        // another target's: its own replace clears it
        "wd.ddt.tmp" + alive + "-5",        // a writer that still runs
        "wd.ddt.tmpnotes",                  // not a name the replace makes
        "wd.ddt.tmp" + ended + "-",         // nor this
        "xwd.ddt.tmp" + ended + "-2",       // nor this
    };
    for (const std::string& name : kept)
        writeWholeFile(root.file("wd/" + name), "keep");
    std::filesystem::create_directory(root.file("wd/wd.ddt.tmp" + ended + "-9"));  // not a file

    ASSERT_TRUE(replaceFileContents(target, "new"));
    EXPECT_EQ(readWholeFile(target), "new");
    std::vector<std::string> expected = kept;
    expected.push_back("wd.ddt");
    expected.push_back("wd.ddt.tmp" + ended + "-9");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(filesIn(root.file("wd")), expected);
}

// Left-overs of killed writers must not fill the disk: on a disk whose free
// room the stale copy takes, the replace still succeeds.
TEST(StaleTemporaries, AStaleCopyDoesNotTakeTheRoomOfTheNextReplace)
{
    TempInstallRoot root;
    RamDisk disk(root.file("wd"), 1u << 20);
    if (!disk.mounted())
        GTEST_SKIP() << "no tmpfs: " << disk.reason();
    const std::string target = root.file("wd/wd.ddt");
    const std::string bytes(300u << 10, 'o');
    writeWholeFile(target, bytes);
    writeWholeFile(root.file("wd/wd.ddt.tmp" + std::to_string(endedProcess()) + "-42"), bytes);
    ASSERT_TRUE(disk.fillLeaving(bytes.size() / 2));
    ASSERT_LT(disk.freeBytes(), bytes.size()) << "no room for the new copy beside the stale one";
    const FileResult replaced = replaceFileContents(target, std::string(bytes.size(), 'n'));
    ASSERT_TRUE(replaced) << replaced.error;
    EXPECT_EQ(readWholeFile(target), std::string(bytes.size(), 'n'));
    EXPECT_EQ(temporaryFilesIn(root.file("wd")), std::vector<std::string>{});
}

}  // namespace
}  // namespace kelvo::test
