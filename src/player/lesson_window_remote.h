#pragma once
// The lesson window's face for the desktop (LessonWindowFace): what it reads
// of the window and which handlers its actions run. The window tells it when
// the lesson may have changed (lookAgain) and when it unloads; it
// follows the video's play state and Timer4 (slow motion) itself.
#include <optional>

#include <QProperty>

#include "player/lesson_window_face.h"

class QWidget;

namespace kelvo {

class frmSpell;

class LessonWindowRemote final : public LessonWindowFace {
    Q_OBJECT

public:
    // Made by the window, as its child, once its controls and video exist.
    explicit LessonWindowRemote(frmSpell& window);

    Status status() const override;
    std::optional<Lesson> lesson() const override;

    void playPause() override;
    void play() override;
    void pause() override;
    void stop() override;
    void next() override;
    void previous() override;

    // Emits `changed` when the status or the lesson is not what it was
    // when last looked at.
    void lookAgain();
    // The window has unloaded: `changed` in any case, so a follower finds
    // the window gone.
    void windowUnloaded();

private:
    // Runs the handler of a button, as a click on its hot spot would.
    void press(QWidget* hotSpot, void (frmSpell::*handler)());

    frmSpell& window_;
    Status lastStatus_;
    std::optional<Lesson> lastLesson_;
    QPropertyNotifier slowMotionWatch_;
};

}  // namespace kelvo
