#pragma once
// What the lesson window shows the desktop around it (its media controls,
// the screen saver), and all they may do with it: whether a video plays,
// which lesson is current, the six buttons a media-player interface
// presses, where the picture is and the practice speed. Each button runs the
// handler of the matching button, and only when that button's face shows,
// exactly as a click on it would; a move of the picture and a speed go the
// way the window's own keys take them.
//
// `changed` is emitted whenever the status, the current lesson, the loaded
// video's length or the practice speed changes (playing, pausing, stopping,
// slow motion starting or ending, another lesson selected, a video loaded or
// unloaded, a speed key) and when the window unloads, so a follower looks
// again then and never needs to ask in between. The position is not among
// them: it moves with every frame, and is read when wanted. A jump of the
// picture that play does not explain is told by `positionJumped`.
#include <cstdint>
#include <optional>
#include <string>

#include <QObject>
#include <QString>

class QWidget;

namespace kelvo {

class LessonWindowFace : public QObject {
    Q_OBJECT

public:
    // Playing while the video plays or slow motion steps; Paused while the
    // video holds its picture; Stopped otherwise.
    enum class Status { Playing, Paused, Stopped };

    struct Lesson {
        int slot = 0;         // its slot in the lesson table
        std::string code;     // trimmed code, as the list shows it
        QString description;  // the description line
        QString picturePath;  // av/<code>.jpg when present, else ""
        bool operator==(const Lesson&) const = default;
    };

    using QObject::QObject;
    ~LessonWindowFace() override = default;

    virtual Status status() const = 0;
    // The lesson the window shows; nothing when no lesson is selected.
    virtual std::optional<Lesson> lesson() const = 0;

    // The buttons: play/pause (the pause place's face; play once when
    // nothing plays), play, pause, stop, next and previous lesson.
    virtual void playPause() = 0;
    virtual void play() = 0;
    virtual void pause() = 0;
    virtual void stop() = 0;
    virtual void next() = 0;
    virtual void previous() = 0;

    // ---- where the picture is ----
    // Times are microseconds from the video's first frame.
    //
    // Whether the lesson's video is loaded, so that it has a length and the
    // picture can be moved.
    virtual bool videoLoaded() const = 0;
    // The loaded video's length; 0 while none is loaded.
    virtual std::int64_t lengthUs() const = 0;
    // The position shown (what the video's position signal carried last);
    // 0 while no video is loaded.
    virtual std::int64_t positionUs() const = 0;
    // The picture moved by `offsetUs` (back when negative) or to `us`, as the
    // window's own moves go: held between the start and the end, and while a
    // section loop is set, kept in it (before A waits at A, past B turns to
    // A). Nothing while no video is loaded; moveTo refuses a place outside the
    // video and returns false.
    virtual void moveBy(std::int64_t offsetUs) = 0;
    virtual bool moveTo(std::int64_t us) = 0;

    // ---- practice speed ----
    virtual double practiceSpeed() const = 0;
    // The practice speed nearest `rate`, set as the window's speed keys set
    // one (the badge, kept with the lesson).
    virtual void setPracticeSpeed(double rate) = 0;

    // The face a lesson window offers; nothing for no window or a window
    // without one.
    static LessonWindowFace* of(QWidget* window);

signals:
    void changed();
    // The picture jumped to `positionUs`: rewind, forward, a frame step, a
    // loop turning from B to A, a move asked through the face, a position
    // set by the window (a loop put on, resuming where the lesson was left).
    // Never for the frames that ordinary play or slow motion shows in turn.
    void positionJumped(std::int64_t positionUs);
};

// Tells of each lesson window's face as the window is made, so that a
// follower started before any lesson window opens (the program's media
// controls) learns of the windows that come later.
class LessonWindowFaces : public QObject {
    Q_OBJECT

public:
    static LessonWindowFaces& announcer();
    void announce(LessonWindowFace* face) { emit faceMade(face); }

signals:
    void faceMade(LessonWindowFace* face);
};

}  // namespace kelvo
