#pragma once
// The picture of a student's take shown beside or over the lesson: a second,
// silent video that has no clock of its own and no controls. The lesson's
// video is the master; whoever follows it tells the take which of its moments
// to show (paused, exactly that frame) or from where and how fast to play,
// and while it plays, when the lesson shows what. MpvTakeVideo plays real
// files; ScriptedTake stands in for it in widget tests.
#include <optional>

#include <QImage>
#include <QObject>
#include <QSize>
#include <QString>

namespace kelvo {

class TakeVideo : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;
    ~TakeVideo() override = default;

    // Loads the take paused on its first frame; false when it cannot be
    // opened or has no picture. "" unloads.
    virtual bool setFile(const QString& path) = 0;
    virtual QString file() const = 0;
    // Its length in seconds from its first frame, and its picture's upright size.
    virtual double length() const = 0;
    virtual QSize pictureSize() const = 0;

    // Paused, on the frame shown at `seconds` from its first frame.
    virtual void showAt(double seconds) = 0;
    // Plays from `seconds` at `speed` (1 normal).
    virtual void playFrom(double seconds, double speed) = 0;
    // While it plays: the frame due now is the one at `seconds`, and the
    // speed is `speed`. It corrects itself when it drifted from it.
    virtual void follow(double seconds, double speed) = 0;
    virtual bool playing() const = 0;

    // The part of the take the lesson loops over, from the frame shown at
    // `aSeconds` to the one shown at `bSeconds` (the take's own times, kept
    // inside the take): a take may keep its frames at hand, so that the
    // loop's turns and steps inside it show the take's frame at once.
    // Showing, playing and following work as without it.
    virtual void setSection(double aSeconds, double bSeconds) = 0;
    virtual void clearSection() = 0;

    // The frame shown, drawn at the size asked (pictureSize() fitted by the
    // caller); null while nothing is loaded or nothing drew yet.
    virtual void setDrawSize(QSize pixels) = 0;
    virtual QImage frame() const = 0;
    // Its time (seconds from its first frame) of the frame shown.
    virtual std::optional<double> timeShown() const = 0;

signals:
    // A new frame was drawn: frame() holds it.
    void frameChanged();
};

}  // namespace kelvo
