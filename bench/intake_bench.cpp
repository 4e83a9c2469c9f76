// kelvo-lessons as a whole process: adding a 500 MB video against cp of the
// same file to the same disk (both flushed to disk: the add flushes its own
// copy, cp is followed by an fsync of its copy), and listing a library of 999
// lessons. The video is raw 720p in AVI, made once in the build tree.
#include <benchmark/benchmark.h>

#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QProcess>
#include <QTemporaryDir>

#include "library/lesson_record.h"
#include "platform/atomic_file.h"

// Each benchmark starts real programs through runQuietly and times them from before the spawn
// until the child has been waited for, so process start-up counts. The seconds are handed over
// with SetIterationTime, which keeps fixture and clean-up work out of the reported time. A failed
// child ends its benchmark with an error instead of a figure.
extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

const std::string command = KELVO_BUILD_DIR "/kelvo-lessons";

// Returns the cached video if its final name exists, or an empty string when ffmpeg fails. Only a
// finished file ever gets that name, so its existence is enough to trust its length.
std::string bigVideo()
{
    const std::string folder = KELVO_BUILD_DIR "/bench-fixtures/";
    const std::string path = folder + "raw-720p-363-frames.avi";  // 363 x 1280 x 720 x 1.5 bytes: 500 MB
    if (fs::exists(path))
        return path;
    fs::create_directories(folder);
    QProcess ffmpeg;
    // The temporary name still ends in .avi because ffmpeg picks the container from the extension;
    // -y overwrites a partial file left by an interrupted run.
    ffmpeg.start("ffmpeg", {"-loglevel", "error", "-y", "-f", "lavfi", "-i", "testsrc2=size=1280x720:rate=25",
                            "-frames:v", "363", "-c:v", "rawvideo", "-pix_fmt", "yuv420p",
                            QString::fromStdString(path + ".partial.avi")});
    // waitForFinished is also false when ffmpeg could not be started or runs past ten minutes.
    if (!ffmpeg.waitForFinished(600000) || ffmpeg.exitCode() != 0)
        return {};
    fs::rename(path + ".partial.avi", path);
    return path;
}

// Runs a program with its output thrown away; its exit status.
int runQuietly(const std::vector<std::string>& arguments)
{
    // The pointers refer to the strings in `arguments`, which must stay unchanged until the spawn
    // returns.
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Only standard output is redirected, so the child's error messages still reach the terminal.
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int started = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (started != 0)
        return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    // A child ended by a signal has no exit status and gives -1, which callers treat like any
    // other nonzero result.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

double secondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

void BM_AddVideoAgainstCp(benchmark::State& state)
{
    const std::string video = bigVideo();
    if (video.empty()) {
        state.SkipWithError("ffmpeg could not make the video");
        return;
    }
    // The folder sits beside the video, so source and both copies share one disk.
    QTemporaryDir dir(QString::fromStdString(KELVO_BUILD_DIR "/bench-fixtures/add-XXXXXX"));
    const std::string root = dir.path().toStdString() + "/";
    double addTotal = 0, cpTotal = 0;
    for (auto _ : state) {
        // The previous round's results are removed and pending writes flushed before the clock
        // starts, so neither run pays for them.
        fs::remove_all(root + "av");
        fs::remove_all(root + "wd");
        fs::remove(root + "copy.avi");
        ::sync();

        auto start = Clock::now();
        if (runQuietly({"cp", video, root + "copy.avi"}) != 0) {
            state.SkipWithError("cp failed");
            return;
        }
        // A read-only descriptor is enough: fsync flushes the file's data, whichever process wrote
        // it.
        const int fd = ::open((root + "copy.avi").c_str(), O_RDONLY);
        ::fsync(fd);
        ::close(fd);
        const double cp = secondsSince(start);

        start = Clock::now();
        if (runQuietly({command, "--root", root, "add", video, "--code", "B-1", "--description", "Big"}) != 0) {
            state.SkipWithError("the add failed");
            return;
        }
        const double add = secondsSince(start);
        state.SetIterationTime(add);
        addTotal += add;
        cpTotal += cp;
    }
    state.counters["add_s"] = addTotal / double(state.iterations());
    state.counters["cp_s"] = cpTotal / double(state.iterations());
    // A ratio of the totals, not a mean of ratios; above 1 the add is slower than cp.
    state.counters["add_per_cp"] = addTotal / cpTotal;
    state.counters["MB"] = double(fs::file_size(video)) / 1e6;
}
BENCHMARK(BM_AddVideoAgainstCp)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_ListOf999LessonsAsAProcess(benchmark::State& state)
{
    QTemporaryDir dir;
    const std::string root = dir.path().toStdString() + "/";
    fs::create_directories(root + "wd");
    fs::create_directories(root + "av");
    std::string bytes;
    for (int slot = 1; slot <= kelvo::lessonSlotCount; ++slot) {
        kelvo::LessonRecord record;
        // The letter changes every 111 slots: slot 111 gives A-111, slot 112 gives B-112.
        record.setCode(std::string(1, char('A' + (slot - 1) / 111)) + "-" + std::to_string(slot));
        record.setDescription("Lesson " + std::to_string(slot) + ", a figure of the full course");
        bytes += record.bytes();
    }
    kelvo::replaceFileContents(root + "wd/wd.ddt", bytes);
    for (auto _ : state) {
        const auto start = Clock::now();
        if (runQuietly({command, "--root", root, "list"}) != 0) {
            state.SkipWithError("the list failed");
            return;
        }
        state.SetIterationTime(secondsSince(start));
    }
}
BENCHMARK(BM_ListOf999LessonsAsAProcess)->Iterations(30)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
