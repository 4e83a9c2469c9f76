// Lesson packs in the lesson window: packs chosen in "Add lessons…" or
// dropped on the list or the video area are imported as kelvo-lessons import
// does (each lesson under the library lock, a hostile pack refused whole),
// with a progress bar and a stop for big packs and a report of each lesson;
// "Share lessons…" on the list's menu writes the lessons ticked into a pack
// as kelvo-lessons export does. No control of the window moves.
#include <QApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QMessageBox>
#include <QProgressDialog>

#include "intake/lesson_intake.h"
#include "platform/code_page.h"
#include "player/lesson_pack_dialogs.h"
#include "player/lesson_window.h"

namespace kelvo {

namespace {

// While a big pack is read, the window answers the user this often.
constexpr std::int64_t eventsEveryMs = 40;

}  // namespace

void frmSpell::setLessonPackSteps(LessonPackSteps steps) { *lessonPackSteps_ = std::move(steps); }

void frmSpell::addLessonsAndPacks(const QStringList& files)
{
    QStringList packs, videos;
    for (const QString& file : files)
        (isLessonPackFile(file) ? packs : videos) << file;
    importLessonPacks(packs);
    addLessonFiles(videos);
}

void frmSpell::importLessonPacks(const QStringList& packs)
{
    if (addingLessons_ || packs.isEmpty())
        return;
    addingLessons_ = true;
    stop_Click();

    QString firstAdded;
    for (const QString& pack : packs) {
        const auto size = static_cast<std::uint64_t>(QFileInfo(pack).size());
        std::unique_ptr<QProgressDialog> progress;
        if (size > packProgressThreshold) {
            progress = std::make_unique<QProgressDialog>(
                QStringLiteral("Importing the lessons of %1").arg(QFileInfo(pack).fileName()),
                QStringLiteral("S&top import"), 0, 1000, this);
            progress->setObjectName(QStringLiteral("lessonPackProgress"));
            progress->setWindowTitle(QStringLiteral("Importing lessons"));
            progress->setWindowModality(Qt::WindowModal);
            progress->setMinimumDuration(0);
            progress->setAutoClose(false);
            progress->setAutoReset(false);
            progress->setValue(0);
            progress->show();
        }
        std::int64_t lastEventsRun = 0;
        const CopyProgress told = [&progress, &lastEventsRun](std::uint64_t done, std::uint64_t total) {
            if (!progress)
                return true;
            progress->setValue(int(total == 0 ? 0 : done * 1000 / total));
            // The user's Stop and Esc reach the dialog between the pack's pieces.
            const std::int64_t now = QDateTime::currentMSecsSinceEpoch();
            if (now - lastEventsRun >= eventsEveryMs || done == 0) {
                lastEventsRun = now;
                QCoreApplication::processEvents();
            }
            return !progress->wasCanceled();
        };
        const ImportReport report = lessonPackSteps_->importPack(pack, told);
        progress.reset();
        if (firstAdded.isEmpty()) {
            for (const ImportedLesson& lesson : report.lessons) {
                if (lesson.result.done()) {
                    firstAdded = lesson.code;
                    break;
                }
            }
        }
        LessonPackReportDialog dialog(pack, report, this);
        dialog.exec();
    }
    addingLessons_ = false;
    if (firstAdded.isEmpty())
        return;

    LoadLessonWindow();
    selectLesson(firstAdded);
}

// ShareLessons_Click: "Share lessons…" of the list's menu.
void frmSpell::ShareLessons_Click()
{
    if (addingLessons_)
        return;
    const LessonListing listing = listLessons();
    if (!listing.result) {
        QMessageBox::warning(this, QStringLiteral("Share lessons"), QString::fromStdString(listing.result.error));
        return;
    }
    std::vector<ShareableLesson> lessons;
    for (const ListedLesson& lesson : listing.lessons)
        lessons.push_back({fromAnsi(lesson.code), fromAnsi(lesson.description)});
    const auto current = currentCode();
    const QString currentLesson = current && !isEmptyByTrimmedCode(*current) ? fromAnsi(*current) : QString();

    LessonShareDialog dialog(lessons, currentLesson, this);
    if (dialog.exec() != QDialog::Accepted || dialog.chosenCodes().empty())
        return;
    const std::vector<QString> codes = dialog.chosenCodes();
    const QString suggested = (codes.size() == 1 ? codes.front() : QStringLiteral("lessons")) + QStringLiteral(".kelvo");
    const QString pack = lessonPackSteps_->choosePackFile(this, suggested);
    if (pack.isEmpty())
        return;

    QApplication::setOverrideCursor(Qt::WaitCursor);
    const IntakeResult written = lessonPackSteps_->exportLessons(codes, pack, dialog.withPracticeFiles());
    QApplication::restoreOverrideCursor();
    QMessageBox notice(written.done() ? QMessageBox::Information : QMessageBox::Warning,
                       QStringLiteral("Share lessons"),
                       written.done() ? QStringLiteral("%1 lesson(s) saved in %2").arg(codes.size()).arg(pack)
                                      : QStringLiteral("The pack was not written: %1")
                                            .arg(QString::fromStdString(written.reason)),
                       QMessageBox::Ok, this);
    notice.setObjectName(QStringLiteral("lessonShareNotice"));
    notice.exec();
}

}  // namespace kelvo
