// One writer of wd.ddt at a time: a rewrite waits for the lock another
// process holds, gives up after the wait without changing a byte, and the
// lock leaves no file behind.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

#include "library/library_lock.h"
#include "library/record_file.h"
#include "library/sort_file.h"
#include "support/temp_install_root.h"
#include "unit/library/library_fixture.h"
#include "unit/reliability/reliability_fixture.h"

namespace kelvo {
namespace {

using Clock = std::chrono::steady_clock;

// A child process that holds the library lock until it is killed; returns
// once the lock is taken.
pid_t holdLockInChild(const std::string& database)
{
    int ready[2];
    EXPECT_EQ(::pipe(ready), 0);
    const pid_t child = test::startChild([&] {
        const LibraryLock lock(database, 1000);
        const char mark = lock.held() ? 'y' : 'n';
        (void)!::write(ready[1], &mark, 1);
        ::pause();
        return 0;
    });
    char mark = 0;
    EXPECT_EQ(::read(ready[0], &mark, 1), 1);
    EXPECT_EQ(mark, 'y');
    ::close(ready[0]);
    ::close(ready[1]);
    return child;
}

TEST(LibraryLock, ARewriteThatCannotGetTheLockChangesNothing)
{
    test::TempInstallRoot root;
    const LibraryFiles files = test::libraryFilesUnder(root.path());
    const std::string before =
        test::fixtureDatabase({{1, "C-1", "third"}, {2, "A-1", "first"}, {3, "B-1", "second"}});
    test::writeWholeFile(files.database, before);

    const pid_t holder = holdLockInChild(files.database);
    const auto start = Clock::now();
    const FileResult sorted = SortFile(files);
    const FileResult saved = saveListPos(files.database, 2);
    const auto waited = Clock::now() - start;
    ::kill(holder, SIGKILL);
    test::waitForChild(holder);

    EXPECT_FALSE(sorted);
    EXPECT_NE(sorted.error.find("wd.lock"), std::string::npos) << sorted.error;
    EXPECT_FALSE(saved);
    EXPECT_GE(waited, 2 * std::chrono::milliseconds(libraryLockWaitMs));
    EXPECT_EQ(test::readWholeFile(files.database), before);

    // The holder is gone: the same rewrite goes through at once.
    EXPECT_TRUE(SortFile(files));
    EXPECT_NE(test::readWholeFile(files.database), before);
}

TEST(LibraryLock, IsReentrantInOneProcessAndLeavesNoFile)
{
    test::TempInstallRoot root;
    const LibraryFiles files = test::libraryFilesUnder(root.path());
    test::writeWholeFile(files.database, test::fixtureDatabase({{1, "B-1", "b"}, {2, "A-1", "a"}}));
    {
        const LibraryLock outer(files);
        ASSERT_TRUE(outer.held());
        // A rewrite inside a held lock takes it again for nothing.
        const auto start = Clock::now();
        EXPECT_TRUE(SortFile(files));
        EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(libraryLockWaitMs));
        EXPECT_TRUE(test::fileExists(libraryLockFile(files.database)));
    }
    EXPECT_FALSE(test::fileExists(libraryLockFile(files.database)));
    EXPECT_EQ(test::filesIn(root.file("wd")), (std::vector<std::string>{"wc.ddt", "wd.ddt", "we.ddt"}));
}

}  // namespace
}  // namespace kelvo
