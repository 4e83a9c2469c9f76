#pragma once
// The lesson window's video surface on libmpv. It loads and plays one file at
// a time on an engine of its own (MpvHandle), keeps what the engine does with
// the file as one EngineState, turns the engine's events into the
// component's events on the UI thread, and counts positions in half video
// frames: to the next few frames it steps (decoding on from the frame shown),
// elsewhere it seeks exactly. Its picture (MpvPicture) is drawn in software into
// a plain widget, the container, or into a full-screen window.
#include <cstddef>
#include <memory>
#include <optional>

#include <QString>
#include <QTimer>

#include "media/engine_state.h"
#include "media/frame_store.h"
#include "media/kept_values.h"
#include "media/mpv_handle.h"
#include "media/mpv_picture.h"
#include "media/section_loop.h"
#include "media/video_component.h"
#include "media/video_event_queue.h"

namespace kelvo {

struct MpvVideoOptions {
    // The engine's audio output; empty: the environment variable
    // KELVO_AUDIO_OUTPUT, else the engine's own choice. Tests use "null".
    QString audioOutput;
    // The memory the store of a loop's decoded frames may take; empty: the
    // setting KELVO_FRAME_STORE_MB, else the default (frame_store_budget.h).
    // 0 turns the store off.
    std::optional<std::size_t> frameStoreBytes;
};

class MpvVideo final : public VideoComponent {
    Q_OBJECT

public:
    explicit MpvVideo(QObject* parent = nullptr, MpvVideoOptions options = {});
    ~MpvVideo() override;

    bool setFile(const QString& path) override;
    QString file() const override { return file_; }
    void play() override;
    void pause() override;
    void stop() override;
    void close() override;
    double position() const override;
    void setPosition(double units) override;
    double length() const override;
    int playerState() const override { return state_; }
    void setPositionUnit(int unit) override { kept_.positionUnit = unit; }
    int positionUnit() const override { return kept_.positionUnit; }
    void setMute(bool on) override;
    bool mute() const override { return mute_; }
    void setPictureMode(int mode) override;
    int pictureMode() const override { return pictureMode_; }
    void setRewindAtEnd(bool on) override { rewindAtEnd_ = on; }
    bool rewindAtEnd() const override { return rewindAtEnd_; }
    void setFeature(int id, bool on) override { kept_.setFeature(id, on); }
    bool feature(int id) const override { return kept_.feature(id); }
    void setAppearance(int id, int value) override { kept_.setAppearance(id, value); }
    int appearance(int id) const override { return kept_.appearance(id); }
    void reset(double value) override { kept_.reset = value; }
    QWidget* container() override;
    QWidget* overlay() override { return picture_.overlay(); }
    void setContainerVisible(bool visible) override;
    bool containerVisible() const override;
    void setContainerEnabled(bool enabled) override;
    bool containerEnabled() const override;
    void setAutoSize(bool on) override { kept_.autoSize = on; }
    bool autoSize() const override { return kept_.autoSize; }
    void setContainerWidthTwips(int twips) override { kept_.setWidthTwips(twips, container()); }
    void setContainerHeightTwips(int twips) override { kept_.setHeightTwips(twips, container()); }
    int containerWidthTwips() const override { return kept_.widthTwips; }
    int containerHeightTwips() const override { return kept_.heightTwips; }
    void setMirrored(bool on) override;
    bool mirrored() const override { return mirrored_; }
    void setPictureArea(const QRectF& part) override;
    QRectF pictureArea() const override { return picture_.pictureArea(); }
    void setPracticeSpeed(double speed) override;
    double practiceSpeed() const override { return practiceSpeed_; }
    void readyToPlay() override;
    void setLoop(double aUnits, double bUnits) override;
    void clearLoop() override;
    bool hasLoop() const override { return loop_.has_value(); }
    double loopStart() const override { return loop_ ? loop_->a : 0; }
    double loopEnd() const override { return loop_ ? loop_->b : 0; }
    void stepFrame(int direction) override;

    // What the engine itself holds, for tests and diagnostics.
    bool engineMute() const;
    bool enginePaused() const;
    int framesRendered() const { return picture_.framesRendered(); }
    double framesPerSecond() const override { return fps_; }
    // The full-screen window while the picture mode is full screen, else null.
    QWidget* fullScreenWindow() const { return picture_.fullScreenWindow(); }
    // True once the position last set shows: its seek or steps are carried out.
    bool seekSettled() const { return move_ == Move::none && !nextFrame_; }
    // The sound's own clock (audio-pts), empty while no sound plays.
    std::optional<double> audioTime() const;
    // The store of the loop's decoded frames, while a loop is set and the
    // store is on; null otherwise.
    const FrameStore* frameStore() const { return store_.get(); }
    // The whole section is stored and the picture comes from the store: the
    // engine plays the sound alone.
    bool playsFromStore() const { return storeShows_; }

private:
    void handleEvent(const mpv_event& event);
    bool waitForLoad(int timeoutMs);
    void unload();
    // How the picture is moving to a position set.
    enum class Move { none, seek, step };
    void fitToFile();
    void seekToStart();
    void moveToFrame(long frame);
    void seekToFrame(long frame);
    void queuePositionReport();
    void stepToFrame(long frame);
    void checkStep();
    void moveDone();
    void holdForSteps(bool on);
    void applySpeed();
    bool held() const;
    long frameHeld() const;
    void hold(EngineStep step, bool enginePaused);
    void pauseEngine(bool paused);
    void advance(EngineStep step) { engineState_ = nextState(engineState_, step); }
    void noteState();
    void raiseEnd();
    void leaveFullScreenIfUnloaded();
    void storeAgainAtShownSize();
    void armLoop();
    void disarmLoop();
    bool loaded() const { return isLoaded(engineState_); }
    bool atEnd() const;
    bool hasSound() const;
    long frameShown() const;
    long frameAt(std::optional<double> time) const;
    std::optional<double> timeShown() const;
    void reportPosition();
    long frameCount() const;
    // The frame store (mpv_video_frame_store.cpp).
    std::size_t sharedBudget() const;
    void startStore();
    void keepFramesUpTo(long frame);
    void dropStore();
    void storeFinished(int generation);
    void drawFromStore();
    bool storeWillHold(long frame) const;
    void catchUpEngine();
    bool soundPlaysAlone() const;
    void followStoreClock();
    std::optional<double> soundClock() const;
    void turnToLoopStart();
    void keepPlayingAfterMove();

    MpvHandle engine_;
    MpvPicture picture_;
    VideoEventQueue events_{*this};

    // What is loaded and how it plays.
    QString file_;
    EngineState engineState_ = EngineState::Empty;
    int state_ = Stopped;       // the component's state as last reported
    bool endRaised_ = false;    // the end of this play was reported
    bool awaitFirstFrame_ = false;
    double d0_ = 0;             // time-pos of the first frame
    double fps_ = 25;
    // The position last set: it reads back while the picture moves to it and
    // while the picture it brought stays.
    mutable std::optional<double> requested_;
    Move move_ = Move::none;
    long moveTarget_ = 0;               // the frame the move under way brings
    double stepFrom_ = 0;               // time-pos when the step was asked
    int stepCount_ = 0;                 // steps asked so far, to tell a late watchdog from the current step
    std::optional<long> nextFrame_;     // asked for while a move was under way
    std::optional<double> heldTime_;    // time-pos of the picture the last move brought
    std::optional<double> observedTime_;  // time-pos as the engine last reported it
    double positionReported_ = 0;       // the position the signal last carried
    bool positionMayHaveMoved_ = false; // a report of the engine's since the last look
    bool positionReportQueued_ = false;
    long heldFrame_ = 0;                // ... and its frame
    bool stepping_ = false;             // the engine is set up for steps: fast and silent
    bool playAfterMove_ = false;        // play was asked while the move under way began: the engine plays when it is done

    bool mute_ = false;
    int pictureMode_ = FittedMode;
    bool rewindAtEnd_ = false;
    bool mirrored_ = false;
    double practiceSpeed_ = 1.0;
    std::optional<SectionLoop> loop_;
    KeptValues kept_;

    // The frame store of the loop's section.
    std::size_t storeBudget_ = 0;
    std::unique_ptr<FrameStore> store_;
    int storeGeneration_ = 0;          // tells a finished store's late word from the current store's
    bool storeShows_ = false;          // see playsFromStore
    bool storeWaitsForMove_ = false;   // a stored section plays from the store once the move under way is done
    bool engineBehind_ = false;        // the picture shows a stored frame the engine has not been moved to
    long storeFrameDrawn_ = -1;        // the stored frame the picture shows, -1: the engine's
    QTimer storeClock_;                // while playing from the store: the picture follows the sound's clock
    QTimer storeTurn_;                 // ... and the loop turns when the sound reaches the section's end
};

}  // namespace kelvo
