#pragma once
// The lesson window's video surface (MediaPlayer1): exactly the operations and
// the two events the window uses. MpvVideo plays real files on libmpv;
// ScriptedVideo stands in for it in widget tests.
#include <QObject>
#include <QString>

class QWidget;

namespace kelvo {

class VideoComponent : public QObject {
    Q_OBJECT

public:
    // A paused video reports Paused: neither playing nor stopped, so a
    // handler that restarts a stopped player leaves a paused one alone.
    enum PlayerState { Stopped = 0, Paused = 1, Playing = 2 };
    enum PictureMode { FullScreenMode = 3, FittedMode = 4 };

    // Member ids of the component's own features and appearance, which the
    // window sets before every play and at every unload. Before a play the
    // features go off in this order (1021 twice), then the appearance is
    // set, then featureOffAfterAppearance goes off.
    static constexpr int featuresOffBeforePlay[] = {1025, 1021, 1108, 27, 1107, 1021, 29};
    static constexpr int featureOffAfterAppearance = 23;
    static constexpr int featuresOffAtUnload[] = {22, 23};
    static constexpr int appearanceBorderStyle = 1101;
    static constexpr int appearanceColour = 1102;

    // The result the end-of-playback event carries when the video has played
    // to its end, as players report it.
    static constexpr int endResultMediaEnded = 8;

    using QObject::QObject;
    ~VideoComponent() override = default;

    // A path loads that file, "" unloads. Returns false when the file cannot
    // be opened (missing, not a video, unreadable): nothing is loaded then, and
    // the play procedure that asked ends at this step.
    virtual bool setFile(const QString& path) = 0;
    virtual QString file() const = 0;  // "" while nothing is loaded

    virtual void play() = 0;    // starts, or resumes at the position
    virtual void pause() = 0;   // holds the picture at the position
    virtual void stop() = 0;    // ends playback
    virtual void close() = 0;   // after the file is set to ""

    // Positions and the length in position units (half a video frame).
    virtual double position() const = 0;
    virtual void setPosition(double units) = 0;
    virtual double length() const = 0;
    virtual int playerState() const = 0;  // Playing, Paused or Stopped
    virtual void setPositionUnit(int unit) = 0;
    virtual int positionUnit() const = 0;

    virtual void setMute(bool on) = 0;
    virtual bool mute() const = 0;
    virtual void setPictureMode(int mode) = 0;  // FittedMode or FullScreenMode
    virtual int pictureMode() const = 0;
    virtual void setRewindAtEnd(bool on) = 0;
    virtual bool rewindAtEnd() const = 0;

    // Own features and appearance: accepted and kept; they change nothing visible.
    virtual void setFeature(int id, bool on) = 0;
    virtual bool feature(int id) const = 0;
    virtual void setAppearance(int id, int value) = 0;
    virtual int appearance(int id) const = 0;
    virtual void reset(double value) = 0;

    // The container: the widget that shows the video inside the window.
    virtual QWidget* container() = 0;
    virtual void setContainerVisible(bool visible) = 0;
    virtual bool containerVisible() const = 0;
    virtual void setContainerEnabled(bool enabled) = 0;
    virtual bool containerEnabled() const = 0;
    virtual void setAutoSize(bool on) = 0;
    virtual bool autoSize() const = 0;
    virtual void setContainerWidthTwips(int twips) = 0;
    virtual void setContainerHeightTwips(int twips) = 0;
    virtual int containerWidthTwips() const = 0;
    virtual int containerHeightTwips() const = 0;

signals:
    // The loaded video has played to its end: once per finished video.
    void endOfPlayback(int result);
    // The player state changed (playing, paused, stopped). Both events are
    // raised from the event loop, never from inside a call on the component.
    void playStateChanged(int oldState, int newState);
};

}  // namespace kelvo
