#pragma once
// A student's take drawn on the lesson video's overlay: in the right half of
// the picture's box side by side (the lesson's picture then lies in the left
// half), or over the whole box at half strength as a ghost; in the window
// and in full screen alike, since the overlay goes with the picture. Where
// the take has no picture at the lesson's moment, its half is black and
// says "before your take" or "after your take".
//
// It follows the lesson's clock and never the other way round: told what the
// lesson shows and whether it plays, it has the take show, play or catch up
// with the moment due (the lesson's time plus the take's offset). The take's
// engine is made only when a take is to be shown, and goes when none is.
#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include <QString>
#include <QWidget>

#include "library/practice_file.h"
#include "media/take_timing.h"

namespace kelvo {

class TakeVideo;

class TakeStage final : public QWidget {
    Q_OBJECT

public:
    using TakeMaker = std::function<std::unique_ptr<TakeVideo>()>;
    TakeStage(QWidget* overlay, TakeMaker maker);
    ~TakeStage() override;

    // The take's file ("" : none, and its engine goes) and how it lines up;
    // false when the file cannot be shown (then none is).
    bool setTake(const QString& path, long offsetMs);
    QString takeFile() const { return path_; }
    void setOffset(long offsetMs);
    long offsetMs() const { return offsetMs_; }
    // Alone hides the stage; the engine stays while a take is set.
    void setView(TakeView view);
    TakeView view() const { return view_; }
    void setMirrored(bool on);
    bool mirrored() const { return mirrored_; }
    // Whether the lesson's video shows at all (none loaded: nothing here shows).
    void setLessonShown(bool shown);

    // The lesson's loop, from A to B in seconds from its first frame, or
    // none: the take is told the same section of its own (plus the offset).
    void setLessonSection(std::optional<std::pair<double, double>> lessonSeconds);

    // The lesson shows `lessonSeconds` (from its first frame), playing or not, at `speed`.
    void follow(double lessonSeconds, bool lessonPlaying, double speed);

    // What shows: the take's side of the moment due, and the caption of its
    // half ("" while it has a picture).
    takes::Side side() const { return side_; }
    QString caption() const;
    double dueSeconds() const { return due_; }
    TakeVideo* take() const { return take_.get(); }
    // Where the take's picture goes in the stage (its half, or the whole).
    QRect takeBox() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void place();
    void fitDrawSize();
    void showOrHide();
    QRect fittedPicture() const;
    // Tells the take the lesson's section plus the offset when that changed.
    void sendSection();

    TakeMaker maker_;
    std::unique_ptr<TakeVideo> take_;
    QString path_;
    long offsetMs_ = 0;
    TakeView view_ = TakeView::alone;
    bool mirrored_ = false;
    bool lessonShown_ = false;
    double due_ = 0;
    double playingSpeed_ = 0;  // the practice speed the take plays at; 0 while the lesson is held
    std::optional<std::pair<double, double>> lessonSection_;
    std::optional<std::pair<double, double>> sectionSent_;  // to the take of now
    takes::Side side_ = takes::Side::inside;
};

}  // namespace kelvo
