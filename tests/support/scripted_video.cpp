#include "support/scripted_video.h"

#include <algorithm>

#include "builds/layout_row.h"

namespace kelvo {

namespace {

std::string flag(bool on) { return on ? "true" : "false"; }

// Whole numbers without a decimal point ("52", "-1"), others as printed by %g.
std::string number(double value)
{
    return QString::number(value, 'g', 12).toStdString();
}

}  // namespace

ScriptedVideo::ScriptedVideo(QObject* parent) : VideoComponent(parent), container_(new QWidget)
{
    container_->setObjectName(QStringLiteral("MediaPlayer1"));
}

ScriptedVideo::~ScriptedVideo()
{
    // The window may have taken the container as its child and deleted it already.
    delete container_.data();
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
    state_ = Stopped;
    position_ = 0;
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
    if (length_ > 0 && position_ >= length_) {
        if (!rewindAtEnd_)
            return;  // stays at the end, as the real player does
        position_ = 0;
    }
    state_ = Playing;
}

void ScriptedVideo::pause()
{
    log("pause()");
    if (!file_.isEmpty())
        state_ = Paused;
}

void ScriptedVideo::stop()
{
    log("stop()");
    state_ = Stopped;
    position_ = 0;
}

void ScriptedVideo::close()
{
    log("close()");
}

void ScriptedVideo::setPosition(double units)
{
    log("setPosition(" + number(units) + ")");
    if (file_.isEmpty())
        return;
    // Like the real player: never below 0, never past the length once it is known.
    position_ = std::max(units, 0.0);
    if (length_ > 0)
        position_ = std::min(position_, length_);
}

void ScriptedVideo::setPositionUnit(int unit)
{
    log("setPositionUnit(" + std::to_string(unit) + ")");
    positionUnit_ = unit;
}

void ScriptedVideo::setMute(bool on)
{
    log("setMute(" + flag(on) + ")");
    mute_ = on;
}

void ScriptedVideo::setPictureMode(int mode)
{
    log("setPictureMode(" + std::to_string(mode) + ")");
    pictureMode_ = mode;
}

void ScriptedVideo::setRewindAtEnd(bool on)
{
    log("setRewindAtEnd(" + flag(on) + ")");
    rewindAtEnd_ = on;
}

void ScriptedVideo::setFeature(int id, bool on)
{
    log("setFeature(" + std::to_string(id) + "," + flag(on) + ")");
    if (on)
        features_.insert(id);
    else
        features_.erase(id);
}

void ScriptedVideo::setAppearance(int id, int value)
{
    log("setAppearance(" + std::to_string(id) + "," + std::to_string(value) + ")");
    for (auto& [key, stored] : appearance_)
        if (key == id) {
            stored = value;
            return;
        }
    appearance_.emplace_back(id, value);
}

int ScriptedVideo::appearance(int id) const
{
    for (const auto& [key, stored] : appearance_)
        if (key == id)
            return stored;
    return 0;
}

void ScriptedVideo::reset(double value)
{
    log("reset(" + number(value) + ")");
    reset_ = value;
}

void ScriptedVideo::setContainerVisible(bool visible)
{
    log("setContainerVisible(" + flag(visible) + ")");
    if (container_)
        container_->setVisible(visible);
}

bool ScriptedVideo::containerVisible() const
{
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
    return container_ && !container_->testAttribute(Qt::WA_ForceDisabled);
}

void ScriptedVideo::setAutoSize(bool on)
{
    log("setAutoSize(" + flag(on) + ")");
    autoSize_ = on;
}

void ScriptedVideo::setContainerWidthTwips(int twips)
{
    log("setContainerWidthTwips(" + std::to_string(twips) + ")");
    widthTwips_ = twips;
    if (container_)
        container_->resize(twipsToPixels(twips), container_->height());
}

void ScriptedVideo::setContainerHeightTwips(int twips)
{
    log("setContainerHeightTwips(" + std::to_string(twips) + ")");
    heightTwips_ = twips;
    if (container_)
        container_->resize(container_->width(), twipsToPixels(twips));
}

void ScriptedVideo::raiseStateChange(int newState)
{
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
    position_ = length_;
    const int oldState = state_;
    state_ = Stopped;
    emit endOfPlayback(endResultMediaEnded);
    emit playStateChanged(oldState, Stopped);
}

}  // namespace kelvo
