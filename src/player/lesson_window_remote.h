#pragma once
// The lesson window's face for the desktop (LessonWindowFace): what it reads
// of the window and which handlers its actions run. The window tells it when
// the lesson or the practice speed may have changed (lookAgain), when one of
// its handlers moved the picture (pictureMoved) and when it unloads; it
// follows the video's play state, its position signal and Timer4 (slow
// motion) itself.
#include <cstdint>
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

    bool videoLoaded() const override;
    std::int64_t lengthUs() const override;
    std::int64_t positionUs() const override;
    void moveBy(std::int64_t offsetUs) override;
    bool moveTo(std::int64_t us) override;

    double practiceSpeed() const override;
    void setPracticeSpeed(double rate) override;

    // Emits `changed` when the status, the lesson, the loaded video or its
    // length, or the practice speed is not what it was when last looked at.
    void lookAgain();
    // The window has unloaded: `changed` in any case, so a follower finds
    // the window gone.
    void windowUnloaded();
    // A handler of the window has just set the position (rewind, forward, a
    // frame step, a loop put on, resume): `positionJumped` with where the
    // picture goes.
    void pictureMoved();

private:
    // Runs the handler of a button, as a click on its hot spot would.
    void press(QWidget* hotSpot, void (frmSpell::*handler)());
    // The picture to `units`, as the window's sets go; then `positionJumped`.
    void moveToUnits(double units);
    // The video's position signal: a turn of the loop is a jump no handler
    // made; a length learnt after the load is a change.
    void positionShown(double units);

    struct Look {
        Status status;
        std::optional<Lesson> lesson;
        bool videoLoaded = false;
        std::int64_t lengthUs = 0;
        double practiceSpeed = 1.0;
        bool operator==(const Look&) const = default;
    };
    Look look() const;

    frmSpell& window_;
    Look last_;
    double lastShown_ = 0;  // the position last reported or moved to, in units
    QPropertyNotifier slowMotionWatch_;
};

}  // namespace kelvo
