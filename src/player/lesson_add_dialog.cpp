/*
 * Takes one video file through inspection, suggested texts and the user's choice, and records how
 * it ended in outcome_. The library is reached only through the three functions in steps_. Adding
 * runs on the dialog's own thread: addLesson blocks in steps_.add, which reports back through
 * copyProgressed, and that lets waiting events in during a large copy. Buttons and keys can
 * therefore call into the dialog while addLesson is still running; copying_ makes them hold back,
 * and stopRequested_ carries a wish to stop back to the copy.
 */
#include "player/lesson_add_dialog.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "intake/lesson_rules.h"
#include "ui/screen_reader.h"

namespace kelvo {

namespace {

// The picture is shown at half the size the lesson keeps it.
constexpr QSize previewSize(lessonPictureWidth / 2, lessonPictureHeight / 2);
// While a copy runs, the dialog answers the user this often.
constexpr std::int64_t eventsEveryMs = 40;

}  // namespace

LessonAddSteps LessonAddSteps::library()
{
    return {[](const QString& video) { return inspectLessonVideo(video); },
            [] { return existingLessonCodes(); },
            [](const LessonToAdd& lesson, const CopyProgress& progress) { return kelvo::addLesson(lesson, progress); }};
}

LessonAddDialog::LessonAddDialog(const QString& video, int fileNumber, int fileCount, LessonAddSteps steps,
                                 QWidget* parent)
    : QDialog(parent)
    , video_(video)
    , steps_(std::move(steps))
{
    setObjectName(QStringLiteral("lessonAddDialog"));
    buildControls(fileNumber, fileCount);

    // The controls must exist by now, since the inspection's picture, texts and refusal go
    // straight into them.
    const VideoInspection inspection = steps_.inspect(video_);
    if (!inspection.picture.isNull())
        picture_->setPixmap(QPixmap::fromImage(inspection.picture.scaled(previewSize, Qt::KeepAspectRatio,
                                                                         Qt::SmoothTransformation)));
    const SuggestedLesson suggested = suggestLesson(QFileInfo(video_).fileName(), steps_.existingCodes());
    code_->setText(suggested.code);
    description_->setText(suggested.description);

    // A file that is no lesson video can only be skipped.
    videoRefused_ = !inspection.refusal.empty();
    if (videoRefused_) {
        setEditing(false);
        // setEditing has just disabled all five controls, so the two ways out are enabled again
        // after it.
        skip_->setEnabled(true);
        cancel_->setEnabled(true);
        // Takes the default over from Add, which is disabled here, so Enter skips the file.
        skip_->setDefault(true);
        showRefusal(inspection.refusal);
        skip_->setFocus();
    } else {
        code_->setFocus();
        // With the suggestion selected, typing replaces it at once.
        code_->selectAll();
    }
}

QLineEdit* LessonAddDialog::addField(QFormLayout& fields, const QString& name, const QString& caption, int maxLength,
                                     const QString& accessibleName, const QString& rule)
{
    auto* field = new QLineEdit(this);
    field->setObjectName(name);
    field->setMaxLength(maxLength);
    field->setAccessibleName(accessibleName);
    field->setAccessibleDescription(rule);
    auto* label = new QLabel(caption, this);
    // A label's mnemonic works only through its buddy: Alt+C then puts the focus in the code
    // field.
    label->setBuddy(field);
    fields.addRow(label, field);
    return field;
}

void LessonAddDialog::buildControls(int fileNumber, int fileCount)
{
    setWindowTitle(fileCount > 1 ? QStringLiteral("New lesson %1 of %2").arg(fileNumber).arg(fileCount)
                                 : QStringLiteral("New lesson"));

    auto* file = new QLabel(QFileInfo(video_).fileName(), this);
    file->setObjectName(QStringLiteral("videoFile"));
    file->setAccessibleName(QStringLiteral("Video file"));
    file->setTextInteractionFlags(Qt::TextSelectableByMouse);

    picture_ = new QLabel(this);
    picture_->setObjectName(QStringLiteral("picture"));
    // A picture of another shape keeps its proportions and leaves black bars, so the layout does
    // not depend on the video.
    picture_->setFixedSize(previewSize);
    picture_->setAlignment(Qt::AlignCenter);
    picture_->setStyleSheet(QStringLiteral("background: black"));
    picture_->setAccessibleName(QStringLiteral("Picture the lesson will show"));

    auto* fields = new QFormLayout;
    code_ = addField(*fields, QStringLiteral("code"), QStringLiteral("&Code:"), maxLessonCodeLength,
                     QStringLiteral("Lesson code"), QStringLiteral("1 to 12 characters, the first a level letter A to I"));
    code_->setPlaceholderText(QStringLiteral("A level letter A to I first, e.g. B-12"));
    description_ = addField(*fields, QStringLiteral("description"), QStringLiteral("&Description:"),
                            maxLessonDescriptionLength, QStringLiteral("Lesson description"),
                            QStringLiteral("Up to 80 characters on one line"));

    reason_ = new QLabel(this);
    reason_->setObjectName(QStringLiteral("reason"));
    reason_->setWordWrap(true);
    reason_->setStyleSheet(QStringLiteral("color: #b00000"));
    reason_->setAccessibleName(QStringLiteral("Why the lesson was not added"));
    reason_->hide();

    progress_ = new QProgressBar(this);
    progress_->setObjectName(QStringLiteral("copyProgress"));
    // Thousandths rather than bytes, since the bar counts in int and a large video's byte count
    // would not fit.
    progress_->setRange(0, 1000);
    progress_->setAccessibleName(QStringLiteral("Copying the video"));
    stopCopy_ = new QPushButton(QStringLiteral("S&top copy"), this);
    stopCopy_->setObjectName(QStringLiteral("stopCopy"));
    // Keeps Qt from making this the dialog's default button when it takes the focus at the start
    // of a copy.
    stopCopy_->setAutoDefault(false);
    auto* copyRow = new QHBoxLayout;
    copyRow->addWidget(progress_, 1);
    copyRow->addWidget(stopCopy_);
    progress_->hide();
    stopCopy_->hide();

    add_ = new QPushButton(QStringLiteral("&Add"), this);
    add_->setObjectName(QStringLiteral("add"));
    add_->setDefault(true);
    skip_ = new QPushButton(QStringLiteral("&Skip"), this);
    skip_->setObjectName(QStringLiteral("skip"));
    cancel_ = new QPushButton(QStringLiteral("Cancel"), this);
    cancel_->setObjectName(QStringLiteral("cancel"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(add_);
    buttons->addWidget(skip_);
    buttons->addWidget(cancel_);

    auto* column = new QVBoxLayout(this);
    column->addWidget(file);
    column->addWidget(picture_, 0, Qt::AlignHCenter);
    column->addLayout(fields);
    column->addWidget(reason_);
    column->addLayout(copyRow);
    column->addLayout(buttons);

    setTabOrder(code_, description_);
    setTabOrder(description_, add_);
    setTabOrder(add_, skip_);
    setTabOrder(skip_, cancel_);

    connect(add_, &QPushButton::clicked, this, &LessonAddDialog::addLesson);
    connect(skip_, &QPushButton::clicked, this, &LessonAddDialog::skipLesson);
    connect(cancel_, &QPushButton::clicked, this, &LessonAddDialog::reject);
    // Only leaves a note; the copy learns of it from copyProgressed's next return value.
    connect(stopCopy_, &QPushButton::clicked, this, [this] { stopRequested_ = true; });
}

void LessonAddDialog::addLesson()
{
    // A second call can come from the events run during a copy, and must not start another one.
    if (copying_ || videoRefused_ || outcome_ != Outcome::Open)
        return;
    LessonToAdd lesson;
    lesson.video = video_;
    lesson.code = code_->text();
    lesson.description = description_->text();

    setEditing(false);
    copying_ = true;
    // A stop asked for in an earlier try must not end this one.
    stopRequested_ = false;
    const IntakeResult result =
        steps_.add(lesson, [this](std::uint64_t copied, std::uint64_t total) { return copyProgressed(copied, total); });
    // Cleared as soon as the copy returns, so that Skip, Cancel and Esc act on the dialog again.
    copying_ = false;
    progress_->hide();
    stopCopy_->hide();
    // Must come before setFocus below, since a disabled field cannot take the focus.
    setEditing(true);

    if (result.done()) {
        // Set before finish, because closing emits signals whose receivers may read addedCode().
        addedCode_ = lesson.code;
        finish(Outcome::Added);
        return;
    }
    // A stopped copy gets a text of its own; for other failures the library's reason is shown.
    showRefusal(result.outcome == IntakeOutcome::Cancelled ? "The copy was stopped; nothing was added." : result.reason);
    code_->setFocus();
    code_->selectAll();
}

// Called by the copy as it goes; returning false asks it to stop. Up to the threshold no events
// run here, so a small copy shows no bar and cannot be stopped from the dialog.
bool LessonAddDialog::copyProgressed(std::uint64_t copied, std::uint64_t total)
{
    if (total > copyProgressThreshold) {
        // True only at the first report of a large copy, so the focus moves to the stop button
        // once and not with each chunk.
        if (progress_->isHidden()) {
            progress_->show();
            stopCopy_->show();
            stopCopy_->setFocus();
        }
        // 30,000,000 of 120,000,000 bytes gives 250, a quarter of the bar.
        progress_->setValue(int(total == 0 ? 0 : copied * 1000 / total));
        // The user's Stop copy and Esc reach the dialog between the copy's chunks.
        const std::int64_t now = QDateTime::currentMSecsSinceEpoch();
        // The pause between runs keeps event handling from slowing the copy; a report with nothing
        // copied yet runs them at once, so the bar can appear early.
        if (now - lastEventsRun_ >= eventsEveryMs || copied == 0) {
            lastEventsRun_ = now;
            // May re-enter addLesson, skipLesson or reject, each of which checks copying_ first.
            QCoreApplication::processEvents();
        }
    }
    return !stopRequested_;
}

// Also works for a refused video, where addLesson does nothing.
void LessonAddDialog::skipLesson()
{
    if (!copying_)
        finish(Outcome::Skipped);
}

void LessonAddDialog::reject()
{
    // During a copy this only asks for a stop and the dialog stays open; addLesson then shows that
    // the copy was stopped, and a further Esc closes the dialog.
    if (copying_) {
        stopRequested_ = true;
        return;
    }
    // An outcome already recorded is kept.
    if (outcome_ == Outcome::Open)
        outcome_ = Outcome::Cancelled;
    QDialog::reject();
}

void LessonAddDialog::showRefusal(const std::string& reason)
{
    reason_->setText(QString::fromStdString(reason));
    reason_->show();
    announceToScreenReaders(*this, reason_->text());
}

// The stop button is left out, so it stays usable while everything else is disabled during a copy.
void LessonAddDialog::setEditing(bool on)
{
    for (QWidget* control : std::initializer_list<QWidget*>{code_, description_, add_, skip_, cancel_})
        control->setEnabled(on);
}

// The outcome is set before the dialog closes, so receivers of its closing signals see it. Skipped
// and Cancelled both end with the result Rejected, so a caller has to read outcome() to tell them
// apart.
void LessonAddDialog::finish(Outcome outcome)
{
    outcome_ = outcome;
    if (outcome == Outcome::Added)
        accept();
    else
        done(QDialog::Rejected);
}

}  // namespace kelvo
