// A student's takes beside the lesson: "Compare with my take…" in the video
// area's right-click menu adds a video of the student, copied into the
// library and lined up with the lesson by the music on a thread of its own;
// Y cycles the view (the lesson alone, side by side, the take as a ghost
// over the lesson), kept per lesson with the practice tools; < and > shift
// the take one frame against the lesson, kept in the alignment file at once;
// the menu picks the take shown when there are several, and removes it.
// The take's picture follows the lesson's clock (the TakeStage on the
// video's overlay); the lesson's picture moves into the left half side by
// side. While no take is shown nothing here calls the video component, makes
// a second engine or writes a file.
#include <cmath>
#include <memory>
#include <optional>
#include <utility>

#include <QActionGroup>
#include <QFileDialog>
#include <QMenu>

#include "intake/lesson_takes.h"
#include "media/mpv_take_video.h"
#include "media/video_component.h"
#include "player/lesson_window.h"
#include "player/lesson_window_remote.h"
#include "player/playback_steps.h"
#include "player/take_stage.h"
#include "player/window_work.h"
#include "ui/corner_badge.h"
#include "ui/screen_reader.h"

namespace kelvo {

namespace {

const QString notLinedUpText = QStringLiteral("Could not line up by the music: use < and >");
const QString noTakeText = QStringLiteral("No take of this lesson yet: right-click, Compare with my take\u2026");
const QString liningUpText = QStringLiteral("Lining up your take by the music\u2026");

const QRectF wholeBox(0, 0, 1, 1);
const QRectF leftHalf(0, 0, 0.5, 1);

// "+3.040 s".
QString offsetText(long ms)
{
    return QStringLiteral("%1%2 s").arg(ms < 0 ? QStringLiteral("\u2212") : QStringLiteral("+"))
        .arg(QString::number(std::labs(ms) / 1000.0, 'f', 3));
}

QString viewName(TakeView view)
{
    switch (view) {
    case TakeView::alone: return QStringLiteral("Lesson alone");
    case TakeView::sideBySide: return QStringLiteral("Side by side");
    case TakeView::ghost: return QStringLiteral("Ghost");
    }
    return {};
}

}  // namespace

void frmSpell::createTakeTools()
{
    // First on the overlay, so that the badge and the counts lie over the take.
    takeStage = new TakeStage(MediaPlayer1->overlay(), [this] { return takeMaker_(); });
    takeMaker_ = [] { return std::make_unique<MpvTakeVideo>(); };
    chooseTakeFile_ = [this] {
        return QFileDialog::getOpenFileName(this, QStringLiteral("Compare with my take"), QString(),
                                            QStringLiteral("Videos (*.mp4 *.m4v *.mkv *.webm *.mov *.avi *.mpg "
                                                           "*.mpeg *.vob *.ts *.mts *.m2ts);;All files (*)"));
    };
    auto follow = [this] { takesFollow(); };
    connect(MediaPlayer1, &VideoComponent::positionChanged, this, follow);
    connect(MediaPlayer1, &VideoComponent::playStateChanged, this, follow);
}

// The lesson just made current: its takes, and its kept view.
void frmSpell::openTakes()
{
    takes_ = practiceSession_.code().empty() ? std::vector<LessonTake>{}
                                             : readTakesFile(practiceSession_.code(), lessonCounts_.files());
    if (takeStage->takeFile() != takePath())
        takeStage->setTake(QString(), 0);
    takeStage->setMirrored(practice().mirrored);
    showTake();
}

const LessonTake* frmSpell::shownTake() const
{
    if (takes_.empty())
        return nullptr;
    if (const auto picked = practice().take) {
        for (const LessonTake& take : takes_)
            if (take.number == *picked)
                return &take;
    }
    return &takes_.back();  // the last added
}

QString frmSpell::takePath() const
{
    const LessonTake* take = shownTake();
    return take ? QString::fromLocal8Bit((lessonCounts_.files().mediaFolder + take->fileName).c_str()) : QString();
}

// What shows now: the take in the view kept, while the lesson's video is
// loaded; the lesson's picture in the left half side by side.
void frmSpell::showTake()
{
    const TakeView view = practice().takeView;
    const bool lessonShown = videoLoaded(*MediaPlayer1);
    const LessonTake* take = shownTake();
    if (view != TakeView::alone && take && lessonShown) {
        if (!takeStage->setTake(takePath(), take->offsetMs))
            flashBadge(QStringLiteral("Take %1 cannot be shown").arg(take->number));
    }
    takeStage->setView(view);
    takeStage->setLessonShown(lessonShown);
    const bool shown = takeStage->isVisibleTo(takeStage->parentWidget());
    const QRectF area = shown && view == TakeView::sideBySide ? leftHalf : wholeBox;
    if (MediaPlayer1->pictureArea() != area)
        MediaPlayer1->setPictureArea(area);
    if (shown)
        takesFollow();
    showPracticeBadge();
}

// The lesson moved, started or held: the take follows it.
void frmSpell::takesFollow()
{
    if (!takeStage || !takeStage->take() || !videoLoaded(*MediaPlayer1))
        return;
    const double fps = MediaPlayer1->framesPerSecond();
    const double lessonSeconds = MediaPlayer1->position() / (2 * fps);
    const bool playing = MediaPlayer1->playerState() == VideoComponent::Playing;
    // The loop's section first, so that the take may show its frame from it.
    takesSection();
    takeStage->follow(lessonSeconds, playing, MediaPlayer1->practiceSpeed());
}

// The lesson's loop, or none, told to the take shown (the stage passes on changes only).
void frmSpell::takesSection()
{
    if (!takeStage || !takeStage->take() || !videoLoaded(*MediaPlayer1))
        return;
    const double unitsPerSecond = 2 * MediaPlayer1->framesPerSecond();
    std::optional<std::pair<double, double>> loop;
    if (MediaPlayer1->hasLoop())
        loop = std::pair(MediaPlayer1->loopStart() / unitsPerSecond, MediaPlayer1->loopEnd() / unitsPerSecond);
    takeStage->setLessonSection(loop);
}

// Y.
void frmSpell::takeViewKey()
{
    if (!shownTake()) {
        flashBadge(noTakeText);
        return;
    }
    switch (practice().takeView) {
    case TakeView::alone: setTakeView(TakeView::sideBySide); break;
    case TakeView::sideBySide: setTakeView(TakeView::ghost); break;
    case TakeView::ghost: setTakeView(TakeView::alone); break;
    }
}

void frmSpell::setTakeView(TakeView view)
{
    if (!practiceSession_.set(&PracticeSettings::takeView, view))
        return;
    showTake();
    announceToScreenReaders(*this, viewName(view));
}

// < (-1) and > (+1): the take one frame of the lesson earlier or later
// against it, kept at once.
void frmSpell::shiftTake(int frames)
{
    const LessonTake* shown = shownTake();
    if (!shown) {
        flashBadge(noTakeText);
        return;
    }
    const long frameMs = std::lround(1000.0 / MediaPlayer1->framesPerSecond());
    for (LessonTake& take : takes_) {
        if (take.number != shown->number)
            continue;
        const long offset = take.offsetMs + frames * frameMs;
        if (std::labs(offset) > largestTakeOffsetMs)
            return;
        take.offsetMs = offset;
        take.linedUp = false;
        take.shiftedByHand = true;
        if (!writeTakesFile(practiceSession_.code(), takes_, lessonCounts_.files()))
            flashBadge(QStringLiteral("The take's offset could not be kept"));
        takeStage->setOffset(offset);
        takesFollow();
        flashBadge(QStringLiteral("Take %1: %2").arg(take.number).arg(offsetText(offset)));
        return;
    }
}

void frmSpell::pickTake(int number)
{
    // The last added is shown without a pick.
    const std::optional<int> pick =
        !takes_.empty() && takes_.back().number == number ? std::nullopt : std::optional<int>(number);
    if (!practiceSession_.set(&PracticeSettings::take, pick) && shownTake() && shownTake()->number == number)
        return;
    if (practice().takeView == TakeView::alone)
        practiceSession_.set(&PracticeSettings::takeView, TakeView::sideBySide);
    showTake();
    announceToScreenReaders(*this, QStringLiteral("Take %1").arg(number));
}

void frmSpell::removeShownTake()
{
    const LessonTake* shown = shownTake();
    if (!shown)
        return;
    const int number = shown->number;
    takeStage->setTake(QString(), 0);  // the file goes: its engine lets go of it first
    const IntakeResult removed =
        removeTake(QString::fromStdString(practiceSession_.code()), number, lessonCounts_.files());
    if (!removed.done()) {
        flashBadge(QString::fromStdString(removed.reason));
        showTake();
        return;
    }
    if (practice().take == number)
        practiceSession_.set(&PracticeSettings::take, std::optional<int>());
    takes_ = readTakesFile(practiceSession_.code(), lessonCounts_.files());
    if (takes_.empty())
        practiceSession_.set(&PracticeSettings::takeView, TakeView::alone);
    showTake();
    flashBadge(QStringLiteral("Take %1 removed").arg(number));
}

// "Compare with my take…": a video picked, then added and lined up away from
// the window's thread.
void frmSpell::CompareWithTake_Click()
{
    if (practiceSession_.code().empty() || !addingTakeCode_.empty())
        return;
    const QString video = chooseTakeFile_ ? chooseTakeFile_() : QString();
    if (!video.isEmpty())
        addTakeFile(video);
}

void frmSpell::addTakeFile(const QString& video)
{
    const std::string code = practiceSession_.code();
    if (code.empty() || !addingTakeCode_.empty())
        return;
    addingTakeCode_ = code;
    const LibraryFiles files = lessonCounts_.files();
    auto adding = std::make_shared<TakeAdding>();
    startWindowWork(
        this, "takeAdding",
        [code, video, files, adding] { *adding = addTake(QString::fromStdString(code), video, files); },
        [this, code, adding] { takeAdded(code, *adding); });
    showPracticeBadge();
    announceToScreenReaders(*this, liningUpText);
}

void frmSpell::takeAdded(const std::string& code, const TakeAdding& adding)
{
    addingTakeCode_.clear();
    showPracticeBadge();
    if (!adding.result.done()) {
        flashBadge(QString::fromStdString(adding.result.reason));
        return;
    }
    if (code != practiceSession_.code())
        return;  // another lesson is current: the take waits with its own
    takes_ = readTakesFile(code, lessonCounts_.files());
    // The new take is the last added: it shows, side by side unless a view is on.
    practiceSession_.set(&PracticeSettings::take, std::optional<int>());
    if (practice().takeView == TakeView::alone)
        practiceSession_.set(&PracticeSettings::takeView, TakeView::sideBySide);
    showTake();
    flashBadge(adding.take.linedUp ? QStringLiteral("Take %1 lined up by the music").arg(adding.take.number)
                                   : notLinedUpText);
}

QString frmSpell::takeBadgeText() const
{
    if (!addingTakeCode_.empty() && addingTakeCode_ == practiceSession_.code())
        return liningUpText;
    const LessonTake* take = shownTake();
    if (practice().takeView == TakeView::alone || !take)
        return {};
    // Until it is lined up by hand, a take the music did not line up says so.
    if (!take->linedUp && !take->shiftedByHand)
        return notLinedUpText;
    return viewName(practice().takeView);
}

void frmSpell::fillTakesMenu(QMenu& menu)
{
    const bool lesson = !practiceSession_.code().empty();
    menu.addAction(QStringLiteral("Compare with my take\u2026"), this, &frmSpell::CompareWithTake_Click)
        ->setEnabled(lesson && addingTakeCode_.empty());
    const LessonTake* shown = shownTake();
    if (!shown)
        return;
    QMenu* views = menu.addMenu(QStringLiteral("Take view (%1)\tY").arg(viewName(practice().takeView)));
    auto* viewGroup = new QActionGroup(views);
    for (const TakeView view : {TakeView::alone, TakeView::sideBySide, TakeView::ghost}) {
        QAction* item = views->addAction(viewName(view), this, [this, view] { setTakeView(view); });
        item->setCheckable(true);
        item->setChecked(view == practice().takeView);
        viewGroup->addAction(item);
    }
    if (takes_.size() > 1) {
        QMenu* picks = menu.addMenu(QStringLiteral("Take shown (%1)").arg(shown->number));
        auto* pickGroup = new QActionGroup(picks);
        for (const LessonTake& take : takes_) {
            const int number = take.number;
            QAction* item = picks->addAction(QStringLiteral("Take %1 (%2)").arg(number).arg(offsetText(take.offsetMs)),
                                             this, [this, number] { pickTake(number); });
            item->setCheckable(true);
            item->setChecked(number == shown->number);
            pickGroup->addAction(item);
        }
    }
    menu.addAction(QStringLiteral("Take one frame earlier\t<"), this, [this] { shiftTake(-1); });
    menu.addAction(QStringLiteral("Take one frame later\t>"), this, [this] { shiftTake(+1); });
    menu.addAction(QStringLiteral("Remove take %1").arg(shown->number), this, &frmSpell::removeShownTake);
}

}  // namespace kelvo
