// The lesson window's load step, the restore of the saved list position, the
// start-up guard and the full-database notice.
#include <QStringList>
#include <QTimer>

#include "platform/code_page.h"
#include "library/lesson_table.h"
#include "platform/fatal_report.h"
#include "platform/install_paths.h"
#include "player/library_follower.h"
#include "ui/lesson_list_box.h"
#include "player/lesson_window.h"
#include "player/lesson_window_remote.h"
#include "media/video_component.h"
#include "ui/window_label.h"
#include "ui/window_picture.h"

namespace kelvo {

// LoadLessonWindow: the window's first show; fills the list and shows the saved lesson.
void frmSpell::LoadLessonWindow()
{
    Timer4->stop();
    MediaPlayer1->stop();
    // What this load reads is what the window knows of the library.
    libraryFollower_->libraryRead(paths::databaseFile());

    List1->clearList();
    MediaPlayer1->setContainerEnabled(false);
    MediaPlayer1->setContainerVisible(false);
    MediaPlayer1->reset(-1.0);
    withdrawFullScreenOffer();

    GuardTicks = 0;
    CurrentSlot = 0;
    FirstFreeSlot = 0;

    LessonTableLoad load = loadLessonTable();
    if (!load.result)
        endAfterReport("Cannot load the lessons: " + load.result.error);
    QStringList entries;
    entries.reserve(static_cast<qsizetype>(load.listEntries.size()));
    for (const std::string& entry : load.listEntries)
        entries.append(fromAnsi(entry));
    List1->addEntries(entries);
    lessonTable = std::move(load.table);
    if (!load.records.empty())
        recordBuffer = load.records.back();

    // The first lesson shows until the restored selection replaces it. A
    // database without any lesson shows an empty list and no picture.
    CurrentSlot = static_cast<std::int16_t>(load.firstLessonSlot);
    if (const auto code = currentCode()) {
        setCodeCaption(*code);
        loadLessonPicture(*code);
    }
    showControl(Wordelyes, false);
    showControl(Wordelno, false);
    showControl(WordNo, false);

    unloadVideo();
    showControl(Image1, true);
    showControl(Image2, true);

    showControl(Arepeat, true);
    showControl(Arepeatoff, false);
    showControl(List1, true);

    RestoreListPosition();
    remote_->lookAgain();
}

// RestoreListPosition: selects the list position the state record keeps.
void frmSpell::RestoreListPosition()
{
    FirstFreeSlot = static_cast<std::int16_t>(lessonTable.firstFreeSlot());
    if (FirstFreeSlot == 0)
        showControl(datafull, true);

    const std::int16_t p = readSavedListPosition();
    // Each request runs the list's click handling when it changes the
    // selection; one outside the list is refused and the next step runs.
    List1->setListIndex(List1->listIndex() + p);
    List1->setListIndex(List1->listIndex() + 1);
}

// Timer1_Timer: the start-up guard's tick.
void frmSpell::Timer1_Timer()
{
    Timer4->stop();
    ++GuardTicks;
    if (GuardTicks >= 15) {
        Timer1->stop();
        GuardTicks = 0;
    }
}

// datafull_Click: a click on the full-database notice.
void frmSpell::datafull_Click()
{
    Timer4->stop();
    restartProgram_();
}

}  // namespace kelvo
