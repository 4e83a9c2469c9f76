/*
 * Draws a take's frames over the lesson video and keeps the take in step with the lesson's clock.
 * setTake() makes or drops the engine, and take_ being null is what the other methods test before
 * they touch it. Each follow() works out the due time and the side of the take it falls on, then
 * has the engine hold, start or catch up; paintEvent() later reads that side to choose between a
 * frame and a caption. Changes of file, offset or loop all go through sendSection(), which speaks
 * to the engine only when the section differs.
 */
#include "player/take_stage.h"

#include <algorithm>

#include <QEvent>
#include <QPainter>

#include "media/take_video.h"

namespace kelvo {

namespace {

constexpr double ghostStrength = 0.5;
constexpr double captionShare = 0.06;  // of the box's height
constexpr int smallestCaptionPixels = 12;

}  // namespace

TakeStage::TakeStage(QWidget* overlay, TakeMaker maker) : QWidget(overlay), maker_(std::move(maker))
{
    setObjectName(QStringLiteral("takeStage"));
    // Clicks go through the stage to what lies beneath it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    if (overlay)
        overlay->installEventFilter(this);
    hide();
    place();
}

TakeStage::~TakeStage() = default;

bool TakeStage::setTake(const QString& path, long offsetMs)
{
    offsetMs_ = offsetMs;
    // The same file with its engine still there only needs its section lined up again; reloading
    // it would lose its place.
    if (path == path_ && (path.isEmpty() || take_)) {
        sendSection();
        return !path.isEmpty();
    }
    // path_ stays empty until the file has loaded, so a failure below leaves no take named and
    // sendSection() has nothing to do.
    path_.clear();
    sectionSent_.reset();  // a new file, or none: its section is told again
    if (path.isEmpty()) {
        take_.reset();
        showOrHide();
        return false;
    }
    if (!take_ && maker_)
        take_ = maker_();
    if (!take_ || !take_->setFile(path)) {
        take_.reset();
        showOrHide();
        return false;
    }
    path_ = path;
    connect(take_.get(), &TakeVideo::frameChanged, this, qOverload<>(&QWidget::update));
    fitDrawSize();
    sendSection();
    showOrHide();
    return true;
}

void TakeStage::setOffset(long offsetMs)
{
    offsetMs_ = offsetMs;
    sendSection();
}

void TakeStage::setLessonSection(std::optional<std::pair<double, double>> lessonSeconds)
{
    lessonSection_ = lessonSeconds;
    sendSection();
}

void TakeStage::sendSection()
{
    if (!take_ || path_.isEmpty())
        return;
    std::optional<std::pair<double, double>> wanted;
    // A loop from 10 to 12 seconds with an offset of 500 ms becomes 10.5 to 12.5 in the take's own
    // time.
    if (lessonSection_)
        wanted = std::pair(takes::dueSeconds(lessonSection_->first, offsetMs_),
                           takes::dueSeconds(lessonSection_->second, offsetMs_));
    if (wanted == sectionSent_)
        return;
    sectionSent_ = wanted;
    if (wanted)
        take_->setSection(wanted->first, wanted->second);
    else
        take_->clearSection();
}

void TakeStage::setView(TakeView view)
{
    if (view == view_)
        return;
    view_ = view;
    fitDrawSize();
    showOrHide();
    update();
}

void TakeStage::setMirrored(bool on)
{
    mirrored_ = on;
    update();
}

void TakeStage::setLessonShown(bool shown)
{
    lessonShown_ = shown;
    showOrHide();
}

void TakeStage::showOrHide()
{
    // The engine's presence, the view and the lesson's video must all agree; setters of any of
    // them call this again.
    const bool shows = take_ && view_ != TakeView::alone && lessonShown_;
    if (shows == isVisible())
        return;
    if (shows) {
        place();
        show();
    } else {
        hide();
    }
}

void TakeStage::follow(double lessonSeconds, bool lessonPlaying, double speed)
{
    if (!take_)
        return;
    due_ = takes::dueSeconds(lessonSeconds, offsetMs_);
    const takes::Side side = takes::sideOf(due_, take_->length());
    if (side != side_) {
        side_ = side;
        update();
    }
    if (side != takes::Side::inside) {
        // Its nearest picture waits, paused, for the moment it has one.
        take_->showAt(side == takes::Side::before ? 0.0 : take_->length());
        return;
    }
    if (!lessonPlaying) {
        take_->showAt(due_);
    } else if (!take_->playing() || speed != playingSpeed_) {
        // A new practice speed starts the take afresh at its due time: the
        // engine changing speed falls behind by frames, which nudges of its
        // speed would take seconds to make up at half speed.
        take_->playFrom(due_, speed);
    } else {
        take_->follow(due_, speed);
    }
    // Zero while the lesson is held differs from any real practice speed, so the next call that
    // plays takes the playFrom() branch.
    playingSpeed_ = lessonPlaying ? speed : 0.0;
}

QString TakeStage::caption() const
{
    if (!take_)
        return {};
    switch (side_) {
    case takes::Side::before: return QStringLiteral("before your take");
    case takes::Side::after: return QStringLiteral("after your take");
    case takes::Side::inside: return {};
    }
    return {};
}

QRect TakeStage::takeBox() const
{
    // The right half takes the odd pixel: a width of 801 gives a box from 400 that is 401 wide.
    if (view_ == TakeView::sideBySide)
        return QRect(width() / 2, 0, width() - width() / 2, height());
    return rect();
}

QRect TakeStage::fittedPicture() const
{
    const QRect box = takeBox();
    QSize picture = take_ ? take_->pictureSize() : QSize();
    // Until the engine knows its picture size the whole box stands in, as an empty size has no
    // proportions to scale by.
    if (picture.isEmpty())
        picture = box.size();
    picture.scale(box.size(), Qt::KeepAspectRatio);
    QRect fitted(QPoint(0, 0), picture);
    fitted.moveCenter(box.center());
    return fitted;
}

void TakeStage::fitDrawSize()
{
    if (!take_)
        return;
    // The engine draws in device pixels: a fitted picture of 400 by 225 at a ratio of 2 asks for
    // 800 by 450.
    const qreal ratio = devicePixelRatioF();
    const QSize size = fittedPicture().size();
    take_->setDrawSize(QSize(qRound(size.width() * ratio), qRound(size.height() * ratio)));
}

void TakeStage::place()
{
    if (parentWidget())
        setGeometry(parentWidget()->rect());
}

bool TakeStage::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize) {
        // The stage is resized first, because fitDrawSize() measures from its new width and
        // height.
        place();
        fitDrawSize();
    }
    return QWidget::eventFilter(watched, event);
}

void TakeStage::paintEvent(QPaintEvent*)
{
    if (!take_)
        return;
    QPainter painter(this);
    const QRect box = takeBox();
    const bool ghost = view_ == TakeView::ghost;
    if (!ghost)
        painter.fillRect(box, Qt::black);
    // Outside the take the engine holds its nearest picture, which must not be drawn under the
    // caption.
    const QImage frame = side_ == takes::Side::inside ? take_->frame() : QImage();
    if (!frame.isNull()) {
        const QRect fitted = fittedPicture();
        painter.save();
        if (ghost)
            painter.setOpacity(ghostStrength);
        if (mirrored_) {
            // Maps x to 2 * left + width - x, so the picture flips in place: with left 400 and
            // width 400, 400 goes to 800 and 800 to 400.
            painter.translate(2 * fitted.x() + fitted.width(), 0);
            painter.scale(-1, 1);
        }
        painter.drawImage(fitted, frame);
        // Undoes the flip and the opacity, so that the caption reads normally and at full
        // strength.
        painter.restore();
    }
    const QString text = caption();
    if (text.isEmpty())
        return;
    QFont font = painter.font();
    font.setPixelSize(std::max(smallestCaptionPixels, int(box.height() * captionShare)));
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(box, Qt::AlignCenter, text);
}

}  // namespace kelvo
