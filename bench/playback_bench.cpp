// Playback figures of the lesson window on the real engine, each beside the
// mpv command-line player on the same file where a comparison makes sense:
//   PlayOnceToFirstFrame   play once -> first frame presented
//   SlowMotionRegularity   units advanced over 100 ticks of Timer4, tick period p50/p95
//   PlayingCpu             CPU time while a 10 s lesson plays windowed
//   SlowMotionLongGop      on a 1080p H.264 lesson with one key frame per 10 s,
//                          stepped from 5 s after its key frame: frames shown
//                          over 100 ticks (and any skipped), tick to the new
//                          frame presented p50/p95
//   RewindLongGop          rewind and forward (50 units) there: click to the
//                          frame presented p50/p95
//   FrameStepLongGop       frame steps forward and back there: call to the
//                          frame presented p50/p95
//   LoopWrap               a section loop of half a second on the course's
//                          MPEG-1 lesson (0) and on the long-GOP one (1):
//                          from the loop's last frame presented to its first
//                          frame presented again, p50/p95
//   MirrorCpu              CPU time while the 1080p lesson plays, upright
//                          and mirrored in turn
// The window renders in software (offscreen platform unless QT_QPA_PLATFORM
// says otherwise); the command-line player runs with --vo=null, alone and
// with a software scale to the window's video size, since it cannot render
// into our surface. Every figure is printed as a counter.
#include <sys/resource.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <chrono>
#include <clocale>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>

#include <QFile>

#include "builds/build_profile.h"
#include "demo_library.h"
#include "player/lesson_window.h"
#include "media/mpv_video.h"
#include "support/frame_number.h"

namespace {

using Clock = std::chrono::steady_clock;

void ensureApplication()
{
    static std::unique_ptr<QApplication> app;
    if (QCoreApplication::instance())
        return;  // another benchmark of this program made it
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "kelvo_bench";
    static char* argv[] = {name, nullptr};
    app = std::make_unique<QApplication>(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
}

// Waits in the event loop, asleep between events, checking the condition
// every millisecond: a busy loop here would count its own spinning in the
// CPU figures.
bool waitUntil(const std::function<bool()>& done, int timeoutMs)
{
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    if (done())
        return true;
    QEventLoop loop;
    QTimer check;
    check.setTimerType(Qt::PreciseTimer);
    check.setInterval(1);
    bool held = false;
    QObject::connect(&check, &QTimer::timeout, &loop, [&] {
        held = done();
        if (held || Clock::now() >= deadline)
            loop.quit();
    });
    check.start();
    loop.exec();
    return held;
}

double cpuSeconds(int who)
{
    rusage usage{};
    getrusage(who, &usage);
    auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

double percentile(std::vector<double> values, double p)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const auto at = std::size_t(std::clamp(p * double(values.size() - 1) + 0.5, 0.0, double(values.size() - 1)));
    return values[at];
}

// A lesson window of kelvo1 on a temporary install root whose lessons have
// videos of `seconds`.
struct LessonWindowOnEngine {
    explicit LessonWindowOnEngine(double seconds)
    {
        ensureApplication();
        qputenv("QORVAST_ROOT", (dir.path() + "/").toLocal8Bit());
        kelvo::demo::DemoOptions options;
        options.lessons = {{1, "A-1", "Bench lesson one", seconds, ""}, {2, "B-2", "Bench lesson two", seconds, ""}};
        options.listPos = 0;
        ok = bool(kelvo::demo::writeDemoLibrary(dir.path().toStdString() + "/", options));
        player = new kelvo::MpvVideo(nullptr, {QStringLiteral("null")});
        window = std::make_unique<kelvo::frmSpell>(kelvo::kelvo1Profile(), player);
        window->setRestartProgram([] {});
        window->show();
        QCoreApplication::processEvents();
    }
    std::string videoFile() const { return dir.path().toStdString() + "/av/A-1.mpg"; }

    // Replaces lesson A-1's video by `recipe`, still under the name av/A-1.mpg
    // (the engine reads what the file holds, whatever its name).
    bool replaceVideo(const kelvo::demo::VideoRecipe& recipe)
    {
        const std::string made = dir.path().toStdString() + "/av/A-1.mp4";
        if (!kelvo::demo::writeVideo(made, recipe))
            return false;
        QFile::remove(QString::fromStdString(videoFile()));
        return QFile::rename(QString::fromStdString(made), QString::fromStdString(videoFile()));
    }

    QTemporaryDir dir;
    bool ok = false;
    kelvo::MpvVideo* player = nullptr;
    std::unique_ptr<kelvo::frmSpell> window;
};

// Runs the command-line player; its wall time in ms and the CPU seconds it used.
struct CliRun {
    double wallMs = -1;
    double cpu = -1;
};

std::optional<CliRun> runCli(const QStringList& arguments)
{
    const QString mpv = QStandardPaths::findExecutable(QStringLiteral("mpv"));
    if (mpv.isEmpty())
        return std::nullopt;
    const double cpuBefore = cpuSeconds(RUSAGE_CHILDREN);
    QElapsedTimer timer;
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    timer.start();
    process.start(mpv, QStringList{QStringLiteral("--no-config"), QStringLiteral("--really-quiet"),
                                   QStringLiteral("--ao=null")} + arguments);
    if (!process.waitForFinished(60'000))
        return std::nullopt;
    return CliRun{double(timer.nsecsElapsed()) / 1e6, cpuSeconds(RUSAGE_CHILDREN) - cpuBefore};
}

constexpr int repeats = 7;

void PlayOnceToFirstFrame(benchmark::State& state)
{
    LessonWindowOnEngine lesson(2.0);
    if (!lesson.ok) {
        state.SkipWithError("cannot write the lesson library");
        return;
    }
    std::vector<double> ours, cli, cliStart;
    for (auto _ : state) {
        for (int i = 0; i < repeats; ++i) {
            lesson.window->stop_Click();
            QCoreApplication::processEvents();
            const int before = lesson.player->framesRendered();
            const auto start = Clock::now();
            lesson.window->Label2_Click();
            if (!waitUntil([&] { return lesson.player->framesRendered() > before; }, 5000)) {
                state.SkipWithError("no frame presented");
                return;
            }
            ours.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());

            const QString file = QString::fromStdString(lesson.videoFile());
            const auto one = runCli({QStringLiteral("--vo=null"), QStringLiteral("--frames=1"), file});
            const auto none = runCli({QStringLiteral("--version")});
            if (!one || !none) {
                state.SkipWithError("the mpv command-line player is not available");
                return;
            }
            cli.push_back(one->wallMs);
            cliStart.push_back(none->wallMs);
        }
    }
    const double oursMs = percentile(ours, 0.5), cliMs = percentile(cli, 0.5), startMs = percentile(cliStart, 0.5);
    state.counters["ours_p50_ms"] = oursMs;
    state.counters["mpv_cli_p50_ms"] = cliMs;
    state.counters["mpv_cli_start_only_p50_ms"] = startMs;
    state.counters["ratio_vs_cli"] = oursMs / cliMs;
    state.counters["ratio_vs_cli_minus_start"] = oursMs / std::max(cliMs - startMs, 0.001);
}
BENCHMARK(PlayOnceToFirstFrame)->Iterations(1)->Unit(benchmark::kMillisecond);

void SlowMotionRegularity(benchmark::State& state)
{
    LessonWindowOnEngine lesson(10.0);
    if (!lesson.ok) {
        state.SkipWithError("cannot write the lesson library");
        return;
    }
    std::vector<Clock::time_point> ticks;
    std::vector<double> positions;
    for (auto _ : state) {
        lesson.window->Label2_Click();
        waitUntil([&] { return lesson.player->playerState() == kelvo::VideoComponent::Playing; }, 5000);
        QObject::connect(lesson.window->Timer4, &QTimer::timeout, [&] {
            ticks.push_back(Clock::now());
            positions.push_back(lesson.player->position());
            if (ticks.size() == 101)
                lesson.window->Timer4->stop();
        });
        lesson.window->SlowMotion_Click();
        if (!waitUntil([&] { return ticks.size() == 101; }, 20'000)) {
            state.SkipWithError("Timer4 did not tick 101 times");
            return;
        }
    }
    std::vector<double> periods;
    for (std::size_t i = 1; i < ticks.size(); ++i)
        periods.push_back(std::chrono::duration<double, std::milli>(ticks[i] - ticks[i - 1]).count());
    state.counters["units_per_100_ticks"] = positions.back() - positions.front();
    state.counters["frames_per_100_ticks"] = std::floor(positions.back() / 2) - std::floor(positions.front() / 2);
    state.counters["tick_p50_ms"] = percentile(periods, 0.5);
    state.counters["tick_p95_ms"] = percentile(periods, 0.95);
    state.counters["tick_max_ms"] = percentile(periods, 1.0);
    // Which tick was slowest (1 = the period ending at the second tick), to tell a start-up cost from a stall.
    state.counters["tick_max_at"] = double(std::max_element(periods.begin(), periods.end()) - periods.begin() + 1);
}
BENCHMARK(SlowMotionRegularity)->Iterations(1)->Unit(benchmark::kMillisecond);

void PlayingCpu(benchmark::State& state)
{
    LessonWindowOnEngine lesson(10.0);
    if (!lesson.ok) {
        state.SkipWithError("cannot write the lesson library");
        return;
    }
    double oursCpu = 0, oursWall = 0;
    std::optional<CliRun> plain, scaled;
    for (auto _ : state) {
        int ends = 0;
        QObject::connect(lesson.player, &kelvo::VideoComponent::endOfPlayback, [&](int) { ++ends; });
        const double cpuBefore = cpuSeconds(RUSAGE_SELF);
        const auto start = Clock::now();
        lesson.window->Label2_Click();
        if (!waitUntil([&] { return ends == 1; }, 30'000)) {
            state.SkipWithError("the lesson did not end");
            return;
        }
        oursCpu = cpuSeconds(RUSAGE_SELF) - cpuBefore;
        oursWall = std::chrono::duration<double>(Clock::now() - start).count();

        const QString file = QString::fromStdString(lesson.videoFile());
        plain = runCli({QStringLiteral("--vo=null"), file});
        // The window's fitted video size in kelvo1: 705 x 565 pixels, 32-bit.
        scaled = runCli({QStringLiteral("--vo=null"), QStringLiteral("--vf=scale=705:565,format=bgr0"), file});
        if (!plain || !scaled) {
            state.SkipWithError("the mpv command-line player is not available");
            return;
        }
    }
    state.counters["ours_cpu_s"] = oursCpu;
    state.counters["ours_wall_s"] = oursWall;
    state.counters["ours_core_pct"] = 100 * oursCpu / oursWall;
    state.counters["mpv_cli_null_cpu_s"] = plain->cpu;
    state.counters["mpv_cli_scaled_cpu_s"] = scaled->cpu;
    state.counters["ratio_vs_cli_null"] = oursCpu / plain->cpu;
    state.counters["ratio_vs_cli_scaled"] = oursCpu / scaled->cpu;
}
BENCHMARK(PlayingCpu)->Iterations(1)->Unit(benchmark::kMillisecond);

// ---- a lesson as cameras film it today: 1080p H.264, a key frame every 10 s ----

kelvo::demo::VideoRecipe longGopLesson()
{
    kelvo::demo::VideoRecipe recipe;
    recipe.code = "A-1";
    recipe.width = 1920;
    recipe.height = 1080;
    recipe.seconds = 8;
    recipe.keyFrameInterval = 250;
    return recipe;
}

constexpr int longGopStartFrame = 125;  // 5 s after the key frame

// The lesson window on the long-GOP lesson (or on the course's own 12 s
// MPEG-1 lesson), paused at the start frame; every frame presented is read
// back from the pixels with the time it came.
struct LongGopLesson {
    explicit LongGopLesson(bool longGop = true)
        : lesson(longGop ? 1.0 : 12.0), frameSize(longGop ? QSize(1920, 1080) : QSize(352, 288))
    {
        ok = lesson.ok && (!longGop || lesson.replaceVideo(longGopLesson()));
        if (!ok)
            return;
        lesson.window->Label2_Click();
        ok = waitUntil([&] { return lesson.player->playerState() == kelvo::VideoComponent::Playing; }, 5000);
        lesson.player->pause();
        lesson.player->setPosition(longGopStartFrame * 2);
        ok = ok && waitUntil([&] { return lesson.player->seekSettled() && frame() == longGopStartFrame; }, 5000);
        QObject::connect(&watch, &QTimer::timeout, [this] { look(); });
        watch.setTimerType(Qt::PreciseTimer);
        watch.start(1);
    }
    std::optional<int> frame() const
    {
        return kelvo::test::frameNumberIn(lesson.player->container()->grab().toImage(), frameSize);
    }
    void look()
    {
        if (lesson.player->framesRendered() == rendered)
            return;
        rendered = lesson.player->framesRendered();
        if (const auto shown = frame(); shown && (presented.empty() || presented.back().second != *shown))
            presented.emplace_back(Clock::now(), *shown);
    }
    // Waits for `frame` to be presented at or after `since`; the ms it took.
    std::optional<double> msToPresent(int frame, Clock::time_point since)
    {
        if (!waitUntil([&] { return presentedAt(frame, since).has_value(); }, 5000))
            return std::nullopt;
        return std::chrono::duration<double, std::milli>(*presentedAt(frame, since) - since).count();
    }
    // When `frame` was first presented at or after `since`.
    std::optional<Clock::time_point> presentedAt(int frame, Clock::time_point since) const
    {
        for (const auto& [at, shown] : presented)
            if (at >= since && shown == frame)
                return at;
        return std::nullopt;
    }

    LessonWindowOnEngine lesson;
    QSize frameSize;
    bool ok = false;
    QTimer watch;
    int rendered = -1;
    std::vector<std::pair<Clock::time_point, int>> presented;
};

void SlowMotionLongGop(benchmark::State& state)
{
    LongGopLesson gop;
    if (!gop.ok) {
        state.SkipWithError("cannot write, load or position the long-GOP lesson");
        return;
    }
    std::vector<std::pair<Clock::time_point, double>> ticks;  // time, position set
    for (auto _ : state) {
        QObject::connect(gop.lesson.window->Timer4, &QTimer::timeout, [&] {
            ticks.emplace_back(Clock::now(), gop.lesson.player->position());
            if (ticks.size() == 100)
                gop.lesson.window->Timer4->stop();
        });
        gop.presented.clear();
        gop.lesson.window->SlowMotion_Click();
        if (!waitUntil([&] { return ticks.size() == 100; }, 20'000)) {
            state.SkipWithError("Timer4 did not tick 100 times");
            return;
        }
        waitUntil([] { return false; }, 300);  // the last step's frame
    }
    // Each tick that moves the position into a new frame is due to present it.
    std::vector<double> latencies;
    int late = 0;
    for (const auto& [at, position] : ticks) {
        if (int(position) % 2 != 0)
            continue;
        const int frame = int(position) / 2;
        if (const auto shown = gop.presentedAt(frame % 256, at))
            latencies.push_back(std::chrono::duration<double, std::milli>(*shown - at).count());
        else
            ++late;
    }
    const int first = longGopStartFrame + 1, last = int(ticks.back().second) / 2;
    std::vector<bool> seen(std::size_t(last - first + 1), false);
    for (const auto& [at, shown] : gop.presented)
        for (int frame = first; frame <= last; ++frame)
            if (frame % 256 == shown)
                seen[std::size_t(frame - first)] = true;
    state.counters["frames_due"] = last - first + 1;
    state.counters["frames_shown"] = double(std::count(seen.begin(), seen.end(), true));
    state.counters["frames_skipped"] = double(std::count(seen.begin(), seen.end(), false));
    state.counters["tick_to_frame_p50_ms"] = percentile(latencies, 0.5);
    state.counters["tick_to_frame_p95_ms"] = percentile(latencies, 0.95);
    state.counters["tick_to_frame_max_ms"] = percentile(latencies, 1.0);
    state.counters["frames_never_presented"] = late;
}
BENCHMARK(SlowMotionLongGop)->Iterations(1)->Unit(benchmark::kMillisecond);

void RewindLongGop(benchmark::State& state)
{
    LongGopLesson gop;
    if (!gop.ok) {
        state.SkipWithError("cannot write, load or position the long-GOP lesson");
        return;
    }
    std::vector<double> rewinds, forwards;
    for (auto _ : state) {
        for (int i = 0; i < 10; ++i) {
            for (const bool back : {true, false}) {
                const int target = back ? longGopStartFrame - 25 : longGopStartFrame;
                const auto start = Clock::now();
                if (back)
                    gop.lesson.window->Rewind_Click();
                else
                    gop.lesson.window->Forward_Click();
                const auto ms = gop.msToPresent(target, start);
                if (!ms) {
                    state.SkipWithError("the jump's frame was not presented");
                    return;
                }
                (back ? rewinds : forwards).push_back(*ms);
                waitUntil([] { return false; }, 100);
            }
        }
    }
    state.counters["rewind_p50_ms"] = percentile(rewinds, 0.5);
    state.counters["rewind_p95_ms"] = percentile(rewinds, 0.95);
    state.counters["forward_p50_ms"] = percentile(forwards, 0.5);
    state.counters["forward_p95_ms"] = percentile(forwards, 0.95);
}
BENCHMARK(RewindLongGop)->Iterations(1)->Unit(benchmark::kMillisecond);

// ---- practice tools ----

void FrameStepLongGop(benchmark::State& state)
{
    LongGopLesson gop;
    if (!gop.ok) {
        state.SkipWithError("cannot write, load or position the long-GOP lesson");
        return;
    }
    std::vector<double> forwards, backs;
    for (auto _ : state) {
        for (const int direction : {+1, -1}) {
            for (int i = 0; i < 15; ++i) {
                const int target = int(gop.lesson.player->position()) / 2 + direction;
                const auto start = Clock::now();
                gop.lesson.player->stepFrame(direction);
                const auto ms = gop.msToPresent(target % 256, start);
                if (!ms) {
                    state.SkipWithError("the step's frame was not presented");
                    return;
                }
                (direction > 0 ? forwards : backs).push_back(*ms);
                waitUntil([] { return false; }, 60);  // about a held key's repeat
            }
        }
    }
    state.counters["forward_p50_ms"] = percentile(forwards, 0.5);
    state.counters["forward_p95_ms"] = percentile(forwards, 0.95);
    state.counters["back_p50_ms"] = percentile(backs, 0.5);
    state.counters["back_p95_ms"] = percentile(backs, 0.95);
}
BENCHMARK(FrameStepLongGop)->Iterations(1)->Unit(benchmark::kMillisecond);

void LoopWrap(benchmark::State& state)
{
    const bool longGop = state.range(0) != 0;
    LongGopLesson gop(longGop);
    if (!gop.ok) {
        state.SkipWithError("cannot write, load or position the lesson");
        return;
    }
    const int first = longGopStartFrame, last = first + 12;  // half a second a turn
    const int turns = longGop ? 10 : 20;
    auto wraps = [&] {
        int count = 0;
        for (std::size_t i = 1; i < gop.presented.size(); ++i)
            count += gop.presented[i].second < gop.presented[i - 1].second;
        return count;
    };
    for (auto _ : state) {
        gop.lesson.player->setLoop(first * 2, last * 2 + 1);
        gop.presented.clear();
        gop.lesson.player->play();
        if (!waitUntil([&] { return wraps() >= turns; }, turns * 3000)) {
            state.SkipWithError("the loop did not go round");
            return;
        }
        gop.lesson.player->pause();
    }
    std::vector<double> gaps;
    int lastFrameMissed = 0, wrongFirstFrame = 0, outside = 0;
    for (std::size_t i = 1; i < gop.presented.size(); ++i) {
        const auto& [at, shown] = gop.presented[i];
        const auto& [before, previous] = gop.presented[i - 1];
        outside += shown < first || shown > last;
        if (shown >= previous)
            continue;
        wrongFirstFrame += shown != first;
        if (previous != last)
            ++lastFrameMissed;
        else if (shown == first)
            gaps.push_back(std::chrono::duration<double, std::milli>(at - before).count());
    }
    state.counters["turns"] = wraps();
    state.counters["last_to_first_p50_ms"] = percentile(gaps, 0.5);
    state.counters["last_to_first_p95_ms"] = percentile(gaps, 0.95);
    state.counters["last_frame_missed"] = lastFrameMissed;
    state.counters["wrong_first_frame"] = wrongFirstFrame;
    state.counters["frames_outside"] = outside;
}
BENCHMARK(LoopWrap)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

void MirrorCpu(benchmark::State& state)
{
    LessonWindowOnEngine lesson(1.0);
    if (!lesson.ok || !lesson.replaceVideo(longGopLesson())) {
        state.SkipWithError("cannot write the 1080p lesson");
        return;
    }
    double cpu[2] = {0, 0};
    for (auto _ : state) {
        int ends = 0;
        QObject::connect(lesson.player, &kelvo::VideoComponent::endOfPlayback, [&](int) { ++ends; });
        // Upright and mirrored in turn, so that a change of load on the
        // machine falls on both alike.
        for (int round = 0; round < 4; ++round) {
            const bool mirrored = round % 2 == 1;
            lesson.player->setMirrored(mirrored);
            const int before = ends;
            const double cpuBefore = cpuSeconds(RUSAGE_SELF);
            lesson.window->Label2_Click();
            if (!waitUntil([&] { return ends == before + 1; }, 30'000)) {
                state.SkipWithError("the lesson did not end");
                return;
            }
            cpu[mirrored] += cpuSeconds(RUSAGE_SELF) - cpuBefore;
        }
    }
    state.counters["upright_cpu_s"] = cpu[0];
    state.counters["mirrored_cpu_s"] = cpu[1];
    state.counters["mirrored_vs_upright"] = cpu[0] > 0 ? cpu[1] / cpu[0] : 0;
}
BENCHMARK(MirrorCpu)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
