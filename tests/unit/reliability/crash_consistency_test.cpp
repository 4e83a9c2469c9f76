// A process killed (SIGKILL) in the middle of a sort or a deletion on a full
// 999-lesson library: wd.ddt is afterwards byte for byte one of the states
// the operation passes through, never a mix and never shorter, the next start
// loads the lessons of that state, and the next rewrite finishes the job and
// clears what the killed process left behind.
//
// Each trial forks a child that runs the operation once and kills it after a
// delay drawn uniformly from the operation's measured duration, so the kills
// fall before, inside and after the writes and the rename. The seed is printed
// with every failure; KELVO_CRASH_SEED repeats a run's database and delays.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <iostream>
#include <map>
#include <random>
#include <sstream>
#include <thread>

#include "library/lesson_deletion.h"
#include "library/lesson_table.h"
#include "library/sort_file.h"
#include "support/temp_install_root.h"
#include "unit/reliability/reliability_fixture.h"

namespace kelvo::test {
namespace {

using Clock = std::chrono::steady_clock;

unsigned crashSeed()
{
    if (const char* fixed = std::getenv("KELVO_CRASH_SEED"))
        return static_cast<unsigned>(std::strtoul(fixed, nullptr, 10));
    return std::random_device{}();
}

// The states wd.ddt may be found in after a kill, in the order the operation
// passes through them; the first is the state before, the last the result.
struct Operation {
    const char* name;
    std::vector<std::string> states;
    std::vector<std::string> stateNames;
    std::function<int(const LibraryFiles&)> run;     // in the killed child: 0 when it finished well
    std::function<int(const LibraryFiles&)> finish;  // in the next start: completes the job
    std::function<void(const LibraryFiles&)> prepare;  // before each trial: the files as they were
};

// What the kill left, told from the files: the state wd.ddt holds and the
// temporary files lying about.
struct Landing {
    int state = -1;  // index into Operation::states, -1 for none of them
    int childStatus = 0;  // 0: finished before the kill; 128 + SIGKILL: killed
    bool finishedBeforeKill() const { return childStatus == 0; }
    std::vector<std::string> temporaries;
};

class CrashConsistency : public ::testing::Test {
protected:
    void SetUp() override
    {
        seed = crashSeed();
        random.seed(seed);
        files = libraryFilesUnder(root.path());
    }

    // Duration of one run of the operation in a child, fork to exit; the
    // middle of three runs.
    Clock::duration measure(const Operation& op)
    {
        std::vector<Clock::duration> runs;
        for (int i = 0; i < 3; ++i) {
            op.prepare(files);
            const auto start = Clock::now();
            const int status = runInChild([&] { return op.run(files); });
            runs.push_back(Clock::now() - start);
            EXPECT_EQ(status, 0) << op.name << " fails without a kill";
        }
        std::sort(runs.begin(), runs.end());
        return runs[runs.size() / 2];
    }

    Landing killDuring(const Operation& op, Clock::duration delay)
    {
        op.prepare(files);
        const pid_t child = startChild([&] { return op.run(files); });
        std::this_thread::sleep_for(delay);
        ::kill(child, SIGKILL);
        Landing landing;
        landing.childStatus = waitForChild(child);
        const std::string after = readWholeFile(files.database);
        for (std::size_t i = 0; i < op.states.size(); ++i) {
            if (after == op.states[i]) {
                landing.state = static_cast<int>(i);
                break;
            }
        }
        landing.temporaries = temporaryFilesIn(root.file("wd"));
        return landing;
    }

    // The next start in a fresh process: the lesson list of the state found,
    // then the operation's finishing rewrite, which must leave the end state
    // and no temporary file. 0 when all holds, else the step that failed.
    int nextStart(const Operation& op, int state)
    {
        const std::vector<std::string> expected = expectedListEntries(op.states[static_cast<std::size_t>(state)]);
        return runInChild([&] {
            const LessonTableLoad load = loadLessonTable(files);
            if (!load.result)
                return 10;
            if (load.listEntries != expected)
                return 11;
            if (op.finish(files) != 0)
                return 12;
            if (readWholeFile(files.database) != op.states.back())
                return 13;
            if (!temporaryFilesIn(root.file("wd")).empty() || !temporaryFilesIn(root.file("av")).empty())
                return 14;
            return 0;
        });
    }

    void runTrials(const Operation& op, int kills)
    {
        const Clock::duration duration = measure(op);
        const auto durationUs = std::chrono::duration_cast<std::chrono::microseconds>(duration).count();
        std::uniform_int_distribution<long long> delays(0, durationUs);
        std::map<std::string, int> tally;
        std::map<std::string, int> temporariesOf;  // kills inside a replace, by the file being replaced
        int intoTheRewrite = 0;                    // kills inside a replace or after a rename, or too late
        for (int trial = 0; trial < kills; ++trial) {
            const long long delayUs = delays(random);
            SCOPED_TRACE(::testing::Message() << op.name << " trial " << trial << ", kill after " << delayUs
                                              << " us of " << durationUs << " us, seed " << seed
                                              << " (KELVO_CRASH_SEED repeats it)");
            const Landing landing = killDuring(op, std::chrono::microseconds(delayUs));
            ASSERT_TRUE(landing.childStatus == 0 || landing.childStatus == 128 + SIGKILL)
                << "the operation failed by itself: " << landing.childStatus;
            ASSERT_GE(landing.state, 0) << "wd.ddt is none of the states the operation passes through";
            if (landing.finishedBeforeKill())
                ASSERT_EQ(landing.state, static_cast<int>(op.states.size()) - 1) << "finished, yet not the result";
            ASSERT_GE(readWholeFile(files.database).size(), op.states.front().size());
            const std::string where = landing.finishedBeforeKill()
                ? "finished before the kill"
                : std::string("killed with wd.ddt ") + op.stateNames[static_cast<std::size_t>(landing.state)];
            ++tally[where];
            if (landing.state > 0 || !landing.temporaries.empty() || landing.finishedBeforeKill())
                ++intoTheRewrite;
            for (const std::string& name : landing.temporaries)
                ++temporariesOf[name.substr(0, name.find(".tmp"))];
            ASSERT_EQ(nextStart(op, landing.state), 0)
                << "next start after a kill " << where
                << " (10: load failed, 11: wrong list, 12: rewrite failed, 13: wrong result, 14: temporary left)";
        }
        std::ostringstream report;
        report << op.name << ": " << kills << " kills within " << durationUs << " us (seed " << seed << "):";
        for (const auto& [where, count] : tally)
            report << " " << count << " " << where << ";";
        report << " killed inside the replace of";
        for (const auto& [file, count] : temporariesOf)
            report << " " << file << ": " << count << ",";
        report << " (its temporary file left)";
        std::cout << report.str() << std::endl;
        RecordProperty("landings", report.str());
        // The kills must reach into the rewrite: some leave wd.ddt as it was,
        // some land inside a replace or after one of its renames (or come
        // after the end, the far edge of the measured duration).
        EXPECT_GT(tally["killed with wd.ddt " + op.stateNames.front()], 0) << report.str();
        EXPECT_GT(intoTheRewrite, 0) << report.str();
    }

    TempInstallRoot root;
    LibraryFiles files;
    unsigned seed = 0;
    std::mt19937 random;
};

// 200 kills in all: 100 sorts in two runs of 50 and 100 deletions (which
// take longer) in four runs of 25, so that one test stays well within the
// test time limit on a busy machine. A sort spends most of its time before
// its first write, so its runs are the longer ones: 50 kills make it sure
// that some reach into the rewrite.
constexpr int killsPerSortRun = 50;
constexpr int killsPerDeletionRun = 25;

class SortRuns : public CrashConsistency, public ::testing::WithParamInterface<int> {};
class DeletionRuns : public CrashConsistency, public ::testing::WithParamInterface<int> {};

TEST_P(SortRuns, SortKilledAtRandomMoments)
{
    const std::string before = fullUnsortedDatabase(random);
    const std::string sorted = sortDatabase(before).database;
    ASSERT_NE(sorted, before);
    Operation sort{"SortFile",
                   {before, sorted},
                   {"old", "sorted"},
                   [](const LibraryFiles& f) { return SortFile(f) ? 0 : 1; },
                   [](const LibraryFiles& f) { return SortFile(f) ? 0 : 1; },
                   [&](const LibraryFiles& f) { writeWholeFile(f.database, before); }};
    runTrials(sort, killsPerSortRun);
}

// The deletion as the lesson window runs it: the media files, the record
// (emptied and packed in one rewrite), then the sort.
TEST_P(DeletionRuns, DeletionKilledAtRandomMoments)
{
    std::vector<std::string> codes;
    const std::string before = fullUnsortedDatabase(random, &codes);
    const int slot = std::uniform_int_distribution<int>(1, lessonSlotCount)(random);
    const std::string code = codes[static_cast<std::size_t>(slot - 1)];
    const std::string removed = databaseWithoutSlot(before, slot);
    const std::string sorted = sortDatabase(removed).database;
    ASSERT_NE(sorted, removed);
    const std::string neighbour = codes[static_cast<std::size_t>(slot % lessonSlotCount)];
    writeWholeFile(root.file("av/" + neighbour + ".txt"), "the neighbour's notes\r\n");

    auto deleteLesson = [code](const LibraryFiles& f) {
        deleteLessonMediaFiles(code, f);
        const SlotSearch removal = removeLessonRecord(code, f);
        if (!removal.result)
            return 1;
        return SortFile(f) ? 0 : 2;
    };
    Operation deletion{"Deletion",
                       {before, removed, sorted},
                       {"old", "without the lesson, unsorted", "without the lesson, sorted"},
                       [=](const LibraryFiles& f) { return deleteLesson(f); },
                       // A second try as the user would make it; the record may be gone already.
                       [=](const LibraryFiles& f) { return deleteLesson(f); },
                       [&](const LibraryFiles& f) {
                           writeWholeFile(f.database, before);
                           writeWholeFile(f.mediaFolder + code + ".jpg", "picture");
                           writeWholeFile(f.mediaFolder + code + ".txt", "notes\r\n");
                       }};
    SCOPED_TRACE("deleting " + code + " from slot " + std::to_string(slot));
    runTrials(deletion, killsPerDeletionRun);
    EXPECT_EQ(readWholeFile(root.file("av/" + neighbour + ".txt")), "the neighbour's notes\r\n");
}

INSTANTIATE_TEST_SUITE_P(Runs, SortRuns, ::testing::Values(1, 2));
INSTANTIATE_TEST_SUITE_P(Runs, DeletionRuns, ::testing::Values(1, 2, 3, 4));

}  // namespace
}  // namespace kelvo::test
