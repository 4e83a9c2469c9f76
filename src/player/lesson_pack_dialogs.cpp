/*
 * Lets the user choose lessons for a pack and reports what an import did. LessonPackSteps::library
 * bundles the import, the export and the save-file question as functions that a caller can run or
 * replace. LessonPackReportDialog turns a finished ImportReport into a summary and one line per
 * lesson, and keeps no reference to the report. LessonShareDialog gathers ticked codes and the
 * practice option; accepting it only closes it, and the choice is then read through chosenCodes
 * and withPracticeFiles.
 */
#include "player/lesson_pack_dialogs.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStandardPaths>
#include <QVBoxLayout>

#include "ui/screen_reader.h"

namespace kelvo {

namespace {

// Used both to recognise a pack and to complete a typed name, so the two cannot drift apart.
const QString packExtension = QStringLiteral(".kelvo");

QString choosePackFileInDialog(QWidget* parent, const QString& suggestedName)
{
    // The list may be empty; the bare suggested name is then passed on, without a folder in front.
    const QStringList documents = QStandardPaths::standardLocations(QStandardPaths::DocumentsLocation);
    const QString folder = documents.isEmpty() ? QString() : documents.first();
    QString path = QFileDialog::getSaveFileName(parent, QStringLiteral("Save the lesson pack"),
                                                folder.isEmpty() ? suggestedName : folder + u'/' + suggestedName,
                                                QStringLiteral("Lesson packs (*.kelvo)"));
    // An empty path means the user cancelled and has to stay empty, or it would turn into a file
    // called just ".kelvo". Otherwise "basics" becomes "basics.kelvo", while "Basics.KELVO" is
    // left alone.
    if (!path.isEmpty() && !isLessonPackFile(path))
        path += packExtension;
    return path;
}

QString lessonLine(const ImportedLesson& lesson)
{
    switch (lesson.result.outcome) {
    case IntakeOutcome::Done: return QStringLiteral("%1: added").arg(lesson.code);
    case IntakeOutcome::Cancelled: return QStringLiteral("%1: not added, the import was stopped").arg(lesson.code);
    // Leaves the switch for the return below, which is the one line that carries a reason.
    case IntakeOutcome::Refused: break;
    }
    // Both values go into one arg call, which fills the places in a single pass, so a "%1" or "%2"
    // inside a code is not taken for a place to fill.
    return QStringLiteral("%1: refused: %2").arg(lesson.code, QString::fromStdString(lesson.result.reason));
}

// A failed pack counts as refused outright only when no lesson got in. If 2 of 5 were added before
// it failed, the text says "2 of 5 lessons added." and ends with the pack's reason.
QString summaryOf(const ImportReport& report)
{
    int added = 0;
    for (const ImportedLesson& lesson : report.lessons)
        added += lesson.result.done() ? 1 : 0;
    if (!report.pack.done() && added == 0)
        return QStringLiteral("The pack was refused; nothing was added. %1")
            .arg(QString::fromStdString(report.pack.reason));
    QString text = QStringLiteral("%1 of %2 lessons added.").arg(added).arg(report.lessons.size());
    if (report.stopped)
        text += QStringLiteral(" The import was stopped; the lessons added before it stay.");
    if (!report.pack.done())
        text += u' ' + QString::fromStdString(report.pack.reason);
    return text;
}

}  // namespace

// The braces are filled by position: import, export, choosing the file. LibraryFiles::installed()
// is called inside the lambdas, so it is asked for at each run and not once when the steps are
// made.
LessonPackSteps LessonPackSteps::library()
{
    return {[](const QString& pack, const CopyProgress& progress) {
                return kelvo::importPack(pack, LibraryFiles::installed(), progress);
            },
            [](const std::vector<QString>& codes, const QString& pack, bool withPracticeFiles) {
                return kelvo::exportLessons(codes, pack, LibraryFiles::installed(), withPracticeFiles);
            },
            choosePackFileInDialog};
}

bool isLessonPackFile(const QString& path) { return path.endsWith(packExtension, Qt::CaseInsensitive); }

// Everything shown is worked out here, once; the dialog does not change afterwards, and its one
// button closes it.
LessonPackReportDialog::LessonPackReportDialog(const QString& pack, const ImportReport& report, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("lessonPackReport"));
    setWindowTitle(QStringLiteral("Lessons from %1").arg(QFileInfo(pack).fileName()));

    summary_ = new QLabel(summaryOf(report), this);
    summary_->setObjectName(QStringLiteral("summary"));
    summary_->setWordWrap(true);
    summary_->setTextInteractionFlags(Qt::TextSelectableByMouse);

    lines_ = new QListWidget(this);
    lines_->setObjectName(QStringLiteral("lessons"));
    lines_->setAccessibleName(QStringLiteral("Lessons of the pack"));
    for (const ImportedLesson& lesson : report.lessons) {
        // Giving the list as parent appends the item and makes the list its owner, so nothing has
        // to delete it.
        auto* item = new QListWidgetItem(lessonLine(lesson), lines_);
        // Only refusals are coloured; a lesson left out because the import was stopped keeps the
        // normal colour, as nothing was wrong with it.
        if (lesson.result.outcome == IntakeOutcome::Refused)
            item->setForeground(QColor(0xb0, 0, 0));
    }
    // When the report names no lessons the empty list is hidden and the summary stands alone.
    lines_->setVisible(!report.lessons.empty());
    lines_->setMinimumWidth(480);

    close_ = new QPushButton(QStringLiteral("Close"), this);
    close_->setObjectName(QStringLiteral("close"));
    close_->setDefault(true);
    connect(close_, &QPushButton::clicked, this, &QDialog::accept);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(close_);

    auto* column = new QVBoxLayout(this);
    column->addWidget(summary_);
    column->addWidget(lines_, 1);
    column->addLayout(buttons);
    // Focus would otherwise start elsewhere in the tab order; on Close, Enter or the space bar
    // dismisses the report at once.
    close_->setFocus();
    announceToScreenReaders(*this, summary_->text());
}

// The ticks in the list are the only record of the choice. The lesson whose code equals
// currentCode starts ticked, the rest do not.
LessonShareDialog::LessonShareDialog(const std::vector<ShareableLesson>& lessons, const QString& currentCode,
                                     QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("lessonShareDialog"));
    setWindowTitle(QStringLiteral("Share lessons"));

    auto* caption = new QLabel(QStringLiteral("&Lessons to put in the pack:"), this);
    list_ = new QListWidget(this);
    list_->setObjectName(QStringLiteral("lessons"));
    list_->setAccessibleName(QStringLiteral("Lessons to share"));
    // The caption's mnemonic moves the focus to its buddy, as a label cannot take it usefully
    // itself.
    caption->setBuddy(list_);
    QListWidgetItem* current = nullptr;
    for (const ShareableLesson& lesson : lessons) {
        auto* item = new QListWidgetItem(QStringLiteral("%1\t%2").arg(lesson.code, lesson.description), list_);
        // The code is kept apart from the visible text, so chosenCodes need not cut it out of a
        // line that also holds the description.
        item->setData(Qt::UserRole, lesson.code);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        const bool isCurrent = lesson.code == currentCode;
        item->setCheckState(isCurrent ? Qt::Checked : Qt::Unchecked);
        if (isCurrent)
            current = item;
    }
    // If currentCode matches no lesson, no row is made current, nothing is ticked, and Save starts
    // disabled.
    if (current)
        list_->setCurrentItem(current);
    list_->setMinimumSize(420, 240);

    practice_ = new QCheckBox(QStringLiteral("Include the &practice tools and takes"), this);
    practice_->setObjectName(QStringLiteral("practiceFiles"));
    practice_->setChecked(true);

    save_ = new QPushButton(QStringLiteral("&Save pack…"), this);
    save_->setObjectName(QStringLiteral("save"));
    save_->setDefault(true);
    cancel_ = new QPushButton(QStringLiteral("Cancel"), this);
    cancel_->setObjectName(QStringLiteral("cancel"));
    connect(save_, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    // Connected only after the list is filled and save_ exists: setting a tick on an item already
    // in the list emits itemChanged, which would reach updateSaveButton while save_ is not yet
    // set.
    connect(list_, &QListWidget::itemChanged, this, &LessonShareDialog::updateSaveButton);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(save_);
    buttons->addWidget(cancel_);

    auto* column = new QVBoxLayout(this);
    column->addWidget(caption);
    column->addWidget(list_, 1);
    column->addWidget(practice_);
    column->addLayout(buttons);
    // The ticks set while filling the list came before the connection, so the button's first state
    // has to be worked out here.
    updateSaveButton();
    list_->setFocus();
}

// Reads the ticks afresh at each call and gives the codes in row order, which is the order the
// lessons were passed in. Selection plays no part: a highlighted row without a tick is left out.
std::vector<QString> LessonShareDialog::chosenCodes() const
{
    std::vector<QString> codes;
    for (int row = 0; row < list_->count(); ++row)
        if (list_->item(row)->checkState() == Qt::Checked)
            codes.push_back(list_->item(row)->data(Qt::UserRole).toString());
    return codes;
}

bool LessonShareDialog::withPracticeFiles() const { return practice_->isChecked(); }

// Runs at every change to an item. A disabled default button also ignores Enter, so the dialog
// cannot be accepted with nothing ticked.
void LessonShareDialog::updateSaveButton() { save_->setEnabled(!chosenCodes().empty()); }

}  // namespace kelvo
