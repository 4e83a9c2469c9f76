/*
 * Makes the clips the media tests play and watches an MpvVideo while it plays them. Each clip
 * function passes madeOnce the shared fixtures directory, a file name and, for clips built here, a
 * function that writes the file. On the watching side, settledFrame polls through waitUntil and
 * reads the frame number from a grab of the widget. These waits run the Qt event loop themselves,
 * so slots and timers of the test can fire inside them.
 */
#include "media_fixture.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QThread>
#include <QWidget>
#include <unistd.h>

#include "demo_library.h"
#include "support/broken_library.h"
#include "media/mpv_video.h"
#include "media/video_component.h"

namespace kelvo::test {

namespace fs = std::filesystem;

namespace {

std::string fixtures() { return (fs::path(KELVO_BUILD_DIR) / "media-fixtures").string(); }

}  // namespace

std::string lessonVideo(double seconds)
{
    // The length goes into the name in hundredths of a second: 4.0 gives lesson-400cs.mpg. Lengths
    // that round to the same hundredth share a name.
    return madeOnce(fixtures(), "lesson-" + std::to_string(std::lround(seconds * 100)) + "cs.mpg",
                    [&](const std::string& path) { return kelvo::demo::writeLessonVideo(path, "T-1", seconds); });
}

std::string recipeVideo(const std::string& name, const demo::VideoRecipe& recipe)
{
    // madeOnce sees the name but not the recipe, so different recipes need different names.
    return madeOnce(fixtures(), name, [&](const std::string& path) { return demo::writeVideo(path, recipe); });
}

std::string ffmpegVideo(const std::string& name, const QStringList& arguments)
{
    return madeOnce(fixtures(), name, [&](const std::string& path) -> FileResult {
        QProcess ffmpeg;
        ffmpeg.start(QStringLiteral("ffmpeg"), QStringList{"-y", "-hide_banner", "-loglevel", "error", "-nostdin"}
                                                   << arguments << QString::fromStdString(path));
        // False from waitForFinished covers both a run over 60 s and an ffmpeg that never started;
        // in the latter case the message has no error text.
        if (!ffmpeg.waitForFinished(60000) || ffmpeg.exitCode() != 0)
            return FileResult::failure("ffmpeg failed: " + ffmpeg.readAllStandardError().toStdString());
        return {};
    });
}

std::string todaysVideo(TestVideo which) { return testVideo(which, fixtures()); }

std::optional<int> frameShownBy(QWidget* widget, QSize upright)
{
    return widget ? frameNumberIn(widget->grab().toImage(), upright) : std::nullopt;
}

std::optional<int> frameShownBy(QWidget* widget)
{
    return widget ? frameNumberIn(widget->grab().toImage()) : std::nullopt;
}

// The connections last as long as the video, and their lambdas hold this log's address, so the log
// must stay in place while the video can still emit.
EventLog::EventLog(VideoComponent& video)
{
    QObject::connect(&video, &VideoComponent::endOfPlayback, [this](int) { events.push_back("end"); });
    QObject::connect(&video, &VideoComponent::playStateChanged, [this](int from, int to) {
        events.push_back(std::to_string(from) + "->" + std::to_string(to));
    });
}

int EventLog::count(const std::string& event) const
{
    return int(std::count(events.begin(), events.end(), event));
}

bool waitUntil(const std::function<bool()>& done, int timeoutMs)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    // The condition is tried before the deadline, so it is checked at least once, even with a
    // timeout of 0.
    while (!done()) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(1);
    }
    return true;
}

void showFrameSized(MpvVideo& video)
{
    showSized(video, QSize(kelvo::demo::FrameCells::width, kelvo::demo::FrameCells::height));
}

void showSized(MpvVideo& video, QSize pixels)
{
    video.setAutoSize(false);
    // 15 twips to the pixel, 1440 to the inch at 96 dpi: 480 pixels become 7200.
    video.setContainerWidthTwips(pixels.width() * 15);
    video.setContainerHeightTwips(pixels.height() * 15);
    video.setContainerVisible(true);
}

bool positionNeverGoesBack(const MpvVideo& video, const std::function<bool()>& done, int timeoutMs)
{
    double last = video.position();
    bool forward = true;
    // The result is dropped because a timeout is no failure here: with a condition that stays
    // false, the timeout sets how long to watch. Equal positions pass.
    waitUntil(
        [&] {
            const double now = video.position();
            forward = forward && now >= last;
            last = now;
            return done();
        },
        timeoutMs);
    return forward;
}

std::optional<int> settledFrame(MpvVideo& video, int expected, int timeoutMs)
{
    return settledFrame(video, expected, QSize(kelvo::demo::FrameCells::width, kelvo::demo::FrameCells::height), timeoutMs);
}

std::optional<int> settledFrame(MpvVideo& video, int expected, QSize upright, int timeoutMs)
{
    std::optional<int> shown;
    waitUntil(
        [&] {
            if (!video.seekSettled())
                return false;
            shown = frameShownBy(video.container(), upright);
            return shown == expected;
        },
        timeoutMs);
    // After a timeout this is the last reading, so a caller can report the wrong frame; it is
    // empty if the seek never settled.
    return shown;
}

}  // namespace kelvo::test
