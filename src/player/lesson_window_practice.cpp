// The practice tools of the lesson window: mirror, practice speed, the
// section loop A-B, frame steps and resuming where the lesson was left; the
// right-click menu of the video area that offers them and the badge that
// says which are on. What the tools hold, and the lesson's practice file
// that keeps them, is the PracticeSession's; here the window tells the video
// component and the screen reader. While no tool is used, nothing here calls
// the video component or writes a file.
#include <optional>

#include <QActionGroup>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTimer>

#include "builds/layout_column.h"
#include "media/frame_arithmetic.h"
#include "media/video_component.h"
#include "player/button_faces.h"
#include "player/lesson_window.h"
#include "player/lesson_window_remote.h"
#include "player/playback_steps.h"
#include "player/take_stage.h"
#include "ui/corner_badge.h"
#include "ui/lesson_list_box.h"
#include "ui/screen_reader.h"
#include "ui/window_controls.h"
#include "ui/window_label.h"

namespace kelvo {

namespace {

// "1:05" for 65.4 s.
QString minutesSeconds(long milliseconds)
{
    const long seconds = milliseconds / 1000;
    return QStringLiteral("%1:%2").arg(seconds / 60).arg(seconds % 60, 2, 10, QChar(u'0'));
}

// "0:12.4" for 12 400 ms, to the nearest tenth.
QString minutesSecondsTenths(long milliseconds)
{
    const long tenths = (milliseconds + 50) / 100;
    return QStringLiteral("%1:%2.%3").arg(tenths / 600).arg(tenths % 600 / 10, 2, 10, QChar(u'0')).arg(tenths % 10);
}

// "0.8×", "1×", "1.25×".
QString speedText(double speed) { return QString::number(speed) + QChar(u'\u00d7'); }

// "Loop 0:12.4–0:15.0".
QString loopText(const PracticeLoop& loop)
{
    return QStringLiteral("Loop %1\u2013%2").arg(minutesSecondsTenths(loop.aMs), minutesSecondsTenths(loop.bMs));
}

}  // namespace

void frmSpell::createPracticeTools()
{
    // On the video's overlay: over the video area's corner in the window,
    // over the screen's in full screen.
    createTakeTools();
    practiceBadge = new CornerBadge(QStringLiteral("practiceBadge"), MediaPlayer1->overlay());
    createCountTools();
    List1->installEventFilter(this);
}

QRect frmSpell::videoArea() const
{
    for (const LayoutRow& row : controls_->table()) {
        if (row.kind == ControlKind::VideoSurface)
            return layoutBox(row);
    }
    return {};
}

// The lesson just made current: its kept tools replace the last lesson's.
void frmSpell::restorePractice()
{
    practiceSession_.open(currentCode());
    lessonCounts_.open(currentCode());
    cancelCountIn();
    const PracticeSettings& kept = practiceSession_.settings();
    // The component keeps mirror and speed across loads; the loop is given
    // to each video as it loads.
    if (MediaPlayer1->mirrored() != kept.mirrored)
        MediaPlayer1->setMirrored(kept.mirrored);
    if (MediaPlayer1->practiceSpeed() != kept.speed)
        MediaPlayer1->setPracticeSpeed(kept.speed);
    showPracticeBadge();
    remote_->lookAgain();  // the lesson's own speed
    showCounts();
    openTakes();
}

// A video of the current lesson has just loaded.
void frmSpell::armPractice()
{
    practiceSession_.videoLoaded();
    if (const auto& loop = practiceSession_.settings().loop) {
        const double fps = MediaPlayer1->framesPerSecond();
        const double before = MediaPlayer1->position();
        MediaPlayer1->setLoop(frames::unitsOfMilliseconds(loop->aMs, fps), frames::unitsOfMilliseconds(loop->bMs, fps));
        // The video starts at A, not at its own start.
        if (MediaPlayer1->position() != before)
            remote_->pictureMoved();
    }
    lastCountUnits_ = MediaPlayer1->position();
    showPracticeBadge();
    showCounts();
    showTake();
}

// The current lesson is about to be stopped or left: where it was is kept,
// for lessons whose tools are kept anyway.
void frmSpell::rememberWhereLeft()
{
    if (!videoLoaded(*MediaPlayer1))
        return;
    practiceSession_.leaveAt(MediaPlayer1->position(), MediaPlayer1->length(), MediaPlayer1->framesPerSecond());
}

QString frmSpell::practiceBadgeText() const
{
    const PracticeSettings& practice = practiceSession_.settings();
    QStringList parts;
    if (practice.mirrored)
        parts << QStringLiteral("Mirrored");
    if (practice.speed != normalPracticeSpeed)
        parts << speedText(practice.speed);
    if (practice.loop)
        parts << loopText(*practice.loop);
    else if (const auto a = practiceSession_.loopStartUnits())
        parts << QStringLiteral("Loop %1\u2013")
                     .arg(minutesSecondsTenths(frames::millisecondsOfUnits(*a, MediaPlayer1->framesPerSecond())));
    if (practice.counts)
        parts << QStringLiteral("Counts");
    if (const QString take = takeBadgeText(); !take.isEmpty())
        parts << take;
    return parts.join(QStringLiteral(" \u00b7 "));
}

void frmSpell::showPracticeBadge() { practiceBadge->setBadgeText(practiceBadgeText()); }

// M: the picture flipped left to right, or back.
void frmSpell::toggleMirror()
{
    const bool mirrored = practiceSession_.toggleMirror();
    MediaPlayer1->setMirrored(mirrored);
    takeStage->setMirrored(mirrored);
    showPracticeBadge();
    announceToScreenReaders(*this, mirrored ? QStringLiteral("Mirrored") : QStringLiteral("Mirror off"));
}

// [ and ]: one step along the practice speeds.
void frmSpell::stepPracticeSpeed(int steps) { setPracticeSpeed(practiceSession_.speedSteppedBy(steps)); }

// Backspace (1×) and the menu's speeds.
void frmSpell::setPracticeSpeed(double speed)
{
    if (!practiceSession_.setSpeed(speed))
        return;
    MediaPlayer1->setPracticeSpeed(speed);
    showPracticeBadge();
    remote_->lookAgain();
    announceToScreenReaders(*this, QStringLiteral("Speed ") + speedText(speed));
}

// L: loop start A at the frame shown; then end B, and the loop runs from A;
// then the loop off, playing on from where it is. With counts on, A and B
// snap to the counts: A to the nearest 1, B to the end of whole cycles.
void frmSpell::loopKey()
{
    const std::optional<double> shown = loopPointInCounts(
        videoLoaded(*MediaPlayer1) ? std::optional(MediaPlayer1->position()) : std::nullopt);
    const PracticeSession::LoopKey step = practiceSession_.loopKey(shown, MediaPlayer1->framesPerSecond());
    QString news;
    switch (step.outcome) {
    case PracticeSession::LoopKey::nothing:
        return;
    case PracticeSession::LoopKey::loopOff:
        cancelCountIn();
        MediaPlayer1->clearLoop();
        news = QStringLiteral("Loop off");
        break;
    case PracticeSession::LoopKey::startMarked:
        news = QStringLiteral("Loop start");
        break;
    case PracticeSession::LoopKey::loopSet:
        MediaPlayer1->setLoop(step.aUnits, step.bUnits);
        MediaPlayer1->setPosition(step.aUnits);
        remote_->pictureMoved();
        news = QStringLiteral("Loop on");
        break;
    }
    showPracticeBadge();
    takesSection();
    announceToScreenReaders(*this, news);
}

// , and .: the video pauses and shows the frame before or after. Slow
// motion, which has no pause, has no frame steps either.
void frmSpell::stepOneFrame(int direction)
{
    if (!videoLoaded(*MediaPlayer1) || Timer4->isActive() || isShown(PauseNot))
        return;
    withdrawFullScreenOffer();
    MediaPlayer1->stepFrame(direction);
    showPauseFace(*this, PauseFace::resume);
    remote_->pictureMoved();
}

// The menu's "Resume at m:ss": the lesson plays on from where it was left.
void frmSpell::resumeWhereLeft()
{
    const std::optional<long> leftAt = practiceSession_.settings().leftAtMs;
    if (!leftAt)
        return;
    if (!videoLoaded(*MediaPlayer1))
        Label2_Click();
    if (!videoLoaded(*MediaPlayer1))
        return;
    MediaPlayer1->setPositionUnit(1);
    MediaPlayer1->setPosition(frames::unitsOfMilliseconds(*leftAt, MediaPlayer1->framesPerSecond()));
    remote_->pictureMoved();
}

void frmSpell::fillPracticeMenu(QMenu& menu)
{
    const bool loaded = videoLoaded(*MediaPlayer1);
    const bool framesStep = loaded && !Timer4->isActive() && !isShown(PauseNot);
    const PracticeSettings& practice = practiceSession_.settings();

    QAction* mirror = menu.addAction(QStringLiteral("Mirror\tM"), this, &frmSpell::toggleMirror);
    mirror->setCheckable(true);
    mirror->setChecked(practice.mirrored);

    QString loopItem;
    if (practice.loop)
        loopItem = loopText(*practice.loop);
    else if (practiceSession_.loopStartUnits())
        loopItem = QStringLiteral("Loop: end B here");
    else
        loopItem = QStringLiteral("Loop: start A here");
    QAction* loop = menu.addAction(loopItem + QStringLiteral("\tL"), this, &frmSpell::loopKey);
    loop->setCheckable(true);
    loop->setChecked(practice.loop.has_value());
    loop->setEnabled(practice.loop || loaded);

    QMenu* speeds = menu.addMenu(QStringLiteral("Practice speed (%1)").arg(speedText(practice.speed)));
    auto* speedGroup = new QActionGroup(speeds);
    for (const double speed : practiceSpeeds) {
        QAction* item = speeds->addAction(speedText(speed), this, [this, speed] { setPracticeSpeed(speed); });
        item->setCheckable(true);
        item->setChecked(speed == practice.speed);
        speedGroup->addAction(item);
    }

    menu.addAction(QStringLiteral("One frame back\t,"), this, [this] { stepOneFrame(-1); })->setEnabled(framesStep);
    menu.addAction(QStringLiteral("One frame forward\t."), this, [this] { stepOneFrame(+1); })->setEnabled(framesStep);

    if (practice.leftAtMs) {
        menu.addSeparator();
        menu.addAction(QStringLiteral("Resume at %1").arg(minutesSeconds(*practice.leftAtMs)), this,
                       &frmSpell::resumeWhereLeft);
    }
    menu.addSeparator();
    fillCountsMenu(menu);
    menu.addSeparator();
    fillTakesMenu(menu);
    menu.addSeparator();
    menu.addAction(QStringLiteral("Keys\t?"), this, &frmSpell::showKeySheet);
}

void frmSpell::contextMenuEvent(QContextMenuEvent* event)
{
    if (!videoArea().contains(event->pos())) {
        event->ignore();
        return;
    }
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("practiceMenu"));
    fillPracticeMenu(menu);
    menu.exec(event->globalPos());
}

}  // namespace kelvo
