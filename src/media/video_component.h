#pragma once
// The lesson window's video surface (MediaPlayer1): exactly the operations and
// the events the window uses. MpvVideo plays real files on libmpv;
// ScriptedVideo stands in for it in widget tests.
#include <QObject>
#include <QRectF>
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
    // The one place for what the window draws over the picture (badge,
    // counts, a second picture): a clear widget the size of the picture as
    // shown, over the container's box in the window (also while the
    // container is hidden) and over the whole screen in full screen, where it
    // goes along with the picture. What hangs on it lays itself out by its
    // size. It takes no mouse and no keys, changes no pixel while nothing on
    // it draws, and is never mirrored with the picture.
    virtual QWidget* overlay() = 0;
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

    // ---- practice tools ----
    // All off until set; while they are off everything above behaves as it
    // always has.

    // The picture flipped left to right, in the container and full screen, on
    // every frame; the frame shown and the position stay. Holds across loads.
    virtual void setMirrored(bool on) = 0;
    virtual bool mirrored() const = 0;

    // The part of the picture's box the video is fitted into, as fractions of
    // the box (the whole box, QRectF(0, 0, 1, 1), until set): side by side
    // with a take it is the left half, and the rest of the box shows black.
    // The mirror flips the picture within its part. Holds across loads and
    // in full screen.
    virtual void setPictureArea(const QRectF& part) = 0;
    virtual QRectF pictureArea() const = 0;

    // The speed of playback, 1.0 normal, with the sound's pitch kept; held
    // between minPracticeSpeed and maxPracticeSpeed. Positions set while the
    // video does not play (slow motion) ignore it; every play runs at it.
    // Holds across loads.
    static constexpr double minPracticeSpeed = 0.25;
    static constexpr double maxPracticeSpeed = 4.0;
    virtual void setPracticeSpeed(double speed) = 0;
    virtual double practiceSpeed() const = 0;

    // While the picture holds: readies the video to play from the position
    // shown, so that the next play sounds at once, in the same short time
    // every time. For a play that must land on a beat (the count-in's end).
    virtual void readyToPlay() {}

    // A section loop over the frames from position a to position b (units,
    // taken in order and held inside the length). While it is set, playback
    // runs from a through b and back to a without end, and no end-of-playback
    // event is raised; a position set below a reads a, one set past b wraps
    // to a (so slow motion steps round the section); a position outside the
    // section when the loop is set moves to a at once. Clearing it plays on
    // from where the picture is. Ignored while nothing is loaded; a load or an
    // unload clears it.
    virtual void setLoop(double aUnits, double bUnits) = 0;
    virtual void clearLoop() = 0;
    virtual bool hasLoop() const = 0;
    virtual double loopStart() const = 0;  // a, or 0 without a loop
    virtual double loopEnd() const = 0;    // b, or 0 without a loop

    // Pauses, then shows exactly the frame before (direction -1) or after
    // (+1) the one shown, kept inside the length and the loop. The position
    // then reads that frame's first unit at once, so it names the frame shown
    // (for a loop point, say).
    virtual void stepFrame(int direction) = 0;

    // Frames a second of the loaded video (25 before the first load): a
    // position unit lasts 1 / (2 x this) seconds. The window shows loop points
    // and the place a lesson was left as times, and keeps them so.
    virtual double framesPerSecond() const = 0;

signals:
    // The loaded video has played to its end: once per finished video.
    void endOfPlayback(int result);
    // The player state changed (playing, paused, stopped). Both events are
    // raised from the event loop, never from inside a call on the component.
    void playStateChanged(int oldState, int newState);
    // The position shown moved to `units`, what position() reads now: while
    // the video plays, once for each frame the engine reports shown; after a
    // position set, a frame step or a stop, once for where it landed. Raised
    // from the event loop, driven by the engine's own reports (no polling);
    // never for the same position twice in a row, never while the picture is
    // held. A load starts at 0 without it.
    void positionChanged(double units);
};

}  // namespace kelvo
