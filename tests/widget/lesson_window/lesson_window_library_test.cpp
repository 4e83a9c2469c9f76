// The sort, delete and notes buttons, clicked at their places: what the
// window shows afterwards and what the files hold.
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

#include "library/lesson_record.h"
#include "platform/atomic_file.h"
#include "ui/lesson_list_box.h"
#include "media/video_component.h"
#include "ui/window_label.h"
#include "ui/window_picture.h"
#include "widget/lesson_window/lesson_window_fixture.h"

namespace kelvo::test {
namespace {

// The standard demo lessons, unsorted with gaps: C-1, A-0, B-2m, _, A-1, E-1, B-2w, D-3, _, G-2, F-1, A-2, I-1, H-4m.
// The list relies on lessons in slots 1 to n without a gap, as every rewrite
// leaves them; the deletion tests start from such a database, unsorted.
std::vector<demo::DemoLesson> gaplessLessons()
{
    // A-10 stands in a slot before A-1 and begins with the same characters, so any match by
    // prefix, in the database or among the files, would hit the wrong lesson. Only A-10 and A-0
    // bring notes.
    return {{1, "C-1", "Natural turn", 1, ""},      {2, "A-10", "Tenth step", 1, "ten\r\n"},
            {3, "A-0", "Welcome", 1, "Posture.\r\n"}, {4, "A-1", "Walking", 1, ""},
            {5, "B-2m", "Box step", 1, ""},          {6, "D-3", "Promenade", 1, ""}};
}

// Starts with no window. Each test calls open() first, with the build and database it needs, and
// then works through w().
class LibraryButtons : public ::testing::Test {
protected:
    // An empty lessons list leaves the choice to the demo, which then installs its standard
    // lessons.
    void open(const std::string& build, int listPos = 0, std::vector<demo::DemoLesson> lessons = {})
    {
        demo::DemoOptions options;
        options.lessons = std::move(lessons);
        options.listPos = listPos;
        harness.reset();  // its install root goes before the next one is made
        harness = std::make_unique<LessonWindowHarness>(build, options);
        // The first show runs the load, so the list is filled by the time open() returns.
        harness->show();
    }
    // Usable only after open(), and a reference taken from it ends with the next open().
    frmSpell& w() { return harness->window(); }
    // Selects the entry of the lesson; the database has no gap before it.
    void select(const std::string& code)
    {
        // An entry's text begins with the padded code up to the first tab. Comparing that whole
        // field, trimmed, keeps "A-1" from picking "A-10".
        for (int row = 0; row < w().List1->listCount(); ++row) {
            if (w().List1->item(row)->text().section('\t', 0, 0).trimmed().toStdString() == code) {
                w().List1->setListIndex(row);
                return;
            }
        }
        // FAIL() leaves only this helper; the calling test runs on with its old selection.
        FAIL() << "no entry " << code;
    }
    // The codes in the order shown, cut out of the entries just as select() does it.
    std::vector<std::string> listedCodes()
    {
        std::vector<std::string> codes;
        for (int row = 0; row < w().List1->listCount(); ++row)
            codes.push_back(w().List1->item(row)->text().section('\t', 0, 0).trimmed().toStdString());
        return codes;
    }
    // Reads slots 1 to count from the file itself, so the database is checked independently of
    // what the list shows. An empty slot comes back as the code "1".
    std::vector<std::string> databaseCodes(int count)
    {
        const std::string bytes = harness->databaseBytes();
        std::vector<std::string> codes;
        for (int slot = 1; slot <= count; ++slot)
            codes.push_back(slotCode(bytes, slot));
        return codes;
    }
    // The write limit does not belong to the harness and would outlast it. Clearing it here keeps
    // a test that stops early from making writes fail in later ones.
    void TearDown() override { setReplaceWriteLimitForTesting(std::nullopt); }

    std::unique_ptr<LessonWindowHarness> harness;
};

// The twelve standard lessons in order of code; the two gaps between them are gone.
const std::vector<std::string> sortedCodes{"A-0", "A-1", "A-2", "B-2m", "B-2w", "C-1", "D-3", "E-1", "F-1", "G-2", "H-4m", "I-1"};

// ---- sort ----

TEST_F(LibraryButtons, SortRewritesTheDatabaseInOrderAndReloadsAtTheSavedPosition)
{
    open("kelvo", 2);
    // The state record shares the file with the lessons but is none of them, so the sort has to
    // carry it over byte for byte.
    const std::string stateBefore = recordBytes(harness->databaseBytes(), stateRecordNumber);
    // Selects something other than the saved position 2, so the checks at the end can tell a
    // reload at the saved position from one that keeps the current selection.
    select("E-1");
    harness->click(w().Label8);

    // Twelve lessons and then "1", the code of an empty slot: the lessons were packed together
    // from slot 1 on.
    EXPECT_EQ(databaseCodes(13), [] {
        auto codes = sortedCodes;
        codes.push_back("1");
        return codes;
    }());
    EXPECT_EQ(recordBytes(harness->databaseBytes(), stateRecordNumber), stateBefore);
    EXPECT_EQ(listedCodes(), sortedCodes);
    // The saved position 2 selects entry 1 and then entry 2.
    EXPECT_EQ(w().List1->listIndex(), 2);
    // Entries count from 0, so position 2 is the third sorted code.
    EXPECT_EQ(w().Label1->text(), " A-2 ");
    EXPECT_TRUE(isShown(w().List1));
    EXPECT_TRUE(isShown(w().Label8));
    EXPECT_TRUE(isShown(w().Helptext));
    EXPECT_EQ(w().focusWidget(), w().List1);
    // The sort reloads the window in place; a restart would be counted here.
    EXPECT_EQ(harness->restarts(), 0);
}

TEST_F(LibraryButtons, SortDiscardsANoteBeingEdited)
{
    open("kelvo2");
    select("B-2m");
    // Read before the editor opens, to show at the end that the sort dropped the text without
    // writing it.
    const std::string notes = readWholeFile(harness->mediaFile("B-2m.txt"));
    harness->click(w().Helptext);
    w().Text3->setPlainText("never saved");
    // The sort button is hidden while the editor is open; the sort runs by code here.
    w().Label8_Click();
    EXPECT_FALSE(isShown(w().Text3));
    EXPECT_TRUE(w().Text3->toPlainText().isEmpty());
    EXPECT_EQ(readWholeFile(harness->mediaFile("B-2m.txt")), notes);
    EXPECT_EQ(listedCodes(), sortedCodes);
}

TEST_F(LibraryButtons, SortInEveryBuildThroughTheButtonsPlace)
{
    for (const std::string build : {"kelvo1", "kelvo2"}) {
        // Replaces the harness, so each build starts again from an unsorted database.
        open(build);
        harness->click(w().Label8);
        EXPECT_EQ(listedCodes(), sortedCodes) << build;
    }
}

using LibraryButtonsDeathTest = LibraryButtons;

// gtest runs suites whose names end in DeathTest before the others, which is what the alias of the
// fixture is for.
TEST_F(LibraryButtonsDeathTest, ASortThatCannotWriteEndsTheProgramAndLeavesTheDatabase)
{
    // The child runs on in this process's state, so it works on this test's files.
    GTEST_FLAG_SET(death_test_style, "fast");
    open("kelvo");
    const std::string before = harness->databaseBytes();
    // The statement runs in a forked child. The limit of 1000 lies far below the size of a
    // database with 999 slots, so the rewrite fails there, while this process keeps its window and
    // no limit. The files are shared, so the comparison afterwards sees whatever the child did to
    // the database.
    EXPECT_EXIT(
        {
            setReplaceWriteLimitForTesting(1000);
            harness->click(w().Label8);
        },
        ::testing::ExitedWithCode(1), "Cannot sort the lessons");
    EXPECT_EQ(harness->databaseBytes(), before);
}

// ---- deletion ----

TEST_F(LibraryButtons, DeleteAsksFirstAndShowsTheLessonsPicture)
{
    open("kelvo1", 0, gaplessLessons());
    select("D-3");
    // The video and both pictures are switched on by hand, because the prompt has to clear them
    // away and the checks below would prove nothing if they were off already.
    harness->video().setContainerVisible(true);
    w().Image3->show();
    w().FullScreenImage->show();
    harness->click(w().Label7);

    EXPECT_TRUE(isShown(w().Wordel));
    EXPECT_TRUE(isShown(w().Wordelyes));
    EXPECT_TRUE(isShown(w().Wordelno));
    // WordNo is the refusal shown for the protected lesson; it and the question never appear
    // together in these tests.
    EXPECT_FALSE(isShown(w().WordNo));
    EXPECT_EQ(w().Wordel->text(), "       DELETE THIS LESSON?");
    EXPECT_EQ(w().Label1->text(), " D-3 ");
    EXPECT_FALSE(harness->video().containerVisible());
    EXPECT_TRUE(harness->video().file().isEmpty());
    EXPECT_FALSE(isShown(w().Image3));
    EXPECT_FALSE(isShown(w().FullScreenImage));
    EXPECT_TRUE(isShown(w().Image1));
}

// A-0 is the lesson that cannot be deleted. The click on the delete button brings up the notice in
// place of the question, so there is no Yes to click.
TEST_F(LibraryButtons, TheProtectedLessonIsRefusedAndNothingChanges)
{
    open("kelvo", 0, gaplessLessons());
    select("A-0");
    const std::string database = harness->databaseBytes();
    // Taken along with the database because a deletion touches both, the media files and the
    // record.
    const auto media = filesIn(harness->root().file("av"));
    harness->click(w().Label7);
    EXPECT_TRUE(isShown(w().WordNo));
    EXPECT_FALSE(isShown(w().Wordel));
    EXPECT_FALSE(isShown(w().Wordelyes));
    EXPECT_FALSE(isShown(w().Wordelno));
    // Clicking the notice takes it away; still nothing is deleted.
    harness->click(w().WordNo);
    EXPECT_FALSE(isShown(w().WordNo));
    EXPECT_EQ(harness->databaseBytes(), database);
    EXPECT_EQ(filesIn(harness->root().file("av")), media);
}

TEST_F(LibraryButtons, NoWithdrawsThePromptAndLeavesThePictureShown)
{
    open("kelvo2", 0, gaplessLessons());
    select("B-2m");
    const std::string database = harness->databaseBytes();
    harness->click(w().Label7);
    // Started by hand so that the check below shows the No button turning it off.
    w().Timer4->start();
    harness->click(w().Wordelno);
    for (QWidget* c : std::initializer_list<QWidget*>{w().Wordel, w().Wordelyes, w().Wordelno, w().WordNo})
        EXPECT_FALSE(isShown(c));
    EXPECT_FALSE(w().Timer4->isActive());
    EXPECT_TRUE(isShown(w().Image1));
    // No does not bring the video back; the lesson's still picture stays in its place.
    EXPECT_FALSE(harness->video().containerVisible());
    EXPECT_EQ(harness->databaseBytes(), database);
}

TEST_F(LibraryButtons, YesDeletesTheLessonsFilesAndRecordAndSortsTheRest)
{
    open("kelvo", 0, gaplessLessons());
    // A-1 has no notes in this database, so they are written here, along with a file of an
    // unfamiliar extension: the deletion goes by the lesson's code and must take whatever
    // extension follows it.
    writeWholeFile(harness->mediaFile("A-1.xyz"), "other");
    writeWholeFile(harness->mediaFile("A-1.txt"), "notes\r\n");
    const std::string stateBefore = recordBytes(harness->databaseBytes(), stateRecordNumber);
    // A-10 lies in an earlier slot than A-1 and keeps its slot's files.
    select("A-1");
    harness->click(w().Label7);
    harness->click(w().Wordelyes);

    for (const char* gone : {"A-1.jpg", "A-1.txt", "A-1.xyz"})
        EXPECT_FALSE(fileExists(harness->mediaFile(gone))) << gone;
    // A-10's files also begin with "A-1", so the match has to end where the code ends.
    for (const char* kept : {"A-10.jpg", "A-10.txt", "A-0.jpg", "C-1.jpg"})
        EXPECT_TRUE(fileExists(harness->mediaFile(kept))) << kept;

    const std::vector<std::string> remaining{"A-0", "A-10", "B-2m", "C-1", "D-3"};
    EXPECT_EQ(listedCodes(), remaining);
    // Five lessons are left of six, and slot 6 is now empty: the gap in slot 4 was closed by the
    // sort that follows the deletion.
    EXPECT_EQ(databaseCodes(6), (std::vector<std::string>{"A-0", "A-10", "B-2m", "C-1", "D-3", "1"}));
    const std::string bytes = harness->databaseBytes();
    // Every slot after the lessons must be written as an empty record: the code "1" padded to 12
    // characters, and 80 blanks from character 21 on. The nine characters between are not
    // compared.
    for (int slot = 6; slot <= 999; ++slot) {
        const std::string record = recordBytes(bytes, slot);
        ASSERT_EQ(record.substr(0, 12), "1           ") << "slot " << slot;
        ASSERT_EQ(record.substr(21), std::string(80, ' ')) << "slot " << slot;
    }
    // In the state record startFlag takes characters 13 to 16 and the list position 17 to 20. They
    // are compared apart because the deletion keeps the first and changes the second.
    EXPECT_EQ(recordBytes(bytes, stateRecordNumber).substr(13, 4), stateBefore.substr(13, 4)) << "startFlag unchanged";
    for (QWidget* c : std::initializer_list<QWidget*>{w().Wordel, w().Wordelyes, w().Wordelno, w().WordNo})
        EXPECT_FALSE(isShown(c));
    for (QWidget* c : std::initializer_list<QWidget*>{w().Label8, w().Helptext, w().Label7, w().Arepeat, w().SlowMotion,
                                                      w().Videomute, w().Videoauto, w().List1})
        EXPECT_TRUE(isShown(c)) << c->objectName().toStdString();
    EXPECT_EQ(w().focusWidget(), w().List1);
    EXPECT_EQ(harness->restarts(), 0);
    // The emptied list's position (-1) was saved before the reload: the first lesson shows.
    EXPECT_EQ(recordBytes(bytes, stateRecordNumber).substr(17, 4), "-1  ");
    EXPECT_EQ(w().List1->listIndex(), 0);
    EXPECT_EQ(w().Label1->text(), " A-0 ");
}

// The note being edited belongs to A-10 while D-3 is deleted. A-10's file survives the deletion,
// so it can show that the editor's text was not written on the way.
TEST_F(LibraryButtons, YesDiscardsANoteBeingEdited)
{
    open("kelvo1", 0, gaplessLessons());
    select("A-10");
    const std::string notes = readWholeFile(harness->mediaFile("A-10.txt"));
    harness->click(w().Helptext);
    w().Text3->setPlainText("never saved");
    select("D-3");
    harness->click(w().Label7);
    EXPECT_TRUE(isShown(w().Text3)) << "the editor stays open under the prompt";
    harness->click(w().Wordelyes);
    EXPECT_FALSE(isShown(w().Text3));
    EXPECT_TRUE(w().Text3->toPlainText().isEmpty());
    EXPECT_EQ(readWholeFile(harness->mediaFile("A-10.txt")), notes);
}


TEST_F(LibraryButtons, YesForALessonNoSlotHoldsRestartsTheProgram)
{
    open("kelvo", 0, gaplessLessons());
    select("B-2m");
    harness->click(w().Label7);
    // Another program empties the lesson's slot behind the window's back.
    std::string bytes = harness->databaseBytes();
    // B-2m is the fifth lesson of gaplessLessons().
    const std::size_t slot = 5;
    // Slots count from 1, so slot 5 begins four records into the file. Twelve characters replace
    // the twelve of the code field, which keeps the later records where they are.
    bytes.replace((slot - 1) * LessonRecord::length, 12, "1           ");
    writeWholeFile(harness->root().file("wd/wd.ddt"), bytes);
    harness->click(w().Wordelyes);
    // With the code in no slot there is no record to remove, and the window asks for a restart
    // instead of sorting.
    EXPECT_EQ(harness->restarts(), 1);
    EXPECT_FALSE(fileExists(harness->mediaFile("B-2m.jpg"))) << "the media go first";
    // The file is exactly as the other program left it, so it was not rewritten before the
    // restart.
    EXPECT_EQ(harness->databaseBytes(), bytes);
}

TEST_F(LibraryButtonsDeathTest, ADeletionThatCannotWriteEndsTheProgramAndLeavesTheDatabase)
{
    // The child runs on in this process's state, so it works on this test's files.
    GTEST_FLAG_SET(death_test_style, "fast");
    open("kelvo1", 0, gaplessLessons());
    select("C-1");
    // The prompt is opened in this process, before the fork, so the child has only the Yes click
    // to do.
    harness->click(w().Label7);
    const std::string before = harness->databaseBytes();
    EXPECT_EXIT(
        {
            setReplaceWriteLimitForTesting(1000);
            harness->click(w().Wordelyes);
        },
        ::testing::ExitedWithCode(1), "Cannot delete lesson C-1");
    // Only the database is compared; as the test before this one shows, the media go first.
    EXPECT_EQ(harness->databaseBytes(), before);
}

// ---- notes ----

TEST_F(LibraryButtons, NotesOpenInPlaceOfTheListWithTheFilesText)
{
    open("kelvo");
    select("B-2m");
    harness->click(w().Helptext);
    EXPECT_TRUE(isShown(w().Text3));
    EXPECT_TRUE(isShown(w().Command1));
    EXPECT_TRUE(isShown(w().Command2));
    for (QWidget* c : std::initializer_list<QWidget*>{w().Helptext, w().HelpTextimage, w().Label8, w().Label8image})
        EXPECT_FALSE(isShown(c)) << c->objectName().toStdString();
    // The line end that closes the file is not shown as an empty last line.
    EXPECT_EQ(w().Text3->toPlainText(), "Start on the left foot.");
    EXPECT_EQ(w().focusWidget(), w().Text3);
    // The list is still there, but the text box lies above it, so the pointer reaches Text3 at the
    // list's centre.
    EXPECT_EQ(harness->controlAtPixels(harness->centreOf(w().List1)), "Text3");
    // B-2m is in slot 3, before the first gap, so its entry is number 2.
    EXPECT_EQ(w().List1->listIndex(), 2) << "the selection stays";
}

TEST_F(LibraryButtons, SaveWritesTheNotesAndClosesTheEditor)
{
    open("kelvo2");
    select("B-2m");
    harness->click(w().Helptext);
    w().Text3->setPlainText("Start on the left foot.\nCount 1, 2, 3.");
    // Shown by hand so that the check below proves that saving takes it away.
    w().FullScreenImage->show();
    harness->click(w().Command1);
    // Each line break of the editor is written as CR LF, and one more CR LF closes the text.
    EXPECT_EQ(readWholeFile(harness->mediaFile("B-2m.txt")), "Start on the left foot.\r\nCount 1, 2, 3.\r\n");
    EXPECT_FALSE(isShown(w().Text3));
    EXPECT_TRUE(w().Text3->toPlainText().isEmpty());
    EXPECT_FALSE(isShown(w().Command1));
    EXPECT_FALSE(isShown(w().Command2));
    EXPECT_FALSE(isShown(w().FullScreenImage));
    for (QWidget* c : std::initializer_list<QWidget*>{w().Helptext, w().HelpTextimage, w().Label8, w().Label8image})
        EXPECT_TRUE(isShown(c)) << c->objectName().toStdString();
}

TEST_F(LibraryButtons, ALessonWithoutNotesOpensEmptyAndSaveCreatesTheFile)
{
    open("kelvo1");
    select("C-1");
    ASSERT_FALSE(fileExists(harness->mediaFile("C-1.txt")));
    harness->click(w().Helptext);
    EXPECT_TRUE(w().Text3->toPlainText().isEmpty());
    harness->click(w().Command1);
    // An empty text is still closed by a line end, so the new file holds two bytes and is not
    // empty.
    EXPECT_EQ(readWholeFile(harness->mediaFile("C-1.txt")), "\r\n");
}

// Opening takes off the closing line end and saving puts one back, so "ten" must become "ten" with
// CR LF again and not gain a line at each save.
TEST_F(LibraryButtons, OpeningAndSavingUnchangedKeepsTheFile)
{
    open("kelvo", 0, gaplessLessons());
    select("A-10");
    const std::string before = readWholeFile(harness->mediaFile("A-10.txt"));
    ASSERT_EQ(before, "ten\r\n");
    harness->click(w().Helptext);
    EXPECT_EQ(w().Text3->toPlainText(), "ten");
    harness->click(w().Command1);
    EXPECT_EQ(readWholeFile(harness->mediaFile("A-10.txt")), before);
}

TEST_F(LibraryButtons, CancelDropsTheTextAndWritesNothing)
{
    open("kelvo");
    select("B-2m");
    const std::string before = readWholeFile(harness->mediaFile("B-2m.txt"));
    harness->click(w().Helptext);
    w().Text3->setPlainText("thrown away");
    harness->click(w().Command2);
    // Reads the file as well as the window, since a closed editor alone would look the same after
    // a save.
    EXPECT_EQ(readWholeFile(harness->mediaFile("B-2m.txt")), before);
    EXPECT_FALSE(isShown(w().Text3));
    EXPECT_TRUE(w().Text3->toPlainText().isEmpty());
    EXPECT_TRUE(isShown(w().Helptext));
    EXPECT_TRUE(isShown(w().Label8));
}

TEST_F(LibraryButtons, TheProtectedLessonsNotesAreReadButNeverWritten)
{
    open("kelvo");
    select("A-0");
    const std::string before = readWholeFile(harness->mediaFile("A-0.txt"));
    harness->click(w().Helptext);
    // The line break inside the notes reaches the editor as a single newline.
    EXPECT_EQ(w().Text3->toPlainText(), "Shoulders down, elbows up.\nLook over the partner's right shoulder.");
    w().Text3->setPlainText("changed");
    harness->click(w().Command1);
    // The save button still works for this lesson, but the write is left out, so the changed text
    // is lost.
    EXPECT_EQ(readWholeFile(harness->mediaFile("A-0.txt")), before);
    EXPECT_FALSE(isShown(w().Text3)) << "the editor closes as after any save";
}

TEST_F(LibraryButtons, ASaveThatFailsKeepsTheEditorOpenWithTheTextAndSaysSo)
{
    open("kelvo1");
    select("B-2m");
    const std::string before = readWholeFile(harness->mediaFile("B-2m.txt"));
    harness->click(w().Helptext);
    w().Text3->setPlainText("A long note that the full disk will not take.");
    // Ten is less than the note needs, so the save fails partway; the old file must still be whole
    // afterwards.
    setReplaceWriteLimitForTesting(10);
    harness->click(w().Command1);
    // Lifted at once, so that the second save below can succeed.
    setReplaceWriteLimitForTesting(std::nullopt);

    EXPECT_EQ(readWholeFile(harness->mediaFile("B-2m.txt")), before);
    EXPECT_TRUE(isShown(w().Text3));
    EXPECT_TRUE(isShown(w().Command1));
    // The text must survive the failure, because at this point the editor holds the only copy.
    EXPECT_EQ(w().Text3->toPlainText(), "A long note that the full disk will not take.");
    // Found by its object name among the window's children. The click has returned while the
    // report is still open, so the report does not wait for an answer.
    auto* report = w().findChild<QMessageBox*>("notesSaveFailure");
    ASSERT_NE(report, nullptr);
    EXPECT_TRUE(report->isVisible());
    EXPECT_TRUE(report->text().contains("could not be saved"));

    // Saving again once the disk takes it works.
    report->close();
    harness->click(w().Command1);
    EXPECT_EQ(readWholeFile(harness->mediaFile("B-2m.txt")), "A long note that the full disk will not take.\r\n");
    EXPECT_FALSE(isShown(w().Text3));
}

}  // namespace
}  // namespace kelvo::test
