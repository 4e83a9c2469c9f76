// A take side by side with its lesson, both 1080p H.264 (one key frame per
// 10 s), in kelvo1's video area (705 x 565) on an X server (its own Xvfb when
// there is no display): over 10 s of steady play after 1.5 s of start-up,
// the frames of either video not drawn, and the CPU time of this process
// against the same two files played side by side by two mpv command-line
// players (--vo=x11, each in a window of half the area). Also the take's
// distance from its due frame, read from its engine's clock at each frame
// the lesson shows. Then the same filmed from the screen with ffmpeg's
// x11grab at 50 pictures a second: the frames of either video never seen
// between the first and the last seen, and the pictures in which the take's
// frame is not the lesson's plus the offset within one frame.
//
//   kelvo_take_view_bench            prints one line of figures per speed (1x, 0.5x)
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>
#include <vector>

#include <QApplication>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include "lesson_video.h"
#include "media/mpv_take_video.h"
#include "media/mpv_video.h"
#include "player/take_stage.h"
#include "support/frame_number.h"

namespace {

using namespace kelvo;

constexpr int areaWidth = 705, areaHeight = 565;
constexpr int warmUpMs = 1500;
constexpr double playSeconds = 10;
// At full speed the take's clock gets to about 1.5 + 10 + 0.4 = 11.9 s by the end of a measured
// run, so 16 s of file keeps both videos playing throughout. Raise this along with warmUpMs,
// playSeconds or offsetMs.
constexpr double fileSeconds = 16;
constexpr long offsetMs = 400;
// offsetMs in frames of the 25 fps files: 0.4 s x 25 = 10. The two constants have to change
// together.
constexpr int offsetFrames = 10;
// Twice the files' 25 fps, so at full speed each frame has time to appear in two pictures, and at
// half speed in four.
constexpr int filmRate = 50;
constexpr double filmSeconds = 6;
constexpr int filmWidth = 704;

// Waits in a nested event loop instead of sleeping, so timers, signals, repaints and process
// output are still handled meanwhile.
void runEvents(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

double cpuSeconds()
{
    // RUSAGE_SELF sums user and system time over all threads of this process, decoder threads
    // included, but not over child processes such as ffmpeg or Xvfb.
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

std::optional<double> processCpuSeconds(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray line = stat.readAll();
    // The command name in parentheses may itself hold spaces or brackets, so the split starts
    // after the last ')'. Index 0 is then the state, the third field of the line, which puts user
    // time (field 14) at index 11 and system time (field 15) at 12, both in clock ticks.
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 13)
        return std::nullopt;
    return (fields[11].toDouble() + fields[12].toDouble()) / double(sysconf(_SC_CLK_TCK));
}

struct Figures {
    double speed = 1;
    int lessonFrames = 0, takeFrames = 0;
    double expectedFrames = 0;
    double ourCpu = 0;
    std::vector<double> offFrames;  // the take's distance from due, in frames, at each lesson frame
};

struct Film {
    // Seen counts distinct frame numbers, span the numbers from lowest to highest seen, both ends
    // included.
    int lessonSeen = 0, lessonSpan = 0, takeSeen = 0, takeSpan = 0;
    // Pictures counts all that were filmed, read those whose two frame numbers could both be made
    // out; offByMore is counted among the read ones only.
    int pictures = 0, read = 0, offByMore = 0;
};

// Films the window's video area while the event loop runs on.
std::optional<Film> filmArea(const QWidget& area)
{
    const QPoint at = area.mapToGlobal(QPoint(0, 0));
    // Keeps the area's proportions at the film's width: 565 x 704 / 705 gives 564 rows. ffmpeg's
    // scale and the picture size computed below must use the same value, or the raw stream is cut
    // in the wrong places.
    const int height = area.height() * filmWidth / area.width();
    QProcess ffmpeg;
    ffmpeg.start(QStringLiteral("ffmpeg"),
                 {"-hide_banner", "-loglevel", "error", "-nostdin", "-f", "x11grab", "-framerate",
                  QString::number(filmRate), "-video_size", QStringLiteral("%1x%2").arg(area.width()).arg(area.height()),
                  "-i", QStringLiteral("%1+%2,%3").arg(qEnvironmentVariable("DISPLAY")).arg(at.x()).arg(at.y()), "-t",
                  QString::number(filmSeconds), "-vf", QStringLiteral("scale=%1:%2").arg(filmWidth).arg(height), "-f",
                  "rawvideo", "-pix_fmt", "rgb24", "-"});
    if (!ffmpeg.waitForStarted(5000))
        return std::nullopt;
    QByteArray bytes;
    QObject::connect(&ffmpeg, &QProcess::readyReadStandardOutput, [&] { bytes += ffmpeg.readAllStandardOutput(); });
    // The loop both keeps the videos playing and empties ffmpeg's pipe. The extra 1.5 s leaves
    // time for ffmpeg to start and to finish.
    runEvents(int(filmSeconds * 1000) + 1500);
    ffmpeg.waitForFinished(20000);
    bytes += ffmpeg.readAllStandardOutput();
    const std::size_t pictureBytes = std::size_t(filmWidth) * std::size_t(height) * 3;
    Film film;
    std::vector<int> lessons, takes;
    // The raw stream has no separators, so pictures are found by size alone; an incomplete one at
    // the end is dropped.
    for (std::size_t offset = 0; offset + pictureBytes <= std::size_t(bytes.size()); offset += pictureBytes) {
        // The image only wraps the bytes, which must stay unchanged while it is in use. The row
        // length is given because QImage otherwise expects rows padded to a multiple of 4 bytes.
        const QImage picture(reinterpret_cast<const uchar*>(bytes.constData() + offset), filmWidth, height,
                             filmWidth * 3, QImage::Format_RGB888);
        ++film.pictures;
        const int half = filmWidth / 2;
        const auto lesson = test::frameNumberIn(picture.copy(0, 0, half, height), QSize(1920, 1080));
        const auto take = test::frameNumberIn(picture.copy(half, 0, filmWidth - half, height), QSize(1920, 1080));
        // A picture counts only when both numbers are readable, so lessons and takes stay paired
        // and come from the same moments.
        if (!lesson || !take)
            continue;
        ++film.read;
        lessons.push_back(*lesson);
        takes.push_back(*take);
        // With the lesson at frame 100 the take should be at 110; 109 and 111 still pass, 108 and
        // 112 are counted.
        if (std::abs(*take - *lesson - offsetFrames) > 1)
            ++film.offByMore;
    }
    // Works on a copy, since sorting would break the order of filming. Numbers 5, 5, 6, 8 give a
    // span of 4 and 3 distinct, so one frame was missed. With no numbers both results stay 0.
    const auto seen = [](std::vector<int> numbers, int& distinct, int& span) {
        if (numbers.empty())
            return;
        std::sort(numbers.begin(), numbers.end());
        span = numbers.back() - numbers.front() + 1;
        distinct = int(std::unique(numbers.begin(), numbers.end()) - numbers.begin());
    };
    seen(lessons, film.lessonSeen, film.lessonSpan);
    seen(takes, film.takeSeen, film.takeSpan);
    return film;
}

// Plays both videos in one window and measures them or, when film is given, films them instead;
// the frame counts and CPU time then stay 0. The film is left empty if either file cannot be
// opened.
Figures playSideBySide(const QString& lesson, const QString& take, double speed, std::optional<Film>* film = nullptr)
{
    Figures figures;
    figures.speed = speed;
    QWidget window;
    window.resize(areaWidth, areaHeight);
    MpvVideo video(nullptr, {QStringLiteral("null")});
    video.container()->setParent(&window);
    video.setAutoSize(false);
    // Sizes are in twips, 15 to a pixel at 96 dpi: 705 pixels are 10575 twips.
    video.setContainerWidthTwips(areaWidth * 15);
    video.setContainerHeightTwips(areaHeight * 15);
    video.setContainerVisible(true);
    window.show();
    runEvents(100);
    if (!video.setFile(lesson))
        return figures;
    MpvTakeVideo* engine = nullptr;
    // The stage receives the engine through the returned pointer; the raw pointer kept here only
    // serves to read its clock and count its frames, and must not be deleted.
    TakeStage stage(video.overlay(), [&engine] {
        auto made = std::make_unique<MpvTakeVideo>();
        engine = made.get();
        return made;
    });
    if (!stage.setTake(take, offsetMs))
        return figures;
    stage.setView(TakeView::sideBySide);
    stage.setLessonShown(true);
    // The lesson gets the left half of the area, which is where filmArea looks for its number; the
    // take is read from the right half.
    video.setPictureArea(QRectF(0, 0, 0.5, 1));
    bool measuring = false;
    const auto follow = [&] {
        // The position counts half frames, hence the 2: at 25 fps a position of 500 is 10 s.
        const double seconds = video.position() / (2 * video.framesPerSecond());
        stage.follow(seconds, video.playerState() == VideoComponent::Playing, video.practiceSpeed());
        // Positive when the take shows an earlier frame than the one due: due 4.40 s and shown
        // 4.36 s give 1 frame. Warm-up is left out, as are moments when the engine has no time to
        // report.
        if (measuring && engine->timeShown())
            figures.offFrames.push_back((stage.dueSeconds() - *engine->timeShown()) * 25);
    };
    QObject::connect(&video, &VideoComponent::positionChanged, follow);
    // Play and pause must reach the take as well, even when the position does not change with
    // them.
    QObject::connect(&video, &VideoComponent::playStateChanged, follow);
    int takeDrawn = 0;
    QObject::connect(engine, &TakeVideo::frameChanged, [&] { ++takeDrawn; });
    video.setPracticeSpeed(speed);
    video.play();
    runEvents(warmUpMs);
    // Filming starts after the warm-up too, so start-up stutter does not count as missed frames.
    if (film) {
        *film = filmArea(*video.container());
        video.pause();
        return figures;
    }
    measuring = true;
    // The counters have been running since play began, so the figures are differences between
    // readings before and after the measured stretch.
    const double before = cpuSeconds();
    const int lessonBefore = video.framesRendered();
    const int takeBefore = takeDrawn;
    runEvents(int(playSeconds * 1000));
    figures.ourCpu = cpuSeconds() - before;
    figures.lessonFrames = video.framesRendered() - lessonBefore;
    figures.takeFrames = takeDrawn - takeBefore;
    // 250 frames at full speed, 125 at half speed.
    figures.expectedFrames = playSeconds * 25 * speed;
    video.pause();
    return figures;
}

// Gives the CPU seconds both players use over a stretch as long as our own, after the same
// warm-up, or nothing when mpv is not on the path or does not start.
std::optional<double> twoCommandLinePlayers(const QString& lesson, const QString& take, double speed)
{
    const QString mpv = QStandardPaths::findExecutable(QStringLiteral("mpv"));
    if (mpv.isEmpty())
        return std::nullopt;
    std::vector<std::unique_ptr<QProcess>> players;
    int x = 0;
    for (const QString& file : {lesson, take}) {
        auto process = std::make_unique<QProcess>();
        process->start(mpv, {"--no-config", "--ao=null", "--vo=x11", "--no-osc", "--osd-level=0",
                             "--load-scripts=no", "--ytdl=no", "--no-input-default-bindings", "--really-quiet",
                             QStringLiteral("--speed=%1").arg(speed),
                             QStringLiteral("--geometry=%1x%2+%3+0").arg(areaWidth / 2).arg(areaHeight).arg(x), file});
        x += areaWidth / 2;
        if (!process->waitForStarted(5000))
            return std::nullopt;
        players.push_back(std::move(process));
    }
    runEvents(warmUpMs);
    double before = 0, after = 0;
    for (const auto& process : players)
        before += processCpuSeconds(process->processId()).value_or(0);
    runEvents(int(playSeconds * 1000));
    for (const auto& process : players)
        after += processCpuSeconds(process->processId()).value_or(0);
    // At half speed the files would run for 32 s, so the players are ended here and waited for, to
    // keep them from loading the machine during the next run.
    for (const auto& process : players) {
        process->kill();
        process->waitForFinished(5000);
    }
    return after - before;
}

// Takes the value at rank share x count in the sorted copy: of 250 values, share 0.95 picks index
// 237. Share 1.0 would give index 250, one past the end, and is held to 249, the largest value.
double percentile(std::vector<double> values, double share)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, std::size_t(share * double(values.size())))];
}

}  // namespace

int main(int argc, char** argv)
{
    std::unique_ptr<QProcess> xvfb;
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        xvfb = std::make_unique<QProcess>();
        // With -displayfd 1 Xvfb picks a free display number itself and writes it to its standard
        // output once it accepts connections.
        xvfb->start(QStringLiteral("Xvfb"), {"-displayfd", "1", "-screen", "0", "1280x1024x24", "-nolisten", "tcp"});
        if (!xvfb->waitForStarted(5000))
            return 1;
        // The number may arrive in pieces, so this waits for a whole line; it gives up when 10 s
        // pass without output or the server ends.
        while (!xvfb->canReadLine() && xvfb->waitForReadyRead(10000)) {
        }
        qputenv("DISPLAY", ":" + xvfb->readAllStandardOutput().trimmed());
    }
    // Has to be set, like DISPLAY, before QApplication is made, which reads both. The xcb platform
    // also keeps the window on X11 in a Wayland session, where x11grab could not film it
    // otherwise.
    qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    // libmpv needs the C numeric locale. QApplication applies the user's locale when it is made,
    // so this must come after it.
    std::setlocale(LC_NUMERIC, "C");

    QTemporaryDir dir;
    demo::VideoRecipe recipe;
    recipe.width = 1920;
    recipe.height = 1080;
    recipe.seconds = fileSeconds;
    recipe.keyFrameInterval = 250;
    const QString lesson = dir.filePath(QStringLiteral("lesson.mp4"));
    const QString take = dir.filePath(QStringLiteral("take.mp4"));
    recipe.code = "L-1";
    if (!demo::writeVideo(lesson.toStdString(), recipe))
        return 1;
    recipe.code = "T-1";
    if (!demo::writeVideo(take.toStdString(), recipe))
        return 1;

    std::printf("side by side, both 1920x1080 H.264 25 fps, %dx%d area, %.0f s measured\n", areaWidth, areaHeight,
                playSeconds);
    for (const double speed : {1.0, 0.5}) {
        const Figures ours = playSideBySide(lesson, take, speed);
        const auto theirs = twoCommandLinePlayers(lesson, take, speed);
        // Drawing a frame more than expected, say 251 of 250, counts as none missed rather than a
        // negative share; 245 of 250 is 2 %.
        const double lessonMissed = 100 * std::max(0.0, 1 - ours.lessonFrames / ours.expectedFrames);
        const double takeMissed = 100 * std::max(0.0, 1 - ours.takeFrames / ours.expectedFrames);
        std::vector<double> off;
        // Turns the signed distances into sizes of error: 0.7 becomes 0, 2.5 becomes 1.5 and -0.5
        // becomes 0.5.
        for (const double d : ours.offFrames)
            off.push_back(d < 0 ? -d : std::max(0.0, d - 1));  // in step the frame shown is the one due: 0 to 1 frame before
        std::printf("%.1fx: lesson frames %d, take frames %d of %.0f (missed %.1f %% / %.1f %%); "
                    "take off due p50 %.2f, p95 %.2f, max %.2f frames; our CPU %.2f s",
                    ours.speed, ours.lessonFrames, ours.takeFrames, ours.expectedFrames, lessonMissed, takeMissed,
                    percentile(off, 0.5), percentile(off, 0.95), percentile(off, 1.0), ours.ourCpu);
        if (theirs)
            std::printf(", two mpv processes %.2f s, ratio %.2f\n", *theirs, ours.ourCpu / *theirs);
        else
            std::printf(", no mpv command-line player to compare\n");
        // Filming gets a run of its own, so the load of ffmpeg and of reading its pictures stays
        // out of the CPU and frame figures above.
        std::optional<Film> film;
        playSideBySide(lesson, take, speed, &film);
        if (!film) {
            std::printf("%.1fx filmed: ffmpeg could not film the screen\n", speed);
            continue;
        }
        // Seeing 147 frames over a span of 150 is 2 % missed. A span of 0 means nothing was read
        // and counts as all missed.
        const auto missed = [](int seen, int span) { return span > 0 ? 100.0 * (span - seen) / span : 100.0; };
        std::printf("%.1fx filmed %.0f s at %d/s: %d pictures, %d read; lesson %d of %d frames seen (missed %.1f %%), "
                    "take %d of %d (missed %.1f %%); pictures with the take more than a frame off: %d\n",
                    speed, filmSeconds, filmRate, film->pictures, film->read, film->lessonSeen, film->lessonSpan,
                    missed(film->lessonSeen, film->lessonSpan), film->takeSeen, film->takeSpan,
                    missed(film->takeSeen, film->takeSpan), film->offByMore);
    }
    if (xvfb) {
        xvfb->kill();
        xvfb->waitForFinished(5000);
    }
    return 0;
}
