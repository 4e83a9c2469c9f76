#pragma once
// Shared pieces of the media tests: generated lesson videos (kept in the build
// tree, made once), reading a frame's number back from a widget's pixels, and
// waiting on the event loop with a deadline.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <QImage>
#include <QStringList>

#include "lesson_video.h"

#include "support/frame_number.h"
#include "support/test_videos.h"

namespace kelvo {
class MpvVideo;
class VideoComponent;
}
class QWidget;

namespace kelvo::test {

// A lesson video of `seconds` at 25 fps whose frames carry their number;
// made on first use and kept in the build tree for later test processes.
std::string lessonVideo(double seconds);

std::optional<int> frameShownBy(QWidget* widget);

// A video in one of today's forms, made on first use and kept in the build tree.
std::string todaysVideo(TestVideo which);
// A video made by the demo's recipe, named `name`, kept in the build tree.
std::string recipeVideo(const std::string& name, const demo::VideoRecipe& recipe);
// A file named `name` made by ffmpeg with `arguments` (the output path goes
// last), kept in the build tree.
std::string ffmpegVideo(const std::string& name, const QStringList& arguments);
// The frame a picture of `upright` shape shows in the widget.
std::optional<int> frameShownBy(QWidget* widget, QSize upright);

// Everything a video component raised, in order: "end" or "old->new".
struct EventLog {
    explicit EventLog(VideoComponent& video);
    int count(const std::string& event) const;
    std::vector<std::string> events;
};

// Runs the event loop until `done` holds or `timeoutMs` passes; true when it held.
bool waitUntil(const std::function<bool()>& done, int timeoutMs = 2000);

// The container sized to exactly one frame (352 x 288 pixels) and shown.
void showFrameSized(MpvVideo& video);
// The container sized to `pixels` and shown.
void showSized(MpvVideo& video, QSize pixels);

// Runs the event loop until `done` holds or `timeoutMs` passes, watching the
// position meanwhile; false when it ever went back.
bool positionNeverGoesBack(const MpvVideo& video, const std::function<bool()>& done, int timeoutMs);

// Waits until the last exact seek is carried out and the picture shows the
// frame; returns the frame shown then.
std::optional<int> settledFrame(MpvVideo& video, int expected, int timeoutMs = 2000);
// The same for a picture of `upright` shape.
std::optional<int> settledFrame(MpvVideo& video, int expected, QSize upright, int timeoutMs);

}  // namespace kelvo::test
