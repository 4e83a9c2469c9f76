/*
 * Checks that replacing or copying over a file either succeeds completely or leaves what was
 * there, with no temporary left beside it. Each test works in its own temporary install root and
 * compares both the contents and the folder listing afterwards. Write failures are forced through
 * a byte limit shared by all writes, which the fixture clears after each test.
 */
#include <gtest/gtest.h>

#include "platform/atomic_file.h"
#include "support/temp_install_root.h"

#include <filesystem>

namespace kelvo {
namespace {

class AtomicFile : public ::testing::Test {
protected:
    // Runs after a failed assertion too; a limit left set would break the writes of later tests.
    void TearDown() override { setReplaceWriteLimitForTesting(std::nullopt); }
    test::TempInstallRoot root;
    std::string target = root.file("wd/wd.ddt");
};

TEST_F(AtomicFile, ReplacesTheWholeFile)
{
    // Longer than the new text, so an overwrite in place without truncation would leave a tail of
    // old bytes.
    test::writeWholeFile(target, std::string(5000, 'o'));
    ASSERT_TRUE(replaceFileContents(target, "new"));
    EXPECT_EQ(test::readWholeFile(target), "new");
    EXPECT_EQ(test::filesIn(root.file("wd")), std::vector<std::string>{"wd.ddt"});
}

TEST_F(AtomicFile, AWriteFailureLeavesTheOldFileAndNoTemporary)
{
    const std::string old(1009899, 'o');
    test::writeWholeFile(target, old);
    // From nothing written to all but the last byte.
    for (std::size_t limit : {std::size_t(0), std::size_t(1), std::size_t(4096), std::size_t(1009898)}) {
        setReplaceWriteLimitForTesting(limit);
        const auto result = replaceFileContents(target, std::string(1009899, 'n'));
        EXPECT_FALSE(result) << limit;
        EXPECT_NE(result.error.find("wd.ddt"), std::string::npos) << result.error;
        EXPECT_EQ(test::readWholeFile(target), old) << limit;
        EXPECT_EQ(test::filesIn(root.file("wd")), std::vector<std::string>{"wd.ddt"}) << limit;
    }
}

TEST_F(AtomicFile, CopyOverFailsCleanlyWhenTheTargetIsAFolder)
{
    test::writeWholeFile(root.file("wd/wc.ddt"), "copy");
    std::filesystem::create_directory(target);
    EXPECT_FALSE(copyFileOver(root.file("wd/wc.ddt"), target));
    EXPECT_TRUE(std::filesystem::is_directory(target));
    EXPECT_EQ(test::filesIn(root.file("wd")), (std::vector<std::string>{"wc.ddt", "wd.ddt"}));
}

TEST_F(AtomicFile, CopyOverReportsAMissingSource)
{
    test::writeWholeFile(target, "old");
    const auto result = copyFileOver(root.file("wd/wc.ddt"), target);
    EXPECT_FALSE(result);
    EXPECT_NE(result.error.find("wc.ddt"), std::string::npos);
    EXPECT_EQ(test::readWholeFile(target), "old");
}

}  // namespace
}  // namespace kelvo
