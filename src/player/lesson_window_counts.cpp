// The counts over the lesson's video: K shows the current count (kept per
// lesson with the practice tools), T taps the tempo and the 1 in, the
// right-click menu corrects the grid (counts per cycle, twice or half as
// fast, the 1 a beat earlier or later, the beat found again) and turns the
// count-in on or off. A lesson with sound but no grid yet has its beat found
// on a thread of its own while the window goes on. While counts are on, L
// makes loops of whole cycles from a count 1, and each loop turn and each
// play from a pause is preceded by the last counts of a cycle, shown and
// heard while the picture holds. The grid and its changes are the
// LessonCounts'; the display only follows the position the video reports.
// With counts off, nothing here calls the video component.
#include <chrono>
#include <cmath>
#include <memory>

#include <QActionGroup>
#include <QMenu>
#include <QPointer>
#include <QTimer>

#include "media/count_clicks.h"
#include "media/frame_arithmetic.h"
#include "media/video_component.h"
#include "music/lesson_beats.h"
#include "player/button_faces.h"
#include "player/count_display.h"
#include "player/lesson_window.h"
#include "player/playback_steps.h"
#include "player/window_work.h"
#include "ui/corner_badge.h"
#include "ui/screen_reader.h"

namespace kelvo {

namespace {

const QString noLessonText = QStringLiteral("No lesson to count");
const QString noSoundText = QStringLiteral("This lesson has no sound to count");
const QString findingText = QStringLiteral("Finding the beat\u2026");

double secondsOfUnits(double units, double fps) { return units / (2 * fps); }
// The first unit of the frame that shows a time.
double unitsOfSeconds(double seconds, double fps) { return 2 * std::round(seconds * fps); }

}  // namespace

void frmSpell::createCountTools()
{
    countDisplay = new CountDisplay(MediaPlayer1->overlay());
    countInTimer = new QTimer(this);
    countInTimer->setObjectName(QStringLiteral("countInTimer"));
    countInTimer->setTimerType(Qt::PreciseTimer);
    connect(countInTimer, &QTimer::timeout, this, &frmSpell::countInTick);
    countInPlayTimer = new QTimer(this);
    countInPlayTimer->setObjectName(QStringLiteral("countInPlayTimer"));
    countInPlayTimer->setTimerType(Qt::PreciseTimer);
    countInPlayTimer->setSingleShot(true);
    connect(countInPlayTimer, &QTimer::timeout, this, &frmSpell::countInPlay);
    connect(MediaPlayer1, &VideoComponent::positionChanged, this, &frmSpell::countsFollow);
}

void frmSpell::flashBadge(const QString& message)
{
    practiceBadge->setBadgeText(message);
    announceToScreenReaders(*this, message);
    QTimer::singleShot(badgeMessageMs, this, [this, message] {
        if (practiceBadge->text() == message)
            showPracticeBadge();
    });
}

// What the display shows now: the count at the position shown, or why there
// is none.
void frmSpell::showCounts()
{
    if (countingIn_ || !countDisplay)
        return;  // the count-in has the display
    if (!practice().counts) {
        countDisplay->showNothing();
        return;
    }
    if (findingCode_ == lessonCounts_.code() && !findingCode_.empty()) {
        countDisplay->showMessage(findingText);
        return;
    }
    const std::optional<int> count =
        videoLoaded(*MediaPlayer1)
            ? lessonCounts_.countAt(secondsOfUnits(MediaPlayer1->position(), MediaPlayer1->framesPerSecond()))
            : std::nullopt;
    if (count)
        countDisplay->showCount(*count);
    else
        countDisplay->showNothing();
}

// The video reports the position it shows: the count follows, and a loop
// that came round to its start counts in again.
void frmSpell::countsFollow(double units)
{
    const double last = lastCountUnits_;
    lastCountUnits_ = units;
    if (!practice().counts)
        return;
    constexpr double nearStart = 10;  // five frames: where the first report after a loop's turn lands
    const bool loopTurned = MediaPlayer1->hasLoop() && MediaPlayer1->playerState() == VideoComponent::Playing &&
                            !Timer4->isActive() && !countingIn_ && units < last &&
                            units <= MediaPlayer1->loopStart() + nearStart && last > MediaPlayer1->loopStart() + nearStart;
    if (loopTurned && practice().countIn && lessonCounts_.hasGrid()) {
        // The picture holds at the loop's start while the counts lead in.
        MediaPlayer1->pause();
        if (MediaPlayer1->position() != MediaPlayer1->loopStart())
            MediaPlayer1->setPosition(MediaPlayer1->loopStart());
        if (startCountIn())
            return;
        MediaPlayer1->play();
    }
    showCounts();
}

// K.
void frmSpell::countsKey()
{
    if (practiceSession_.code().empty()) {
        flashBadge(noLessonText);
        return;
    }
    if (lessonCounts_.noSound()) {
        flashBadge(noSoundText);
        return;
    }
    const bool on = practiceSession_.toggle(&PracticeSettings::counts);
    if (!on)
        cancelCountIn();
    if (on && !lessonCounts_.hasGrid())
        findBeat(false);
    showCounts();
    showPracticeBadge();
    announceToScreenReaders(*this, on ? QStringLiteral("Counts on") : QStringLiteral("Counts off"));
}

// The beat of the current lesson found from its sound, away from the
// window's thread; the result is kept in its grid file by the analysis and
// taken in when it ends, if the lesson is still current.
void frmSpell::findBeat(bool again)
{
    const std::string code = lessonCounts_.code();
    if (code.empty() || findingCode_ == code)
        return;
    findingCode_ = code;
    const TrackerHints hints = again ? hintsFrom(lessonCounts_.stored()) : TrackerHints{};
    const LibraryFiles files = lessonCounts_.files();
    const int handChanges = lessonCounts_.handChanges();
    auto finding = std::make_shared<BeatFinding>();
    startWindowWork(
        this, "beatFinding", [code, files, hints, finding] { *finding = findLessonBeats(code, files, hints); },
        [this, code, handChanges, finding] { beatFound(code, handChanges, *finding); });
    showCounts();
}

void frmSpell::beatFound(const std::string& code, int handChangesAtStart, const BeatFinding& finding)
{
    if (findingCode_ == code)
        findingCode_.clear();
    if (code != lessonCounts_.code())
        return;  // another lesson is current: its file has the result
    if (lessonCounts_.handChanges() != handChangesAtStart) {
        // The grid was set by hand meanwhile: that one stays, in the file too.
        lessonCounts_.keepAgain();
        showCounts();
        return;
    }
    const bool hadGrid = lessonCounts_.hasGrid();
    lessonCounts_.adopt(code, finding);
    QString news;
    switch (finding.outcome) {
    case BeatFinding::Outcome::found:
        news = QStringLiteral("Counts: %1").arg(lessonCounts_.grid().countsPerCycle);
        break;
    case BeatFinding::Outcome::noSound: news = noSoundText; break;
    case BeatFinding::Outcome::noBeat: news = QStringLiteral("No beat found in this lesson"); break;
    case BeatFinding::Outcome::failed: news = QStringLiteral("The beat could not be found"); break;
    }
    // Without a grid there is nothing to count: the counts go off again.
    if (!lessonCounts_.hasGrid() && practice().counts && !hadGrid)
        practiceSession_.toggle(&PracticeSettings::counts);
    showCounts();
    if (finding.outcome == BeatFinding::Outcome::found)
        announceToScreenReaders(*this, news);
    else
        flashBadge(news);
}

// T.
void frmSpell::tapKey()
{
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    tapAt(std::chrono::duration<double>(now).count());
}

void frmSpell::tapAt(double clockSeconds)
{
    if (practiceSession_.code().empty()) {
        flashBadge(noLessonText);
        return;
    }
    if (lessonCounts_.noSound()) {
        flashBadge(noSoundText);
        return;
    }
    if (!videoLoaded(*MediaPlayer1)) {
        flashBadge(QStringLiteral("Play the lesson to tap along"));
        return;
    }
    const double fps = MediaPlayer1->framesPerSecond();
    const bool playing = MediaPlayer1->playerState() == VideoComponent::Playing;
    const bool set = lessonCounts_.tap(clockSeconds, secondsOfUnits(MediaPlayer1->position(), fps),
                                       playing ? MediaPlayer1->practiceSpeed() : 1.0,
                                       secondsOfUnits(MediaPlayer1->length(), fps));
    if (!set) {
        flashBadge(QStringLiteral("Tap %1").arg(lessonCounts_.tapsInRun()));
        return;
    }
    showCounts();
    flashBadge(QStringLiteral("Tapped: %1 beats a minute").arg(std::lround(gridTempo(lessonCounts_.grid()))));
}

void frmSpell::correctCounts(bool changed, const QString& news)
{
    if (!changed)
        return;
    showCounts();
    announceToScreenReaders(*this, news);
}

void frmSpell::setCountsPerCycle(int counts)
{
    correctCounts(lessonCounts_.setCountsPerCycle(counts), QStringLiteral("Counts: %1").arg(counts));
}
void frmSpell::countTwiceAsFast()
{
    correctCounts(lessonCounts_.change(&kelvo::countTwiceAsFast), QStringLiteral("Counting twice as fast"));
}
void frmSpell::countHalfAsFast()
{
    correctCounts(lessonCounts_.change(&kelvo::countHalfAsFast), QStringLiteral("Counting half as fast"));
}
void frmSpell::oneBeatEarlier()
{
    correctCounts(lessonCounts_.change(&kelvo::oneBeatEarlier), QStringLiteral("1 one beat earlier"));
}
void frmSpell::oneBeatLater()
{
    correctCounts(lessonCounts_.change(&kelvo::oneBeatLater), QStringLiteral("1 one beat later"));
}

void frmSpell::findBeatAgain()
{
    if (lessonCounts_.code().empty())
        return;
    findBeat(true);
}

void frmSpell::toggleCountIn()
{
    if (practiceSession_.code().empty())
        return;
    const bool on = practiceSession_.toggle(&PracticeSettings::countIn);
    if (!on)
        cancelCountIn();
    announceToScreenReaders(*this, on ? QStringLiteral("Count-in on") : QStringLiteral("Count-in off"));
}

// L with counts on: A at the count 1 nearest the frame shown, B at the end of
// the whole cycles after A nearest the frame shown (at least one cycle).
std::optional<double> frmSpell::loopPointInCounts(std::optional<double> unitsShown) const
{
    if (!unitsShown || !practice().counts || !lessonCounts_.hasGrid() || practice().loop)
        return unitsShown;
    const double fps = MediaPlayer1->framesPerSecond();
    const double shown = secondsOfUnits(*unitsShown, fps);
    const std::optional<double> a = practiceSession_.loopStartUnits();
    if (!a) {
        const std::optional<double> one = nearestOne(lessonCounts_.grid(), shown);
        return one ? std::optional(unitsOfSeconds(*one, fps)) : unitsShown;
    }
    return unitsOfSeconds(endOfWholeCycles(lessonCounts_.grid(), secondsOfUnits(*a, fps), shown), fps);
}

bool frmSpell::startCountIn()
{
    if (!practice().counts || !practice().countIn || !lessonCounts_.hasGrid() || !videoLoaded(*MediaPlayer1))
        return false;
    const std::vector<int> counts = lessonCounts_.countInCounts();
    const double speed = MediaPlayer1->practiceSpeed() > 0 ? MediaPlayer1->practiceSpeed() : 1.0;
    // At the tempo the lesson will be heard at.
    const double beatSeconds = lessonCounts_.beatSeconds() / speed;
    if (counts.empty() || !(beatSeconds > 0))
        return false;
    if (!countInSound_.start) {
        auto* clicks = new CountClicks(this);
        countInSound_.start = [clicks](int n, double beat) {
            clicks->countIn(n, beat);
            return countInLeadSeconds;
        };
        countInSound_.stop = [clicks] { clicks->stop(); };
        // The counts that follow and the play keep time with the clicks as
        // their engine starts them, not as they were asked for.
        connect(clicks, &CountClicks::sounding, this, [this] {
            if (!countingIn_)
                return;
            if (countInNext_ == 1 && countInTimer->isActive())
                countInTimer->start();
            if (countInPlayTimer->isActive())
                countInPlayTimer->start();
        });
    }
    countingIn_ = true;
    countInCounts_ = counts;
    countInNext_ = 0;
    // The clicks are one sound of their own, a beat apart; the counts shown
    // follow them beat by beat.
    const double lead = countInSound_.start(static_cast<int>(counts.size()), beatSeconds);
    MediaPlayer1->readyToPlay();
    countInTimer->setInterval(static_cast<int>(std::lround(beatSeconds * 1000)));
    countInTimer->start();
    // The lesson is heard one beat after the last click.
    const double playSeconds = lead + static_cast<double>(counts.size()) * beatSeconds;
    countInPlayTimer->start(static_cast<int>(std::lround(playSeconds * 1000)));
    countInTick();
    return true;
}

// One beat of the count-in: the next count shown.
void frmSpell::countInTick()
{
    if (!countingIn_ || countInNext_ >= countInCounts_.size()) {
        countInTimer->stop();
        return;
    }
    const bool first = countInNext_ == 0;
    countDisplay->showCountIn(countInCounts_[countInNext_++], first);
}

// The end of the count-in: the play.
void frmSpell::countInPlay()
{
    if (!countingIn_)
        return;
    countInTimer->stop();
    countingIn_ = false;
    showCounts();
    MediaPlayer1->play();
}

bool frmSpell::cancelCountIn()
{
    if (!countingIn_)
        return false;
    countingIn_ = false;
    countInTimer->stop();
    countInPlayTimer->stop();
    if (countInSound_.stop)
        countInSound_.stop();
    showCounts();
    return true;
}

void frmSpell::fillCountsMenu(QMenu& menu)
{
    const bool lesson = !practiceSession_.code().empty();
    const bool grid = lessonCounts_.hasGrid();
    const PracticeSettings& practice = practiceSession_.settings();

    QAction* counts = menu.addAction(QStringLiteral("Counts\tK"), this, &frmSpell::countsKey);
    counts->setCheckable(true);
    counts->setChecked(practice.counts);
    counts->setEnabled(lesson && !lessonCounts_.noSound());

    auto* group = new QActionGroup(&menu);
    for (const int perCycle : offeredCountsPerCycle) {
        QAction* item = menu.addAction(QStringLiteral("Counts: %1").arg(perCycle), this,
                                       [this, perCycle] { setCountsPerCycle(perCycle); });
        item->setCheckable(true);
        item->setChecked(grid && lessonCounts_.grid().countsPerCycle == perCycle);
        item->setEnabled(grid);
        group->addAction(item);
    }
    menu.addAction(QStringLiteral("Count twice as fast"), this, &frmSpell::countTwiceAsFast)->setEnabled(grid);
    menu.addAction(QStringLiteral("Count half as fast"), this, &frmSpell::countHalfAsFast)->setEnabled(grid);
    menu.addAction(QStringLiteral("1 one beat earlier"), this, &frmSpell::oneBeatEarlier)->setEnabled(grid);
    menu.addAction(QStringLiteral("1 one beat later"), this, &frmSpell::oneBeatLater)->setEnabled(grid);
    menu.addAction(QStringLiteral("Find the beat again"), this, &frmSpell::findBeatAgain)
        ->setEnabled(lesson && !findingBeat());
    QAction* countIn = menu.addAction(QStringLiteral("Count-in"), this, &frmSpell::toggleCountIn);
    countIn->setCheckable(true);
    countIn->setChecked(practice.countIn);
    countIn->setEnabled(lesson);
}

}  // namespace kelvo
