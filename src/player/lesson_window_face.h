#pragma once
// What the lesson window shows the desktop around it (its media controls,
// the screen saver), and all they may do with it: whether a video plays,
// which lesson is current, and the six buttons a media-player interface
// presses. Each action runs the handler of the matching button, and only
// when that button's face shows, exactly as a click on it would.
//
// `changed` is emitted whenever the status or the current lesson changes
// (playing, pausing, stopping, slow motion starting or ending, another lesson
// selected) and when the window unloads, so a follower looks again then and
// never needs to ask in between.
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

    // The face a lesson window offers; nothing for no window or a window
    // without one.
    static LessonWindowFace* of(QWidget* window);

signals:
    void changed();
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
