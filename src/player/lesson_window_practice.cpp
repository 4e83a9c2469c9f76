// The practice tools of the lesson window: mirror, practice speed, the
// section loop A-B, frame steps and resuming where the lesson was left; the
// right-click menu of the video area that offers them, the badge that says
// which are on, and the lesson's practice file that keeps them. While none
// is used, nothing here calls the video component or writes a file.
#include <algorithm>
#include <cmath>
#include <iterator>

#include <QActionGroup>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTimer>

#include "builds/layout_column.h"
#include "media/video_component.h"
#include "player/button_faces.h"
#include "player/lesson_window.h"
#include "player/playback_steps.h"
#include "ui/corner_badge.h"
#include "ui/lesson_list_box.h"
#include "ui/screen_reader.h"
#include "ui/window_controls.h"
#include "ui/window_label.h"

namespace kelvo {

namespace {

// A lesson counts as left partway when more than this many units (a second
// at 25 frames a second) lie on each side of the place it was left.
constexpr double partwayUnits = 50;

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

}  // namespace

void frmSpell::createPracticeTools()
{
    // On the video's overlay: over the video area's corner in the window,
    // over the screen's in full screen.
    practiceBadge = new CornerBadge(QStringLiteral("practiceBadge"), MediaPlayer1->overlay());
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

long frmSpell::millisecondsOf(double units) const
{
    return std::lround(units * 500.0 / MediaPlayer1->framesPerSecond());
}

double frmSpell::unitsOf(long milliseconds) const
{
    return std::round(double(milliseconds) * MediaPlayer1->framesPerSecond() / 500.0);
}

// The lesson just made current: its kept tools replace the last lesson's.
void frmSpell::restorePractice()
{
    const auto code = currentCode();
    practiceCode_ = code.value_or(std::string());
    practice_ = code ? readPracticeFile(*code) : PracticeSettings{};
    loopStartUnits_.reset();
    // The component keeps mirror and speed across loads; the loop is given
    // to each video as it loads.
    if (MediaPlayer1->mirrored() != practice_.mirrored)
        MediaPlayer1->setMirrored(practice_.mirrored);
    if (MediaPlayer1->practiceSpeed() != practice_.speed)
        MediaPlayer1->setPracticeSpeed(practice_.speed);
    showPracticeBadge();
}

// A video of the current lesson has just loaded.
void frmSpell::armPractice()
{
    loopStartUnits_.reset();
    if (practice_.loop)
        MediaPlayer1->setLoop(unitsOf(practice_.loop->aMs), unitsOf(practice_.loop->bMs));
    showPracticeBadge();
}

// The current lesson is about to be stopped or left: where it was is kept,
// for lessons whose tools are kept anyway.
void frmSpell::rememberWhereLeft()
{
    if (practiceCode_.empty() || !videoLoaded(*MediaPlayer1))
        return;
    const double position = MediaPlayer1->position();
    const bool partway = position > partwayUnits && position + partwayUnits < MediaPlayer1->length();
    const std::optional<long> leftAt = partway ? std::optional(millisecondsOf(position)) : std::nullopt;
    if (leftAt == practice_.leftAtMs)
        return;
    practice_.leftAtMs = leftAt;
    keepPractice();
}

void frmSpell::keepPractice()
{
    // A lesson on which no tool was ever used gets no file.
    if (practiceCode_.empty() || (!practice_.toolsOn() && !hasPracticeFile(practiceCode_)))
        return;
    // A file that cannot be written only means the tools are not kept.
    writePracticeFile(practiceCode_, practice_);
}

QString frmSpell::practiceBadgeText() const
{
    QStringList parts;
    if (practice_.mirrored)
        parts << QStringLiteral("Mirrored");
    if (practice_.speed != normalPracticeSpeed)
        parts << speedText(practice_.speed);
    if (practice_.loop)
        parts << QStringLiteral("Loop %1\u2013%2")
                     .arg(minutesSecondsTenths(practice_.loop->aMs), minutesSecondsTenths(practice_.loop->bMs));
    else if (loopStartUnits_)
        parts << QStringLiteral("Loop %1\u2013").arg(minutesSecondsTenths(millisecondsOf(*loopStartUnits_)));
    return parts.join(QStringLiteral(" \u00b7 "));
}

void frmSpell::showPracticeBadge() { practiceBadge->setBadgeText(practiceBadgeText()); }

// M: the picture flipped left to right, or back.
void frmSpell::toggleMirror()
{
    practice_.mirrored = !practice_.mirrored;
    MediaPlayer1->setMirrored(practice_.mirrored);
    keepPractice();
    showPracticeBadge();
    announceToScreenReaders(*this, practice_.mirrored ? QStringLiteral("Mirrored") : QStringLiteral("Mirror off"));
}

// [ and ]: one step along the practice speeds.
void frmSpell::stepPracticeSpeed(int steps)
{
    const auto* first = std::begin(practiceSpeeds);
    const auto* last = std::end(practiceSpeeds) - 1;
    const auto* now = std::lower_bound(first, last, practice_.speed);
    setPracticeSpeed(*std::clamp(now + steps, first, last));
}

// Backspace (1×) and the menu's speeds.
void frmSpell::setPracticeSpeed(double speed)
{
    if (speed == practice_.speed)
        return;
    practice_.speed = speed;
    MediaPlayer1->setPracticeSpeed(speed);
    keepPractice();
    showPracticeBadge();
    announceToScreenReaders(*this, QStringLiteral("Speed ") + speedText(speed));
}

// L: loop start A at the frame shown; then end B, and the loop runs from A;
// then the loop off, playing on from where it is.
void frmSpell::loopKey()
{
    QString news;
    if (practice_.loop) {
        practice_.loop.reset();
        loopStartUnits_.reset();
        MediaPlayer1->clearLoop();
        news = QStringLiteral("Loop off");
    } else if (!videoLoaded(*MediaPlayer1)) {
        return;  // no frame to mark
    } else if (!loopStartUnits_) {
        loopStartUnits_ = MediaPlayer1->position();
        news = QStringLiteral("Loop start");
    } else {
        const double a = std::min(*loopStartUnits_, MediaPlayer1->position());
        const double b = std::max(*loopStartUnits_, MediaPlayer1->position());
        if (a == b)
            return;  // a section needs two frames: B waits for another one
        loopStartUnits_.reset();
        practice_.loop = PracticeLoop{millisecondsOf(a), millisecondsOf(b)};
        MediaPlayer1->setLoop(a, b);
        MediaPlayer1->setPosition(a);
        news = QStringLiteral("Loop on");
    }
    keepPractice();
    showPracticeBadge();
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
}

// The menu's "Resume at m:ss": the lesson plays on from where it was left.
void frmSpell::resumeWhereLeft()
{
    if (!practice_.leftAtMs)
        return;
    const long leftAt = *practice_.leftAtMs;
    if (!videoLoaded(*MediaPlayer1))
        Label2_Click();
    if (!videoLoaded(*MediaPlayer1))
        return;
    MediaPlayer1->setPositionUnit(1);
    MediaPlayer1->setPosition(unitsOf(leftAt));
}

void frmSpell::fillPracticeMenu(QMenu& menu)
{
    const bool loaded = videoLoaded(*MediaPlayer1);
    const bool framesStep = loaded && !Timer4->isActive() && !isShown(PauseNot);

    QAction* mirror = menu.addAction(QStringLiteral("Mirror\tM"), this, &frmSpell::toggleMirror);
    mirror->setCheckable(true);
    mirror->setChecked(practice_.mirrored);

    QString loopText;
    if (practice_.loop)
        loopText = QStringLiteral("Loop %1\u2013%2")
                       .arg(minutesSecondsTenths(practice_.loop->aMs), minutesSecondsTenths(practice_.loop->bMs));
    else if (loopStartUnits_)
        loopText = QStringLiteral("Loop: end B here");
    else
        loopText = QStringLiteral("Loop: start A here");
    QAction* loop = menu.addAction(loopText + QStringLiteral("\tL"), this, &frmSpell::loopKey);
    loop->setCheckable(true);
    loop->setChecked(practice_.loop.has_value());
    loop->setEnabled(practice_.loop || loaded);

    QMenu* speeds = menu.addMenu(QStringLiteral("Practice speed (%1)").arg(speedText(practice_.speed)));
    auto* speedGroup = new QActionGroup(speeds);
    for (const double speed : practiceSpeeds) {
        QAction* item = speeds->addAction(speedText(speed), this, [this, speed] { setPracticeSpeed(speed); });
        item->setCheckable(true);
        item->setChecked(speed == practice_.speed);
        speedGroup->addAction(item);
    }

    menu.addAction(QStringLiteral("One frame back\t,"), this, [this] { stepOneFrame(-1); })->setEnabled(framesStep);
    menu.addAction(QStringLiteral("One frame forward\t."), this, [this] { stepOneFrame(+1); })->setEnabled(framesStep);

    if (practice_.leftAtMs) {
        menu.addSeparator();
        menu.addAction(QStringLiteral("Resume at %1").arg(minutesSeconds(*practice_.leftAtMs)), this,
                       &frmSpell::resumeWhereLeft);
    }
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
