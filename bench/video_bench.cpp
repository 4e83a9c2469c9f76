// The video component on the real engine: load to first frame shown, exact
// seek time, and CPU time for 10 s of fitted play next to the mpv command-line
// player playing the same file the same way.
//
// The comparison: both players decode the same MPEG file with software
// decoding, discard the sound (ao=null) and draw every frame in software,
// scaled to a 521 x 432 window (the smallest build's fitted size) on the same
// X server: ours through libmpv's software renderer and a Qt window, the
// command-line player through its X11 output (also software). With no display
// the bench starts its own Xvfb. CPU time is user + system time of the player
// process alone (all its threads, never the X server's), over the same 10 s of
// steady play after 1.5 s for starting, loading and the first frames.
#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <vector>
#include <cstdlib>
#include <memory>
#include <optional>
#include <random>
#include <string>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QEventLoop>
#include <QWidget>
#include <benchmark/benchmark.h>

#include "demo_library.h"
#include "media/mpv_video.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int windowWidth = 521, windowHeight = 432;  // 7820 x 6490 twips
constexpr double fileSeconds = 14;
constexpr int warmUpMs = 1500;  // start-up and first frames, left out of the CPU figures
constexpr double playSeconds = 10;

// Runs the event loop for a while, idle between events as an application is.
void runEvents(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

template <typename Done>
bool waitUntil(Done done, int timeoutMs)
{
    const auto until = Clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!done()) {
        if (Clock::now() >= until)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    }
    return true;
}

// One X server, one Qt application and the fixtures for the whole run.
class BenchEnvironment {
public:
    static BenchEnvironment& get()
    {
        static BenchEnvironment environment;
        return environment;
    }

    QString file(int width, int height)
    {
        if (width > 720)
            return cameraFile(width, height);
        const QString path = dir_.filePath(QStringLiteral("bench-%1x%2.mpg").arg(width).arg(height));
        if (QFile::exists(path))
            return path;
        QProcess ffmpeg;
        ffmpeg.start("ffmpeg", {"-y", "-hide_banner", "-loglevel", "error", "-nostdin",
                                "-f", "lavfi", "-i", QStringLiteral("testsrc2=s=%1x%2:r=25:d=%3").arg(width).arg(height).arg(fileSeconds),
                                "-f", "lavfi", "-i", QStringLiteral("sine=frequency=440:sample_rate=44100:duration=%1").arg(fileSeconds),
                                "-c:v", "mpeg1video", "-b:v", width > 400 ? "4000k" : "1200k", "-g", "12", "-bf", "2",
                                "-c:a", "mp2", "-b:a", "128k", "-f", "mpeg", path});
        ffmpeg.waitForFinished(120000);
        return ffmpeg.exitCode() == 0 ? path : QString();
    }

    // HD and bigger as cameras film them: H.264 and AAC in MP4, a key frame every 10 s.
    QString cameraFile(int width, int height)
    {
        const QString path = dir_.filePath(QStringLiteral("bench-%1x%2.mp4").arg(width).arg(height));
        if (QFile::exists(path))
            return path;
        kelvo::demo::VideoRecipe recipe;
        recipe.width = width;
        recipe.height = height;
        recipe.seconds = fileSeconds;
        recipe.keyFrameInterval = 250;
        return kelvo::demo::writeVideo(path.toStdString(), recipe) ? path : QString();
    }

    bool onDisplay() const { return qgetenv("QT_QPA_PLATFORM") == "xcb"; }
    QString mpvCommand() const { return QStandardPaths::findExecutable("mpv"); }

    ~BenchEnvironment()
    {
        app_.reset();
        if (xvfb_) {
            xvfb_->kill();
            xvfb_->waitForFinished(5000);
        }
    }

private:
    BenchEnvironment()
    {
        if (qEnvironmentVariableIsEmpty("DISPLAY") && !QStandardPaths::findExecutable("Xvfb").isEmpty()) {
            xvfb_ = std::make_unique<QProcess>();
            xvfb_->start("Xvfb", {"-displayfd", "1", "-screen", "0", "1280x1024x24", "-nolisten", "tcp"});
            if (xvfb_->waitForStarted(5000) && waitForLine(*xvfb_)) {
                const QByteArray display = ":" + xvfb_->readAllStandardOutput().trimmed();
                qputenv("DISPLAY", display);
            }
        }
        qputenv("QT_QPA_PLATFORM", qEnvironmentVariableIsEmpty("DISPLAY") ? "offscreen" : "xcb");
        app_ = std::make_unique<QApplication>(argc_, argv_);
        std::setlocale(LC_NUMERIC, "C");
    }
    static bool waitForLine(QProcess& process)
    {
        const auto until = Clock::now() + std::chrono::seconds(10);
        while (!process.canReadLine() && Clock::now() < until)
            process.waitForReadyRead(100);
        return process.canReadLine();
    }

    int argc_ = 1;
    char name_[16] = "kelvo_bench";
    char* argv_[2] = {name_, nullptr};
    std::unique_ptr<QProcess> xvfb_;
    std::unique_ptr<QApplication> app_;
    QTemporaryDir dir_;
};

struct Player {
    explicit Player(QSize size = {windowWidth, windowHeight}) : video(nullptr, {QStringLiteral("null")})
    {
        window.resize(size);
        video.container()->setParent(&window);
        video.setAutoSize(false);
        video.setContainerWidthTwips(size.width() * 15);
        video.setContainerHeightTwips(size.height() * 15);
        video.setContainerEnabled(false);
        video.setContainerVisible(true);
        window.show();
        runEvents(100);
    }
    QWidget window;
    kelvo::MpvVideo video;
};

double threadCpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + now.tv_nsec / 1e9;
}

double cpuSeconds(int who)
{
    rusage usage{};
    getrusage(who, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// ---- load to first frame shown ----

void LoadToFirstFrame(benchmark::State& state)
{
    auto& environment = BenchEnvironment::get();
    const QString path = environment.file(int(state.range(0)), int(state.range(1)));
    if (path.isEmpty())
        return state.SkipWithError("ffmpeg could not make the file");
    Player player;
    for (auto _ : state) {
        player.video.setFile(QString());
        runEvents(20);
        const int before = player.video.framesRendered();
        const auto start = Clock::now();
        const bool loaded = player.video.setFile(path);
        player.video.play();
        waitUntil([&] { return player.video.framesRendered() > before; }, 3000);
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        if (!loaded)
            return state.SkipWithError("load failed");
    }
}
BENCHMARK(LoadToFirstFrame)->Args({320, 240})->Args({720, 576})->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

// The command-line player's own log: from opening the file to its first frame shown.
void CommandLineLoadToFirstFrame(benchmark::State& state)
{
    auto& environment = BenchEnvironment::get();
    const QString mpv = environment.mpvCommand();
    if (mpv.isEmpty())
        return state.SkipWithError("the mpv command-line player is not installed");
    const QString path = environment.file(int(state.range(0)), int(state.range(1)));
    QTemporaryDir dir;
    const QString log = dir.filePath("mpv.log");
    static const QRegularExpression stamp(QStringLiteral("^\\[\\s*([0-9.]+)\\]"));
    for (auto _ : state) {
        QFile::remove(log);
        QProcess process;
        process.start(mpv, {"--no-config", "--ao=null", environment.onDisplay() ? "--vo=x11" : "--vo=null",
                            "--no-osc", "--osd-level=0", "--load-scripts=no", "--ytdl=no", "--frames=5",
                            QStringLiteral("--geometry=%1x%2").arg(windowWidth).arg(windowHeight),
                            "--msg-level=all=v", "--log-file=" + log, path});
        process.waitForFinished(30000);
        QFile file(log);
        file.open(QIODevice::ReadOnly);
        std::optional<double> opened, shown;
        while (!file.atEnd()) {
            const QString line = QString::fromUtf8(file.readLine());
            const auto match = stamp.match(line);
            if (!match.hasMatch())
                continue;
            if (!opened && line.contains("[file] Opening"))
                opened = match.captured(1).toDouble();
            if (!shown && line.contains("first video frame after restart shown"))
                shown = match.captured(1).toDouble();
        }
        if (!opened || !shown)
            return state.SkipWithError("the command-line player's log had no first frame");
        state.SetIterationTime(*shown - *opened);
    }
}
BENCHMARK(CommandLineLoadToFirstFrame)->Args({320, 240})->Args({720, 576})->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

// ---- exact seek: from the call to the frame drawn ----

void ExactSeek(benchmark::State& state)
{
    auto& environment = BenchEnvironment::get();
    const QString path = environment.file(int(state.range(0)), int(state.range(1)));
    if (path.isEmpty())
        return state.SkipWithError("ffmpeg could not make the file");
    Player player;
    if (!player.video.setFile(path))
        return state.SkipWithError("load failed");
    player.video.pause();
    std::mt19937 random(7);
    std::uniform_int_distribution<int> unit(0, int(player.video.length()) - 1);
    double worst = 0;
    for (auto _ : state) {
        const int before = player.video.framesRendered();
        const auto start = Clock::now();
        player.video.setPosition(unit(random));
        waitUntil([&] { return player.video.seekSettled() && player.video.framesRendered() > before; }, 3000);
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        worst = std::max(worst, seconds);
        state.SetIterationTime(seconds);
    }
    state.counters["worst_ms"] = worst * 1000;
}
BENCHMARK(ExactSeek)->Args({320, 240})->Args({720, 576})->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(50);

// ---- slow motion: a 50 ms timer steps the position by one unit ----

void SlowMotionTicks(benchmark::State& state)
{
    auto& environment = BenchEnvironment::get();
    const QString path = environment.file(int(state.range(0)), int(state.range(1)));
    if (path.isEmpty())
        return state.SkipWithError("ffmpeg could not make the file");
    Player player;
    if (!player.video.setFile(path))
        return state.SkipWithError("load failed");
    for (auto _ : state) {
        player.video.play();
        runEvents(200);
        player.video.setPositionUnit(1);
        player.video.pause();
        const double start = player.video.position();
        std::vector<double> periods;
        auto last = Clock::now();
        int ticks = 0;
        QEventLoop loop;
        QTimer timer;
        timer.setInterval(50);
        QObject::connect(&timer, &QTimer::timeout, [&] {
            const auto now = Clock::now();
            periods.push_back(std::chrono::duration<double, std::milli>(now - last).count());
            last = now;
            player.video.setPosition(player.video.position() + 1);
            if (++ticks == 100)
                loop.quit();
        });
        timer.start();
        loop.exec();
        timer.stop();
        std::sort(periods.begin(), periods.end());
        state.counters["units_per_100_ticks"] = player.video.position() - start;
        state.counters["tick_p95_ms"] = periods[std::size_t(periods.size() * 95 / 100)];
        state.counters["tick_max_ms"] = periods.back();
    }
}
BENCHMARK(SlowMotionTicks)->Args({720, 576})->Iterations(1)->Unit(benchmark::kSecond);

// ---- CPU for 10 s of fitted play, ours and the command-line player's ----

// CPU seconds (user + system, all threads) a running process has used so far.
std::optional<double> processCpuSeconds(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray line = stat.readAll();
    // Fields after the command name, which is in parentheses and may hold blanks.
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 13)
        return std::nullopt;
    const double ticks = double(sysconf(_SC_CLK_TCK));
    return (fields[11].toDouble() + fields[12].toDouble()) / ticks;  // utime, stime
}

// The command-line player's CPU over the same stretch of steady play as ours.
std::optional<double> commandLineCpu(const QString& mpv, const QString& path, QSize size)
{
    const bool onDisplay = BenchEnvironment::get().onDisplay();
    QProcess process;
    process.start(mpv, {"--no-config", "--ao=null", onDisplay ? "--vo=x11" : "--vo=null", "--no-osc",
                        "--osd-level=0", "--load-scripts=no", "--ytdl=no", "--no-input-default-bindings",
                        "--really-quiet", QStringLiteral("--geometry=%1x%2").arg(size.width()).arg(size.height()),
                        path});
    if (!process.waitForStarted(5000))
        return std::nullopt;
    runEvents(warmUpMs);
    const auto before = processCpuSeconds(process.processId());
    runEvents(int(playSeconds * 1000));
    const auto after = processCpuSeconds(process.processId());
    process.kill();
    process.waitForFinished(5000);
    if (!before || !after)
        return std::nullopt;
    return *after - *before;
}

void PlayCpu(benchmark::State& state)
{
    auto& environment = BenchEnvironment::get();
    const QString path = environment.file(int(state.range(0)), int(state.range(1)));
    if (path.isEmpty())
        return state.SkipWithError("ffmpeg could not make the file");
    // The window's video size: the smallest build's unless the case names one.
    const QSize size = state.range(2) > 0 ? QSize(int(state.range(2)), int(state.range(3))) : QSize(windowWidth, windowHeight);
    for (auto _ : state) {
        double ours = 0;
        {
            Player player(size);
            if (!player.video.setFile(path))
                return state.SkipWithError("load failed");
            player.video.play();
            runEvents(warmUpMs);
            const double before = cpuSeconds(RUSAGE_SELF);
            const double uiBefore = threadCpuSeconds();
            const int framesBefore = player.video.framesRendered();
            runEvents(int(playSeconds * 1000));
            ours = cpuSeconds(RUSAGE_SELF) - before;
            state.counters["our_ui_thread_cpu_s"] = threadCpuSeconds() - uiBefore;
            // Frames drawn over the measured stretch against the frames it holds.
            const int drawn = player.video.framesRendered() - framesBefore;
            player.video.pause();
            state.counters["our_frames"] = drawn;
            state.counters["our_frames_dropped"] = std::max(0.0, playSeconds * player.video.framesPerSecond() - drawn);
        }
        state.counters["our_cpu_s"] = ours;
        state.counters["our_core_%"] = 100 * ours / playSeconds;

        const QString mpv = environment.mpvCommand();
        if (mpv.isEmpty()) {
            state.counters["mpv_cpu_s"] = -1;  // not installed: no comparison
            continue;
        }
        const auto theirs = commandLineCpu(mpv, path, size);
        if (!theirs)
            return state.SkipWithError("could not read the command-line player's CPU time");
        state.counters["mpv_cpu_s"] = *theirs;
        state.counters["cpu_ratio"] = *theirs > 0 ? ours / *theirs : 0;
        state.counters["on_display"] = environment.onDisplay() ? 1 : 0;
    }
}
// Also a 1080p camera file in kelvo1's video area (705 x 565) and a 2160p one
// over kelvo2's whole screen (1280 x 1024).
BENCHMARK(PlayCpu)
    ->Args({320, 240, 0, 0})
    ->Args({720, 576, 0, 0})
    ->Args({1920, 1080, 705, 565})
    ->Args({3840, 2160, 1280, 1024})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

}  // namespace
