// The frame store's figures on 1440 x 1080 lessons with one key frame per
// 10 s (H.264 and HEVC, a click on every beat at 120 beats a minute), at the
// size of kelvo1's video area and full screen at 1280 x 1024, with the store
// off (as before) and on:
//   store ms         setLoop of a 4 s section (frames 125-224, 5-9 s) to the whole section stored
//   store MiB        the store's pictures
//   hold ms          longest a picture stays at a loop turn (filmed from the widget's pixels)
//   click ms         the interval between the clicks either side of each turn, heard
//                    through a PulseAudio null sink (min / max over the turns)
//   step in p95      ',' inside the section: call to the frame in the widget's pixels
//   step out p95     a step back outside a loop, 7 s after the key frame
//   loop CPU %       the process's CPU while the loop goes round for 6 s, unfilmed (% of one core)
// Runs offscreen; prints one row per lesson, size and store setting.
#include <sys/resource.h>

#include <algorithm>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QWidget>

#include "lesson_video.h"
#include "media/mpv_video.h"
#include "media/pulse_server.h"  // tests/media: the sound server of the tests
#include "support/frame_number.h"

namespace {

using kelvo::MpvVideo;

bool waitUntil(const std::function<bool()>& done, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        QThread::usleep(200);
    }
    return true;
}

double cpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

double percentile(std::vector<double> values, double p)
{
    if (values.empty())
        return -1;
    std::sort(values.begin(), values.end());
    return values[std::size_t(std::clamp(p * double(values.size() - 1) + 0.5, 0.0, double(values.size() - 1)))];
}

const QSize lessonSize(1440, 1080);
constexpr int first = 125, last = 224;  // the 4 s section: 5 s to 9 s

std::optional<int> frameShown(MpvVideo& video)
{
    return kelvo::test::frameNumberIn(video.container()->grab().toImage(), lessonSize);
}

bool makeLesson(const std::string& path, kelvo::demo::VideoCodec codec, const QString& scratch)
{
    kelvo::demo::VideoRecipe recipe;
    recipe.width = lessonSize.width();
    recipe.height = lessonSize.height();
    recipe.seconds = 12;
    recipe.keyFrameInterval = 250;
    recipe.video = codec;
    recipe.audio = kelvo::demo::AudioCodec::none;
    const std::string silent = (scratch + "/silent.mp4").toStdString();
    if (!kelvo::demo::writeVideo(silent, recipe))
        return false;
    QProcess ffmpeg;
    ffmpeg.start("ffmpeg", {"-y", "-hide_banner", "-loglevel", "error", "-nostdin", "-i", QString::fromStdString(silent),
                            "-f", "lavfi", "-i",
                            "aevalsrc='if(lt(mod(t\\,0.5)\\,0.005)\\,0.8*sin(2*PI*3000*t)\\,0)':s=48000:d=12", "-map",
                            "0:v", "-map", "1:a", "-c:v", "copy", "-c:a", "aac", "-b:a", "192k", "-shortest",
                            QString::fromStdString(path)});
    return ffmpeg.waitForFinished(600000) && ffmpeg.exitCode() == 0;
}

struct Row {
    double storeMs = -1, storeMiB = -1, holdMs = -1, clickMin = -1, clickMax = -1, stepIn = -1, stepOut = -1, cpu = -1;
};

// Call to the frame shown, for `steps` steps back from `from`.
std::vector<double> stepTimes(MpvVideo& video, int from, int steps)
{
    std::vector<double> times;
    video.setPosition(from * 2);
    if (!waitUntil([&] { return video.seekSettled() && frameShown(video) == from; }, 10000))
        return times;
    for (int i = 1; i <= steps; ++i) {
        QElapsedTimer timer;
        timer.start();
        video.stepFrame(-1);
        if (!waitUntil([&] { return frameShown(video) == from - i; }, 10000))
            break;
        times.push_back(timer.nsecsElapsed() / 1e6);
        waitUntil([&] { return video.seekSettled(); }, 10000);
    }
    return times;
}

Row measure(const QString& file, QSize size, bool store, kelvo::test::PulseServer* pulse)
{
    Row row;
    kelvo::MpvVideoOptions options{pulse ? QStringLiteral("pulse") : QStringLiteral("null")};
    if (!store)
        options.frameStoreBytes = 0;
    MpvVideo video(nullptr, options);
    video.setAutoSize(false);
    video.setContainerWidthTwips(size.width() * 15);
    video.setContainerHeightTwips(size.height() * 15);
    video.setContainerVisible(true);
    if (!video.setFile(file))
        return row;

    row.stepOut = percentile(stepTimes(video, 175, 20), 0.95);

    QElapsedTimer timer;
    timer.start();
    video.setLoop(first * 2, last * 2 + 1);
    if (store) {
        waitUntil([&] { return video.frameStore() && video.frameStore()->finished(); }, 60000);
        row.storeMs = timer.nsecsElapsed() / 1e6;
        row.storeMiB = video.frameStore() ? video.frameStore()->bytesStored() / 1048576.0 : 0;
        waitUntil([&] { return video.playsFromStore(); }, 2000);
    }
    row.stepIn = percentile(stepTimes(video, 200, 20), 0.95);

    // Three turns: from frame 214 (0.4 s before the end).
    video.setPosition(214 * 2);
    waitUntil([&] { return video.seekSettled(); }, 10000);
    if (pulse)
        pulse->startRecording();
    QElapsedTimer clock;
    clock.start();
    video.play();
    struct Shot {
        int frame;
        double at;
    };
    std::vector<Shot> film;
    waitUntil(
        [&] {
            const auto frame = frameShown(video);
            if (frame && (film.empty() || film.back().frame != *frame))
                film.push_back({*frame, clock.nsecsElapsed() / 1e6});
            return clock.elapsed() > 8600;
        },
        20000);
    // The CPU while it goes on round, idle between events as the program is
    // (no filming: grabbing the widget costs more than showing it).
    {
        const double cpuBefore = cpuSeconds();
        QElapsedTimer idle;
        idle.start();
        QEventLoop loop;
        QTimer::singleShot(6000, &loop, &QEventLoop::quit);
        loop.exec();
        row.cpu = (cpuSeconds() - cpuBefore) / (idle.nsecsElapsed() / 1e9) * 100;
    }
    video.pause();
    std::vector<double> turnsAt;
    for (std::size_t i = 1; i + 1 < film.size(); ++i)
        if (film[i].frame < film[i - 1].frame) {
            turnsAt.push_back(film[i].at);
            row.holdMs = std::max({row.holdMs, film[i].at - film[i - 1].at, film[i + 1].at - film[i].at});
        }
    if (pulse) {
        const auto onsets = kelvo::test::clickOnsets(pulse->stopRecording(), kelvo::test::PulseServer::sampleRate);
        // The turn's interval: the one in which the clock of the picture turned; the
        // recording and the film start together within a few ms, so the interval
        // that holds the turn's time (less the sound's latency) is the largest
        // deviation among the intervals near it.
        for (const double turn : turnsAt) {
            double worst = -1;
            for (std::size_t i = 1; i < onsets.size(); ++i) {
                const double a = onsets[i - 1] * 1000, b = onsets[i] * 1000;
                if (b < turn - 600 || a > turn + 600)
                    continue;
                const double interval = b - a;
                if (worst < 0 || std::abs(interval - 500) > std::abs(worst - 500))
                    worst = interval;
            }
            if (worst < 0)
                continue;
            row.clickMin = row.clickMin < 0 ? worst : std::min(row.clickMin, worst);
            row.clickMax = std::max(row.clickMax, worst);
        }
    }
    return row;
}

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    QTemporaryDir dir;
    kelvo::test::PulseServer pulse;
    const bool hearing = pulse.start();
    if (hearing)
        qputenv("PULSE_SERVER", pulse.address());
    else
        std::printf("no sound server (%s): no click figures\n", pulse.why().c_str());

    struct Lesson {
        const char* name;
        kelvo::demo::VideoCodec codec;
    };
    const Lesson lessons[] = {{"H.264", kelvo::demo::VideoCodec::h264}, {"HEVC", kelvo::demo::VideoCodec::hevc}};
    struct Size {
        const char* name;
        QSize pixels;
    };
    const Size sizes[] = {{"kelvo1 705x565", QSize(705, 565)}, {"full 1280x1024", QSize(1280, 1024)}};
    std::printf("%-6s %-15s %-6s %9s %9s %8s %15s %12s %13s %11s\n", "lesson", "size", "store", "store ms",
                "store MiB", "hold ms", "click ms", "step in p95", "step out p95", "loop CPU %");
    for (const Lesson& lesson : lessons) {
        const QString file = dir.filePath(QString::fromLatin1(lesson.name) + ".mp4");
        if (!makeLesson(file.toStdString(), lesson.codec, dir.path())) {
            std::printf("cannot make the %s lesson\n", lesson.name);
            return 1;
        }
        for (const Size& size : sizes)
            for (const bool store : {false, true}) {
                const Row r = measure(file, size.pixels, store, hearing ? &pulse : nullptr);
                std::printf("%-6s %-15s %-6s %9.0f %9.1f %8.0f %7.0f-%-7.0f %12.1f %13.1f %11.0f\n", lesson.name,
                            size.name, store ? "on" : "off", r.storeMs, r.storeMiB, r.holdMs, r.clickMin, r.clickMax,
                            r.stepIn, r.stepOut, r.cpu);
                std::fflush(stdout);
            }
    }
    return 0;
}
