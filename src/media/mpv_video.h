#pragma once
// The lesson window's video surface on libmpv. One object owns the engine:
// it loads and plays one file at a time, renders every frame in software into
// a plain widget (the container), turns the engine's events into the
// component's two events on the UI thread, and counts positions in half
// video frames with exact seeks.
#include <atomic>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include <QPointer>
#include <QString>

#include "media/video_component.h"

struct mpv_handle;
struct mpv_render_context;
struct mpv_event;

namespace kelvo {

class MpvVideoSurface;

struct MpvVideoOptions {
    // The engine's audio output; empty: the environment variable
    // KELVO_AUDIO_OUTPUT, else the engine's own choice. Tests use "null".
    QString audioOutput;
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
    void setPositionUnit(int unit) override { positionUnit_ = unit; }
    int positionUnit() const override { return positionUnit_; }
    void setMute(bool on) override;
    bool mute() const override { return mute_; }
    void setPictureMode(int mode) override;
    int pictureMode() const override { return pictureMode_; }
    void setRewindAtEnd(bool on) override { rewindAtEnd_ = on; }
    bool rewindAtEnd() const override { return rewindAtEnd_; }
    void setFeature(int id, bool on) override;
    bool feature(int id) const override { return features_.count(id) != 0; }
    void setAppearance(int id, int value) override;
    int appearance(int id) const override;
    void reset(double value) override { reset_ = value; }
    QWidget* container() override;
    void setContainerVisible(bool visible) override;
    bool containerVisible() const override;
    void setContainerEnabled(bool enabled) override;
    bool containerEnabled() const override;
    void setAutoSize(bool on) override { autoSize_ = on; }
    bool autoSize() const override { return autoSize_; }
    void setContainerWidthTwips(int twips) override;
    void setContainerHeightTwips(int twips) override;
    int containerWidthTwips() const override { return widthTwips_; }
    int containerHeightTwips() const override { return heightTwips_; }

    // What the engine itself holds, for tests and diagnostics.
    bool engineMute() const;
    bool enginePaused() const;
    int framesRendered() const { return framesRendered_; }
    double framesPerSecond() const { return fps_; }
    // The full-screen window while the picture mode is full screen, else null.
    QWidget* fullScreenWindow() const;
    // True once the exact seek last asked for has been carried out.
    bool seekSettled() const { return !seekPending_; }

private:
    enum class Load { Idle, AwaitStart, AwaitLoaded, Loaded, Failed };
    struct Pending {
        bool end = false;
        int oldState = 0, newState = 0;
    };

    void drainEvents();
    void handleEvent(const mpv_event& event);
    void renderFrame();
    void renderInto(MpvVideoSurface* surface);
    void rerender();
    MpvVideoSurface* activeSurface() const;
    bool waitForLoad(int timeoutMs);
    void unload();
    void seekToFrame(long frame);
    void noteState();
    void raiseEnd();
    void deliverPending();
    void enterFullScreen();
    void leaveFullScreen();
    void leaveFullScreenIfUnloaded();
    int computeState() const;
    long frameShown() const;
    long frameCount() const;
    bool engineEof() const;
    std::optional<double> readDouble(const char* name) const;
    void setFlag(const char* name, bool on);

    mpv_handle* mpv_ = nullptr;
    mpv_render_context* render_ = nullptr;
    std::atomic<bool> drainQueued_{false};
    std::atomic<bool> renderQueued_{false};

    QPointer<MpvVideoSurface> surface_;       // the container
    MpvVideoSurface* fullScreen_ = nullptr;  // own top-level window, made on first use
    bool hasFirstFrame_ = false;
    int framesRendered_ = 0;

    // What is loaded and how it plays.
    QString file_;
    Load load_ = Load::Idle;
    bool loaded_ = false;
    bool stopped_ = true;   // stop, unload or a load not yet played
    bool paused_ = false;   // the pause call holds the picture
    bool eof_ = false;      // the engine sits at the end of the file
    bool endRaised_ = false;
    bool seekPending_ = false;
    bool awaitFirstFrame_ = false;
    double d0_ = 0;         // time-pos of the first frame
    double fps_ = 25;
    // The position last set, as long as its frame is the one shown.
    mutable std::optional<double> requested_;
    long requestedFrame_ = 0;

    int state_ = Stopped;
    std::vector<Pending> pending_;
    bool deliveryQueued_ = false;

    int positionUnit_ = 1;
    bool mute_ = false;
    int pictureMode_ = FittedMode;
    bool rewindAtEnd_ = false;
    std::set<int> features_;
    std::vector<std::pair<int, int>> appearance_;
    double reset_ = 0;
    bool autoSize_ = true;
    int widthTwips_ = 0, heightTwips_ = 0;
};

}  // namespace kelvo
