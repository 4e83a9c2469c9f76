#pragma once
// A video component that plays nothing: it records every call in order, acts
// on its own state the way MpvVideo does (play makes it playing, pause paused,
// stop and unload stopped and back at 0; play at the end starts again only
// with rewind at end; positions stay between 0 and the length, which reads 0
// while nothing is loaded) and raises its events only when the test asks,
// unless it is told to run by itself. Widget tests steer the lesson window's
// rules with it; the media layer's contract suite holds it to the engine.
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <QPointer>
#include <QWidget>

#include "media/kept_values.h"
#include "media/picture_overlay.h"
#include "media/section_loop.h"
#include "media/video_component.h"
#include "media/video_event_queue.h"

class QTimer;

namespace kelvo {

class ScriptedVideo final : public VideoComponent {
    Q_OBJECT

public:
    explicit ScriptedVideo(QObject* parent = nullptr);
    ~ScriptedVideo() override;

    // ---- the component ----
    bool setFile(const QString& path) override;
    QString file() const override { return file_; }
    void play() override;
    void pause() override;
    void stop() override;
    void close() override;
    double position() const override { return position_; }
    void setPosition(double units) override;
    double length() const override { return file_.isEmpty() ? 0 : length_; }
    int playerState() const override { return state_; }
    void setPositionUnit(int unit) override;
    int positionUnit() const override { return kept_.positionUnit; }
    void setMute(bool on) override;
    bool mute() const override { return mute_; }
    void setPictureMode(int mode) override;
    int pictureMode() const override { return pictureMode_; }
    void setRewindAtEnd(bool on) override;
    bool rewindAtEnd() const override { return rewindAtEnd_; }
    void setFeature(int id, bool on) override;
    bool feature(int id) const override { return kept_.feature(id); }
    void setAppearance(int id, int value) override;
    int appearance(int id) const override { return kept_.appearance(id); }
    void reset(double value) override;
    double resetValue() const { return kept_.reset; }
    QWidget* container() override { return container_; }
    // Over the container's box, as the engine's: widget tests see what the
    // window hangs on it where the window shows it.
    QWidget* overlay() override;
    void setContainerVisible(bool visible) override;
    bool containerVisible() const override;
    void setContainerEnabled(bool enabled) override;
    bool containerEnabled() const override;
    void setAutoSize(bool on) override;
    bool autoSize() const override { return kept_.autoSize; }
    void setContainerWidthTwips(int twips) override;
    void setContainerHeightTwips(int twips) override;
    int containerWidthTwips() const override { return kept_.widthTwips; }
    int containerHeightTwips() const override { return kept_.heightTwips; }
    void setMirrored(bool on) override;
    bool mirrored() const override { return mirrored_; }
    void setPictureArea(const QRectF& part) override;
    QRectF pictureArea() const override { return pictureArea_; }
    void setPracticeSpeed(double speed) override;
    double practiceSpeed() const override { return practiceSpeed_; }
    void setLoop(double aUnits, double bUnits) override;
    void clearLoop() override;
    bool hasLoop() const override { return loop_.has_value(); }
    double loopStart() const override { return loop_ ? loop_->a : 0; }
    double loopEnd() const override { return loop_ ? loop_->b : 0; }
    void stepFrame(int direction) override;
    double framesPerSecond() const override { return framesPerSecond_; }

    // ---- the call log: one readable line per call, in order ----
    // e.g. "setFile(/x/av/A-0.mpg)", "play()", "setFeature(22,false)",
    // "setPosition(52)", "setContainerWidthTwips(7820)". Reads are not logged.
    const std::vector<std::string>& calls() const { return calls_; }
    void clearCalls() { calls_.clear(); }
    // Index of the first logged call equal to `call` at or after `from`, or -1.
    int indexOf(const std::string& call, int from = 0) const;
    bool called(const std::string& call) const { return indexOf(call) >= 0; }

    // ---- steering ----
    // Every later load of a non-empty path fails (true) or succeeds (false).
    void setLoadFailure(bool fails) { loadFailsAlways_ = fails; }
    // Loads of this one path fail.
    void addUnloadableFile(const QString& path) { unloadable_.insert(path); }
    void setState(int state) { state_ = state; }
    // Sets the position and, when it moved, raises the position signal at
    // once, in any state: while the state reads playing, a call per frame is
    // what the engine does as the video plays.
    void setPositionValue(double units);
    // The length of every file loaded; it reads 0 while nothing is loaded.
    void setLengthValue(double units) { length_ = units; }
    // The frame rate it reports (25 unless told).
    void setFramesPerSecond(double fps) { framesPerSecond_ = fps; }
    // Sets the state and raises the state-change event with the old and new state.
    void raiseStateChange(int newState);
    void raiseEndOfPlayback(int result = endResultMediaEnded);
    // What the real player does when a video plays to its end: the position
    // reaches the length, the end-of-playback event, then the state-change
    // event to stopped.
    void playToEnd();

    // ---- running by itself ----
    // From this call on it does alone what the engine does by itself: every
    // change of the player state by a call on the component raises the
    // state-change event from the event loop; while it plays the position
    // moves on one frame (two units) every `msPerFrame`, each frame raising
    // the position signal; a position set, a frame step or a stop raises it
    // from the event loop for where it landed; and a play that
    // reaches the length ends there, with the end event and then the state
    // change to stopped, both from the event loop. The practice speed
    // divides the time per frame; a loop set wraps the position from its
    // last frame to its start, and never ends.
    void runByItself(int msPerFrame = 40);

private:
    void log(std::string call) { calls_.push_back(std::move(call)); }
    // Every change of the state by a call on the component goes through here.
    void changeState(int state);
    void tick();
    void setClockInterval();
    void reportPosition();       // the position signal, when the position moved since the last one
    void queuePositionReport();  // ... from the event loop, when it runs by itself
    long lastFrame() const;

    std::vector<std::string> calls_;
    std::set<QString> unloadable_;
    bool loadFailsAlways_ = false;

    QString file_;
    int state_ = Stopped;
    double position_ = 0;
    double positionReported_ = 0;
    bool positionReportQueued_ = false;
    double length_ = 0;
    bool mute_ = false;
    int pictureMode_ = FittedMode;
    bool rewindAtEnd_ = false;
    bool mirrored_ = false;
    QRectF pictureArea_{0, 0, 1, 1};
    double practiceSpeed_ = 1.0;
    double framesPerSecond_ = 25;
    std::optional<SectionLoop> loop_;
    KeptValues kept_;
    QPointer<QWidget> container_;
    std::unique_ptr<PictureOverlay> overlay_;

    bool runsByItself_ = false;
    int msPerFrame_ = 40;
    QTimer* clock_ = nullptr;
    VideoEventQueue events_{*this};
};

}  // namespace kelvo
