// The buttons that change the library: sort by level, delete the current
// lesson (with its prompt and refusal notice), and the notes editor.
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include "platform/code_page.h"
#include "library/lesson_deletion.h"
#include "library/notes_file.h"
#include "library/sort_file.h"
#include "platform/fatal_report.h"
#include "ui/lesson_list_box.h"
#include "player/lesson_window.h"
#include "media/video_component.h"
#include "ui/window_label.h"
#include "ui/window_picture.h"

namespace kelvo {

namespace {

constexpr std::string_view deletionQuestion = "       DELETE THIS LESSON?";

// The code of a lesson the window may act on: the slot at CurrentSlot holds
// a lesson (an empty slot's mark "1" names none).
std::optional<std::string> lessonAt(const std::optional<std::string>& code)
{
    if (!code || isEmptyByTrimmedCode(*code))
        return std::nullopt;
    return code;
}

}  // namespace

// ---- sort ----

// Label8_Click: the sort-by-levels button.
void frmSpell::Label8_Click()
{
    stop_Click();
    if (const FileResult sorted = SortFile(); !sorted)
        endAfterReport("Cannot sort the lessons: " + sorted.error);
    List1->clearList();
    showControl(List1, true);
    showControl(Label8, true);
    showControl(Helptext, true);
    List1->setFocus();
    LoadLessonWindow();
}

// ---- deletion ----

// Label7_Click: the delete button.
void frmSpell::Label7_Click()
{
    Timer4->stop();
    MediaPlayer1->stop();

    // Each of these steps runs even when the one before it failed: the
    // lesson's picture stands where the video was.
    withdrawFullScreenOffer();
    showControl(Image3, false);
    unloadVideo();
    const auto code = currentCode();
    if (code)
        setCodeCaption(*code);
    Label3->setCaption(recordBuffer.description());
    showControl(Image1, true);
    showControl(Image2, true);
    if (code)
        loadLessonPicture(*code);

    showControl(WordNo, false);
    showControl(Wordelyes, true);
    showControl(Wordelno, true);
    showControl(Wordel, true);
    Wordel->setCaption(deletionQuestion);

    if (code && isProtectedLesson(*code)) {
        showControl(WordNo, true);
        showControl(Wordel, false);
        showControl(Wordelyes, false);
        showControl(Wordelno, false);
    }
}

// Wordelno_Click: "NO" of the deletion prompt.
void frmSpell::Wordelno_Click()
{
    Timer4->stop();
    MediaPlayer1->stop();
    hideDeletionPrompt();
}

// WordNo_Click: a click on the notice that the first lesson cannot be deleted.
void frmSpell::WordNo_Click()
{
    Timer4->stop();
    MediaPlayer1->stop();
    // The refusal notice goes with the click as well.
    hideDeletionPrompt();
}

// Wordelyes_Click: "YES" of the deletion prompt.
void frmSpell::Wordelyes_Click()
{
    Timer4->stop();
    MediaPlayer1->stop();

    const auto code = lessonAt(currentCode());
    if (code && !isProtectedLesson(*code)) {
        // A media file that cannot be deleted (most often: there is none) is passed over.
        deleteLessonMediaFiles(*code);

        // Finding the lesson's slot, emptying it and packing the database
        // make one rewrite: a failure leaves wd.ddt as it was.
        const SlotSearch removal = removeLessonRecord(*code);
        if (!removal.result)
            endAfterReport("Cannot delete lesson " + *code + ": " + removal.result.error);
        if (!removal.found()) {
            restartProgram_();
            return;
        }
    }

    hideDeletionPrompt();
    // The sort and the stop run once more after a failure; a second failure ends the program.
    FileResult reloaded = DeleteFile();
    stop_Click();
    if (!reloaded) {
        reloaded = DeleteFile();
        stop_Click();
        if (!reloaded)
            endAfterReport("Cannot sort the lessons after a deletion: " + reloaded.error);
    }
}

// DeleteFile: sorts and reloads after a deletion.
FileResult frmSpell::DeleteFile()
{
    Timer4->stop();
    MediaPlayer1->stop();

    if (FileResult sorted = SortFile(); !sorted)
        return sorted;

    List1->clearList();
    showControl(List1, false);
    showControl(List1, true);
    for (QWidget* control : std::initializer_list<QWidget*>{Label8, Label8image, Helptext, HelpTextimage, Videomute,
                                                         VideomuteImage, Videoauto, Videoautoimage, Label7, Label7image,
                                                         Arepeat, Arepeatimage, SlowMotion, Slowmotionimage})
        showControl(control, true);
    List1->setFocus();

    // Repoff saves the list position of the emptied list (-1), so the reload
    // selects the first lesson.
    Repoff();
    LoadLessonWindow();
    return {};
}

// ---- notes ----

// Helptext_Click: the notes button.
void frmSpell::Helptext_Click()
{
    stop_Click();
    Timer4->stop();
    MediaPlayer1->stop();

    showControl(Helptext, false);
    showControl(HelpTextimage, false);
    showControl(Label8, false);
    showControl(Label8image, false);

    Text3->clear();
    showControl(Text3, true);
    showControl(Command1, true);
    showControl(Command2, true);

    // A missing or unreadable notes file opens an empty box.
    if (const auto code = lessonAt(currentCode()))
        Text3->setPlainText(readLessonNotes(*code));

    Text3->setFocus();
    List1->setListIndex(List1->listIndex());
}

// Command1_Click: Save of the notes editor.
void frmSpell::Command1_Click()
{
    Timer4->stop();

    if (const auto code = lessonAt(currentCode())) {
        const NotesSave saved = writeLessonNotes(*code, Text3->toPlainText());
        if (!saved.result) {
            // The editor stays open with the user's text, so nothing is lost.
            auto* report = new QMessageBox(QMessageBox::Warning, windowTitle(),
                                           QStringLiteral("The notes could not be saved.\n\n") +
                                               QString::fromLocal8Bit(saved.result.error.c_str()),
                                           QMessageBox::Ok, this);
            report->setObjectName(QStringLiteral("notesSaveFailure"));
            report->setAttribute(Qt::WA_DeleteOnClose);
            report->setModal(false);
            report->show();
            Text3->setFocus();
            return;
        }
    }

    closeNotesEditor();
    withdrawFullScreenOffer();
    List1->setListIndex(List1->listIndex());
}

// Command2_Click: Cancel of the notes editor.
void frmSpell::Command2_Click()
{
    Timer4->stop();
    withdrawFullScreenOffer();
    closeNotesEditor();
    List1->setListIndex(List1->listIndex());
}

}  // namespace kelvo
