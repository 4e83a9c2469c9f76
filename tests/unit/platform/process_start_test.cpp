// Starting another program: arguments reach it as given, never through a
// shell; a program that cannot be started fails at once with its path.
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include <QTest>

#include "platform/process_start.h"
#include "support/temp_install_root.h"

namespace kelvo {
namespace {

using test::TempInstallRoot;

TEST(ProcessStart, PassesEachArgumentUnchangedWithoutAShell)
{
    TempInstallRoot root;
    const std::string record = root.file("arguments.txt");
    const std::string script = root.file("recorder");
    // The script writes under another name and then renames, so once the record exists it is
    // complete and the wait below cannot read half of it.
    test::writeWholeFile(script, "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$0.tmp\" && mv \"$0.tmp\" " + record + "\n");
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);

    // Holds a space, a semicolon, a substitution in both forms and a pipe. A shell would split it
    // and run the touch, so the missing file at the end shows that none was involved.
    const std::string tricky = "http://host.example/a b;touch " + root.file("pwned") + " $(id) `id` | x";
    const StartResult started = startProgram(script, {tricky, "second"});
    ASSERT_TRUE(started.ok) << started.error;
    // A successful start does not mean the script has finished, so its output is awaited for up to
    // 10 s.
    ASSERT_TRUE(QTest::qWaitFor([&] { return test::fileExists(record); }, 10000));
    EXPECT_EQ(test::readWholeFile(record), tricky + "\nsecond\n");
    EXPECT_FALSE(test::fileExists(root.file("pwned")));
}

TEST(ProcessStart, AMissingProgramFailsAtOnceNamingIt)
{
    TempInstallRoot root;
    const std::string missing = root.file("no-such-browser");
    const StartResult started = startProgram(missing, {"http://host.example/"});
    EXPECT_FALSE(started.ok);
    EXPECT_NE(started.error.find(missing), std::string::npos) << started.error;
}

// The file exists but is never given execute permission, unlike the recorder script above; the
// empty path must fail as well.
TEST(ProcessStart, AFileThatIsNoProgramFails)
{
    TempInstallRoot root;
    const std::string notExecutable = root.file("readme.txt");
    test::writeWholeFile(notExecutable, "just text\n");
    EXPECT_FALSE(startProgram(notExecutable, {}).ok);
    EXPECT_FALSE(startProgram("", {}).ok);
}

}  // namespace
}  // namespace kelvo
