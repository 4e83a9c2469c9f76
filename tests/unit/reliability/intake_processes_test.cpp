// kelvo-lessons as its own process against the worst that can happen to it:
// killed at random moments of an add, two of it adding at once, a full disk
// and a read-only av/. Each leaves wd.ddt old or new, never a record whose
// video is missing or short, and the next add goes through.
//
// The kill moments are drawn from a seeded generator over the measured length
// of one add; the seed is printed, and KELVO_CRASH_SEED repeats a run.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <iostream>
#include <random>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include <QProcess>

#include "intake/lesson_intake.h"
#include "lesson_video.h"
#include "library/lesson_record.h"
#include "support/program_run.h"
#include "support/temp_install_root.h"
#include "unit/reliability/reliability_fixture.h"

namespace kelvo::test {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

const std::string command = KELVO_BUILD_DIR "/kelvo-lessons";

std::string fixtures()
{
    const std::string folder = KELVO_BUILD_DIR "/media-fixtures/";
    fs::create_directories(folder);
    return folder;
}

// A lesson video of about 25 MB: 12 s of 1280 x 720 MPEG-2, every frame a
// key frame. Made once and kept in the build tree.
std::string bigVideo()
{
    // A file gets this name only by a rename after ffmpeg has finished, so finding it means it is
    // whole and can be reused.
    const std::string path = fixtures() + "intake-kill-720p-intra-12s.mpg";
    if (fs::exists(path))
        return path;
    // The process id keeps two test processes from writing the same partial file; lying in the
    // same folder, it can be renamed into place in one step.
    const std::string partial = fixtures() + "partial-" + std::to_string(::getpid()) + ".mpg";
    QProcess ffmpeg;
    // -g 1 makes every frame a key frame and -q:v 1 asks for the finest quantiser; together they
    // give the large size that the kill and full disk tests need.
    ffmpeg.start("ffmpeg", {"-loglevel", "error", "-y", "-f", "lavfi", "-i", "testsrc2=size=1280x720:rate=25:duration=12",
                            "-c:v", "mpeg2video", "-q:v", "1", "-g", "1", "-f", "vob", QString::fromStdString(partial)});
    if (!ffmpeg.waitForFinished(120000) || ffmpeg.exitCode() != 0)
        throw std::runtime_error("ffmpeg could not make " + path);
    fs::rename(partial, path);
    return path;
}

std::string smallVideo()
{
    const std::string path = fixtures() + "intake-small-2s.mpg";
    if (!fs::exists(path)) {
        const std::string partial = fixtures() + "partial-" + std::to_string(::getpid()) + ".mpg";
        if (const FileResult written = demo::writeLessonVideo(partial, "S-1", 2.0); !written)
            throw std::runtime_error(written.error);
        fs::rename(partial, path);
    }
    return path;
}

QStringList addArguments(const std::string& root, const std::string& video, const std::string& code)
{
    return {"--root", QString::fromStdString(root), "add", QString::fromStdString(video), "--code",
            QString::fromStdString(code), "--description", "Lesson " + QString::fromStdString(code)};
}

std::string record(std::string_view code, std::string_view description)
{
    LessonRecord r;
    r.setCode(code);
    r.setDescription(description);
    return std::string(r.bytes());
}

unsigned seedOfRun()
{
    // Text that is not a number gives seed 0 here, not an error.
    if (const char* fixed = std::getenv("KELVO_CRASH_SEED"))
        return static_cast<unsigned>(std::strtoul(fixed, nullptr, 10));
    return std::random_device{}();
}

// Every lesson of the database has its video whole (the same size as the
// file it was copied from) and its picture.
void expectEveryRecordHasItsFiles(const std::string& root, const std::map<std::string, std::string>& sources)
{
    const LessonListing listing = listLessons(libraryFilesUnder(root));
    ASSERT_TRUE(listing.result) << listing.result.error;
    for (const ListedLesson& lesson : listing.lessons) {
        const auto source = sources.find(lesson.code);
        ASSERT_NE(source, sources.end()) << lesson.code;
        const std::string video = root + "av/" + lesson.code + ".mpg";
        ASSERT_TRUE(fileExists(video)) << "a record without its video: " << lesson.code;
        // A copy cut short is smaller than its source, so a partial video is found without
        // comparing the contents.
        EXPECT_EQ(fs::file_size(video), fs::file_size(source->second)) << lesson.code;
        EXPECT_TRUE(fileExists(root + "av/" + lesson.code + ".jpg")) << lesson.code;
    }
}

TEST(IntakeKill, AKillAtAnyMomentOfAnAddLeavesTheOldOrNewDatabaseAndTheNextAddSucceeds)
{
    const std::string big = bigVideo();
    const std::string small = smallVideo();
    TempInstallRoot root;
    const LibraryFiles files = libraryFilesUnder(root.path());
    // The code "1" is not in sources, so the listing must pass over the last two records for the
    // checks below to hold.
    const std::string before = record("A-0", "First") + record("B-1", "Second") + record("1", "") + record("1", "");
    const std::map<std::string, std::string> sources = {{"A-0", small}, {"B-1", small}, {"D-1", big}, {"E-1", small}};
    // Puts the library back to two lessons before each add. The files of A-0 and B-1 stay, and so
    // does any name with .tmp in it: clearing those is left to the add, and each trial checks that
    // it did.
    const auto restore = [&] {
        writeWholeFile(files.database, before);
        for (const std::string& name : filesIn(root.file("av")))
            if (name.rfind("A-0.", 0) != 0 && name.rfind("B-1.", 0) != 0 && name.find(".tmp") == std::string::npos)
                fs::remove(root.file("av/" + name));
    };
    for (const char* code : {"A-0", "B-1"}) {
        fs::copy_file(small, root.file(std::string("av/") + code + ".mpg"));
        writeWholeFile(root.file(std::string("av/") + code + ".jpg"), "picture");
    }
    restore();

    // Three whole adds: the median length and the database an add leaves.
    std::vector<Clock::duration> lengths;
    // An add must give the same bytes each time, since the killed runs are compared with the
    // result of the last of these three.
    std::string after;
    for (int run = 0; run < 3; ++run) {
        restore();
        const auto start = Clock::now();
        ASSERT_EQ(runProgram(command, addArguments(root.path(), big, "D-1")).status, 0);
        lengths.push_back(Clock::now() - start);
        after = readWholeFile(files.database);
    }
    ASSERT_NE(after, before);
    std::sort(lengths.begin(), lengths.end());
    const Clock::duration addLength = lengths[1];

    const unsigned seed = seedOfRun();
    std::cout << "kill seed " << seed << " (KELVO_CRASH_SEED repeats it), one add takes "
              << std::chrono::duration_cast<std::chrono::milliseconds>(addLength).count() << " ms" << std::endl;
    std::mt19937 random(seed);
    // Moments up to a quarter past the measured length, so some kills come
    // after the rename as well as before and during every write.
    std::uniform_int_distribution<long> moment(
        0, std::chrono::duration_cast<std::chrono::microseconds>(addLength).count() * 5 / 4);
    int killedOld = 0, killedNew = 0;
    for (int trial = 0; trial < 100; ++trial) {
        SCOPED_TRACE("seed " + std::to_string(seed) + ", kill " + std::to_string(trial));
        restore();
        QProcess add;
        add.start(QString::fromStdString(command), addArguments(root.path(), big, "D-1"));
        ASSERT_TRUE(add.waitForStarted());
        std::this_thread::sleep_for(std::chrono::microseconds(moment(random)));
        // SIGKILL on Unix, which the process cannot catch, so it gets no chance to tidy up. When
        // the add has already ended, the kill does nothing and the new database is expected.
        add.kill();
        // Waits until the process is gone before the database is read, so it cannot write between
        // the checks.
        add.waitForFinished();

        const std::string found = readWholeFile(files.database);
        ASSERT_TRUE(found == before || found == after) << "wd.ddt is neither the old nor the new database";
        (found == before ? killedOld : killedNew) += 1;
        // When the kill left the new database, D-1 is listed and its video must be as large as the
        // big source. With the old one only A-0 and B-1 are checked, and a D-1 file without a
        // record is no failure.
        expectEveryRecordHasItsFiles(root.path(), sources);

        // The next add, in this process: it clears what the killed one left.
        const IntakeResult next = addLesson({QString::fromStdString(small), "E-1", "Next", {}}, {}, files);
        ASSERT_TRUE(next.done()) << next.reason;
        expectEveryRecordHasItsFiles(root.path(), sources);
        EXPECT_TRUE(temporaryFilesIn(root.file("av")).empty());
    }
    std::cout << "killed with the old database " << killedOld << " times, with the new " << killedNew << std::endl;
}

TEST(IntakeWriters, TwoProcessesAddingFiftyLessonsEachEndWithAHundred)
{
    const std::string small = smallVideo();
    TempInstallRoot root;
    // Each add is its own process and each thread waits for the one it started, so at most two run
    // at a time, competing for the same database. Each thread fills its own vector, which needs no
    // lock and is read only after the joins.
    auto addFifty = [&](char level, std::vector<int>* statuses) {
        for (int n = 1; n <= 50; ++n)
            statuses->push_back(
                runProgram(command, addArguments(root.path(), small, std::string(1, level) + "-" + std::to_string(n)))
                    .status);
    };
    std::vector<int> first, second;
    std::thread one(addFifty, 'B', &first);
    std::thread two(addFifty, 'C', &second);
    one.join();
    two.join();
    EXPECT_EQ(first, std::vector<int>(50, 0));
    EXPECT_EQ(second, std::vector<int>(50, 0));

    const LessonListing listing = listLessons(libraryFilesUnder(root.path()));
    // If two processes read the same old database and each wrote back its own version, one lesson
    // would be lost and the count would fall below 100.
    ASSERT_EQ(listing.lessons.size(), 100u);
    std::set<std::string> codes;
    for (std::size_t i = 0; i < listing.lessons.size(); ++i) {
        EXPECT_EQ(listing.lessons[i].slot, int(i) + 1) << "slots 1 to 100 without a gap";
        codes.insert(listing.lessons[i].code);
        EXPECT_TRUE(fileExists(root.file("av/" + listing.lessons[i].code + ".mpg")));
    }
    EXPECT_EQ(codes.size(), 100u);
}

// Runs the command as a process whose standard error comes back with its exit status.
FileResult runCommandFromChild(const std::vector<std::string>& arguments)
{
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0)
        return FileResult::failure("no pipe");
    // argv holds pointers into command and arguments, so both must stay alive and unchanged until
    // execv. The const_cast only meets the signature of execv, which does not write through them.
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(command.c_str()));
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    // The argument list is built before the fork, so the child only redirects, closes and
    // executes. If execv returns, it has failed, and _exit(127) leaves without running the
    // parent's exit handlers or flushing its buffers a second time.
    const pid_t child = ::fork();
    if (child == 0) {
        ::dup2(pipeEnds[1], 2);
        ::close(pipeEnds[0]);
        ::execv(command.c_str(), argv.data());
        ::_exit(127);
    }
    ::close(pipeEnds[1]);
    // read returns 0 only when no write end is open, which is why the parent has just closed its
    // own; otherwise this loop would never end. Reading comes before waitpid because a child
    // facing a full pipe would block and never exit.
    std::string text;
    char buffer[512];
    for (ssize_t n; (n = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
        text.append(buffer, static_cast<std::size_t>(n));
    ::close(pipeEnds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    // Returned as a failure even for status 0, since the error text is what carries the result
    // back to the test. A refusal reads as "status 1: " and the message; a process ended by a
    // signal gives -1.
    return FileResult::failure("status " + std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : -1) + ": " + text);
}

TEST(IntakeFaults, AReadOnlyMediaFolderRefusesCleanly)
{
    TempInstallRoot root;
    const LibraryFiles files = libraryFilesUnder(root.path());
    const std::string before = record("A-0", "First");
    writeWholeFile(files.database, before);
    fs::copy_file(smallVideo(), root.file("lesson.mpg"));
    const std::vector<std::string> arguments = {"--root", root.path(), "add", root.file("lesson.mpg"),
                                                "--code", "B-1", "--description", "x"};
    const FileResult ran =
        runWithReadOnlyFolderOfOwner(root.path(), root.file("av"), [&] { return runCommandFromChild(arguments); });
    EXPECT_EQ(ran.error.rfind("status 1: ", 0), 0u) << ran.error;
    EXPECT_NE(ran.error.find("Permission denied"), std::string::npos) << ran.error;
    EXPECT_EQ(std::count(ran.error.begin(), ran.error.end(), '\n'), 1) << "one line on standard error";
    EXPECT_EQ(readWholeFile(files.database), before);
    EXPECT_TRUE(filesIn(root.file("av")).empty());
}

TEST(IntakeFaults, AFullDiskRefusesCleanlyAndLeavesNoPartOfTheVideo)
{
    TempInstallRoot root;
    // 4 << 20 is 4 MiB, far below the roughly 25 MB of the big video, so the copy runs out of
    // space partway. Only av/ is on this disk. Declared after root, it is destroyed before the
    // folder it sits in.
    RamDisk disk(root.file("av"), 4 << 20);
    if (!disk.mounted())
        GTEST_SKIP() << disk.reason();
    const LibraryFiles files = libraryFilesUnder(root.path());
    const std::string before = record("A-0", "First");
    writeWholeFile(files.database, before);
    const ProgramRun run = runProgram(command, addArguments(root.path(), bigVideo(), "B-1"));
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("No space left on device"), std::string::npos) << run.err;
    EXPECT_EQ(readWholeFile(files.database), before);
    EXPECT_TRUE(filesIn(root.file("av")).empty());
    // Room again: the same add goes through.
    const ProgramRun small = runProgram(command, addArguments(root.path(), smallVideo(), "B-1"));
    // The code B-1 can be used again because the failed add left no record and no file, and the 2
    // s video fits where the long one did not.
    EXPECT_EQ(small.status, 0) << small.err;
}

}  // namespace
}  // namespace kelvo::test
