/*
 * Stands in for the video engine in tests by logging calls as text and keeping player state,
 * position and loop in plain members. Calls on the component go through changeState and
 * queuePositionReport, which signal only after runByItself, and then from the event loop. The
 * test's own steering calls, such as raiseStateChange and playToEnd, emit at once instead. Once
 * started, a timer drives tick, which moves the position a frame at a time until it wraps in a
 * loop or ends.
 */
#include "support/scripted_video.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include <QMetaObject>
#include <QTimer>

namespace kelvo {

namespace {

std::string flag(bool on) { return on ? "true" : "false"; }

// Whole numbers without a decimal point ("52", "-1"), others as printed by %g.
std::string number(double value)
{
    // Twelve significant digits hide binary rounding, so 0.1 + 0.2 is logged as "0.3" and a test
    // can compare the text exactly. Whole numbers of more than twelve digits would switch to
    // exponent form.
    return QString::number(value, 'g', 12).toStdString();
}

}  // namespace

ScriptedVideo::ScriptedVideo(QObject* parent) : VideoComponent(parent), container_(new QWidget)
{
    container_->setObjectName(QStringLiteral("MediaPlayer1"));
    overlay_ = std::make_unique<PictureOverlay>(container_.data());
    // 0 until the window sets it, so a test sees that it did.
    kept_.positionUnit = 0;
}

ScriptedVideo::~ScriptedVideo()
{
    // The overlay was built on the container, so it goes first; left to member destruction, it
    // would outlive the widget deleted below.
    overlay_.reset();
    // The window may have taken the container as its child and deleted it already.
    delete container_.data();
}

QWidget* ScriptedVideo::overlay()
{
    return overlay_->widget();
}

int ScriptedVideo::indexOf(const std::string& call, int from) const
{
    for (int i = std::max(from, 0); i < int(calls_.size()); ++i)
        if (calls_[i] == call)
            return i;
    return -1;
}

bool ScriptedVideo::setFile(const QString& path)
{
    log("setFile(" + path.toStdString() + ")");
    // Everything up to the path checks happens for any load, so a refused file also leaves the
    // player stopped at 0 without a loop.
    changeState(Stopped);
    position_ = 0;
    positionReported_ = 0;  // a load starts at 0 without a report
    loop_.reset();
    if (path.isEmpty()) {
        file_.clear();
        return true;
    }
    if (loadFailsAlways_ || unloadable_.count(path)) {
        file_.clear();
        return false;
    }
    file_ = path;
    return true;
}

void ScriptedVideo::play()
{
    log("play()");
    if (file_.isEmpty())
        return;
    // A length of 0 means unknown, so the position then never counts as being at the end.
    if (length_ > 0 && position_ >= length_) {
        if (!rewindAtEnd_)
            return;  // stays at the end, as the real player does
        position_ = 0;
    }
    changeState(Playing);
}

void ScriptedVideo::pause()
{
    log("pause()");
    if (!file_.isEmpty())
        changeState(Paused);
}

void ScriptedVideo::stop()
{
    log("stop()");
    changeState(Stopped);
    position_ = 0;
    queuePositionReport();
}

void ScriptedVideo::close()
{
    log("close()");
}

void ScriptedVideo::setPosition(double units)
{
    log("setPosition(" + number(units) + ")");
    // The call is already logged, so a test can see a seek that had no effect because nothing was
    // loaded.
    if (file_.isEmpty())
        return;
    // Like the real player: never below 0, never past the length once it is known.
    position_ = std::max(units, 0.0);
    if (length_ > 0)
        position_ = std::min(position_, length_);
    // The loop has the last word, after the clamp: with a length of 100, a request for 130 becomes
    // 100 and only then goes through keep.
    if (loop_)
        position_ = loop_->keep(position_);
    queuePositionReport();
}

void ScriptedVideo::setPositionValue(double units)
{
    // Taken as given: no log entry, no clamp to the length and no fitting into the loop.
    position_ = units;
    reportPosition();
}

void ScriptedVideo::reportPosition()
{
    if (position_ == positionReported_)
        return;
    positionReported_ = position_;
    emit positionChanged(position_);
}

void ScriptedVideo::queuePositionReport()
{
    // Moves made before the event loop runs share one report: setPosition(10) then setPosition(52)
    // raises a single signal, for 52. The flag is left alone while the video does not run by
    // itself, so no report is held over.
    if (!runsByItself_ || std::exchange(positionReportQueued_, true))
        return;
    QMetaObject::invokeMethod(this, [this] {
        // Cleared before the signal, so a slot that seeks again can queue a further report.
        positionReportQueued_ = false;
        reportPosition();
    }, Qt::QueuedConnection);
}

void ScriptedVideo::setPositionUnit(int unit)
{
    log("setPositionUnit(" + std::to_string(unit) + ")");
    kept_.positionUnit = unit;
}

void ScriptedVideo::setMute(bool on)
{
    log("setMute(" + flag(on) + ")");
    mute_ = on;
}

void ScriptedVideo::setPictureMode(int mode)
{
    log("setPictureMode(" + std::to_string(mode) + ")");
    pictureMode_ = mode == FullScreenMode ? FullScreenMode : FittedMode;
}

void ScriptedVideo::setRewindAtEnd(bool on)
{
    log("setRewindAtEnd(" + flag(on) + ")");
    rewindAtEnd_ = on;
}

void ScriptedVideo::setFeature(int id, bool on)
{
    log("setFeature(" + std::to_string(id) + "," + flag(on) + ")");
    kept_.setFeature(id, on);
}

void ScriptedVideo::setAppearance(int id, int value)
{
    log("setAppearance(" + std::to_string(id) + "," + std::to_string(value) + ")");
    kept_.setAppearance(id, value);
}

void ScriptedVideo::reset(double value)
{
    log("reset(" + number(value) + ")");
    kept_.reset = value;
}

void ScriptedVideo::setContainerVisible(bool visible)
{
    log("setContainerVisible(" + flag(visible) + ")");
    if (container_)
        container_->setVisible(visible);
}

bool ScriptedVideo::containerVisible() const
{
    // isHidden reads the widget's own hidden state, whereas isVisible would also be false while a
    // parent window is not shown.
    return container_ && !container_->isHidden();
}

void ScriptedVideo::setContainerEnabled(bool enabled)
{
    log("setContainerEnabled(" + flag(enabled) + ")");
    if (container_)
        container_->setEnabled(enabled);
}

bool ScriptedVideo::containerEnabled() const
{
    // This attribute marks a widget disabled by its own setEnabled(false), so a disabled parent
    // does not change the answer.
    return container_ && !container_->testAttribute(Qt::WA_ForceDisabled);
}

void ScriptedVideo::setAutoSize(bool on)
{
    log("setAutoSize(" + flag(on) + ")");
    kept_.autoSize = on;
}

void ScriptedVideo::setContainerWidthTwips(int twips)
{
    log("setContainerWidthTwips(" + std::to_string(twips) + ")");
    kept_.setWidthTwips(twips, container_);
}

void ScriptedVideo::setContainerHeightTwips(int twips)
{
    log("setContainerHeightTwips(" + std::to_string(twips) + ")");
    kept_.setHeightTwips(twips, container_);
}

void ScriptedVideo::setMirrored(bool on)
{
    log("setMirrored(" + flag(on) + ")");
    mirrored_ = on;
}

void ScriptedVideo::setPictureArea(const QRectF& part)
{
    log("setPictureArea(" + number(part.x()) + "," + number(part.y()) + "," + number(part.width()) + "," +
        number(part.height()) + ")");
    pictureArea_ = part;
}

void ScriptedVideo::setPracticeSpeed(double speed)
{
    log("setPracticeSpeed(" + number(speed) + ")");
    // The log keeps the speed as asked; practiceSpeed() returns the clamped one.
    practiceSpeed_ = std::clamp(speed, minPracticeSpeed, maxPracticeSpeed);
    setClockInterval();
}

void ScriptedVideo::setLoop(double aUnits, double bUnits)
{
    log("setLoop(" + number(aUnits) + "," + number(bUnits) + ")");
    if (file_.isEmpty())
        return;
    // When make yields no section, the earlier loop is gone as well.
    loop_ = SectionLoop::make(aUnits, bUnits, length_);
    if (loop_) {
        position_ = loop_->keep(position_);
        queuePositionReport();
    }
}

void ScriptedVideo::clearLoop()
{
    log("clearLoop()");
    loop_.reset();
}

// A frame is two units, so a length of 200 has frames 0 to 99. The unknown-length result stays one
// below the maximum so that stepFrame can add 1 without overflow.
long ScriptedVideo::lastFrame() const
{
    // While the length is unknown (0) any frame may follow.
    return length_ > 0 ? std::max(long(length_ / 2) - 1, 0L) : std::numeric_limits<long>::max() - 1;
}

void ScriptedVideo::stepFrame(int direction)
{
    log("stepFrame(" + std::to_string(direction) + ")");
    if (file_.isEmpty())
        return;
    changeState(Paused);
    // At the very end, position 200 of 200, the division gives frame 100; the min brings it back
    // to 99, so a step back lands on frame 98, position 196.
    const long shown = std::min(long(std::floor(position_ / 2)), lastFrame());
    const long target = std::clamp(shown + (direction < 0 ? -1 : 1), 0L, lastFrame());
    position_ = double(target) * 2;
    if (loop_)
        position_ = loop_->keep(position_);
    queuePositionReport();
}

void ScriptedVideo::raiseStateChange(int newState)
{
    // The state is stored before the signal, so a slot that reads playerState() sees the new
    // value. The signal goes out even when old and new are equal.
    const int oldState = state_;
    state_ = newState;
    emit playStateChanged(oldState, newState);
}

void ScriptedVideo::raiseEndOfPlayback(int result)
{
    emit endOfPlayback(result);
}

void ScriptedVideo::playToEnd()
{
    // Unlike stop(), this leaves the position at the length. The state already reads stopped when
    // the end event is heard, though its change event follows.
    position_ = length_;
    reportPosition();
    const int oldState = state_;
    state_ = Stopped;
    emit endOfPlayback(endResultMediaEnded);
    emit playStateChanged(oldState, Stopped);
}

void ScriptedVideo::runByItself(int msPerFrame)
{
    runsByItself_ = true;
    msPerFrame_ = msPerFrame;
    if (!clock_) {
        clock_ = new QTimer(this);
        connect(clock_, &QTimer::timeout, this, &ScriptedVideo::tick);
    }
    setClockInterval();
    clock_->start();
}

void ScriptedVideo::setClockInterval()
{
    // At 40 ms per frame, half speed gives 80 ms. The floor of 1 matters because a QTimer with
    // interval 0 fires on every pass of the event loop.
    if (clock_)
        clock_->setInterval(std::max(1, int(std::lround(msPerFrame_ / practiceSpeed_))));
}

void ScriptedVideo::changeState(int state)
{
    const int oldState = state_;
    state_ = state;
    // Setting the same state again, such as a second pause(), queues nothing.
    if (runsByItself_ && oldState != state)
        events_.queueStateChange(oldState, state);
}

void ScriptedVideo::tick()
{
    if (state_ != Playing || file_.isEmpty())
        return;
    // Rounds down to a frame start before adding one, so both 52 and 53 move to 54.
    position_ = std::floor(position_ / 2) * 2 + 2;  // the next frame
    // Tested before the end of the video, so a section reaching up to the length wraps instead of
    // stopping.
    if (loop_ && (!loop_->holds(position_) || (length_ > 0 && position_ >= length_))) {
        position_ = loop_->a;  // round the section again, with no end
        reportPosition();
        return;
    }
    if (length_ > 0 && position_ >= length_) {
        // The end of the video: the last frame stays and the position reads
        // the length; the end is heard before the state change it brings.
        position_ = length_;
        reportPosition();
        events_.queueEnd(endResultMediaEnded);
        changeState(Stopped);
        return;
    }
    reportPosition();
}

}  // namespace kelvo
