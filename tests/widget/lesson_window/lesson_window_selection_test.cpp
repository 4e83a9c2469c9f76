// Choosing a lesson: clicks and keys in the list, previous and next, Enter,
// pics, and the play procedures the selection starts.
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "ui/lesson_list_box.h"
#include "media/video_component.h"
#include "ui/window_label.h"
#include "ui/window_picture.h"
#include "widget/lesson_window/lesson_window_fixture.h"

namespace kelvo::test {
namespace {

// Opens a lesson window on scripted lessons, moves its selection by mouse, keys or code, and
// checks the list index, the slot, the labels, the pictures and the calls the video player logs.
// The tests go through open() before they touch the window, because the fixture starts without a
// harness and w() and video() dereference it. Play modes and button faces are put in place
// directly on the window's fields, so that the handling under test finds them without an earlier
// click. Where a test compares the whole call log, it clears the log first, so calls from opening
// the window do not count.
demo::DemoOptions lessons(int count)
{
    demo::DemoOptions options;
    options.lessons = numberedLessons(count);
    // Index 0 is the starting selection the tests build on: in the arrow key test two Down keys
    // lead from here to index 2.
    options.listPos = 0;
    return options;
}

// QImage's == also compares the pixel format, and a pixmap turned back into an image need not have
// the format the file was read in. Both sides are brought to one format so that the pixels decide.
QImage comparable(const QImage& image) { return image.convertToFormat(QImage::Format_RGB32); }

class Selection : public ::testing::Test {
protected:
    void open(const std::string& build, int count)
    {
        // Destroys the old window before the new one is built. Assigning alone would construct the
        // second harness while the first still existed.
        harness.reset();
        harness = std::make_unique<LessonWindowHarness>(build, lessons(count));
        harness->show();
    }
    // The reference belongs to the harness and is valid until the next open() or the end of the
    // test.
    frmSpell& w() { return harness->window(); }
    ScriptedVideo& video() { return harness->video(); }
    // The picture file of a lesson, as the window shows it.
    QImage pictureOf(const std::string& code) const
    {
        return comparable(readPictureFile(QString::fromStdString(harness->mediaFile(code + ".jpg"))));
    }
    bool imagesShow(const std::string& code)
    {
        const QImage expected = pictureOf(code);
        // Both picture controls must hold the lesson's picture. This compares contents and not
        // visibility, so a hidden control can match; tests that care about visibility ask
        // isShown() as well.
        return comparable(w().Image1->pixmap().toImage()) == expected && comparable(w().Image2->pixmap().toImage()) == expected;
    }
    void clickEntry(int row)
    {
        // The row must be in the list. visualItemRect() answers in viewport coordinates while the
        // click is given in window coordinates, so the centre is mapped from the viewport; mapping
        // from the list itself would miss by its frame.
        const QRect box = w().List1->visualItemRect(w().List1->item(row));
        harness->clickPixels(w().List1->viewport()->mapTo(&w(), box.center()));
    }
    // Swaps a pair of button faces without running a click handler, so the mode looks switched but
    // no video is started or stopped by it.
    void showFace(QWidget* on, QWidget* off)
    {
        on->show();
        off->hide();
    }

    std::unique_ptr<LessonWindowHarness> harness;
};

TEST_F(Selection, AClickInTheListShowsThatLesson)
{
    open("kelvo1", 5);
    video().clearCalls();
    clickEntry(3);
    EXPECT_EQ(w().List1->listIndex(), 3);
    // Slots count from 1 and list indexes from 0, so index 3 is slot 4, which holds lesson D-4.
    EXPECT_EQ(w().CurrentSlot, 4);
    EXPECT_EQ(w().Label1->text(), " D-4 ");
    // The label keeps the description's padding: 16 characters of text and 64 spaces make 80.
    EXPECT_EQ(w().Label3->text(), "Lesson in slot 4" + QString(64, ' '));
    EXPECT_TRUE(imagesShow("D-4"));
    // The buffer holds the code filled up to 12 characters, here 3 and 9 spaces, while the label
    // shows it trimmed between two single spaces.
    EXPECT_EQ(std::string(w().recordBuffer.code()), "D-4         ");
    // The video in progress is stopped and unloaded; no video starts.
    EXPECT_EQ(video().calls(), (std::vector<std::string>{"stop()", "setFile()", "close()", "setFeature(22,false)",
                                                         "setFeature(23,false)", "setContainerVisible(false)"}));
    EXPECT_TRUE(isShown(w().Image2));
}

TEST_F(Selection, TheListsArrowKeysMoveTheSelectionAndShowTheLesson)
{
    open("kelvo", 5);
    // The keys are sent to the list itself, so this covers its own navigation: two steps from
    // index 0 give index 2, slot 3 and lesson C-3.
    w().List1->setFocus();
    QTest::keyClick(w().List1, Qt::Key_Down);
    QTest::keyClick(w().List1, Qt::Key_Down);
    EXPECT_EQ(w().List1->listIndex(), 2);
    EXPECT_EQ(w().CurrentSlot, 3);
    EXPECT_TRUE(imagesShow("C-3"));
}

TEST_F(Selection, ClickHandlingResetsTheControlsItOwns)
{
    open("kelvo", 5);
    // The controls are first put in the state opposite to the one expected after the click, since
    // a check on an untouched control would pass without any handling. Label8image and
    // HelpTextimage are the exceptions: they stay as opening left them.
    showFace(w().Slowoff, w().SlowMotion);
    showFace(w().Slowoffimage, w().Slowmotionimage);
    for (QWidget* c : std::initializer_list<QWidget*>{w().FullScreenEsc, w().FullScreenImage, w().Image3, w().Wordel,
                                                      w().Wordelyes, w().Wordelno, w().WordNo})
        c->show();
    w().Label8->hide();
    w().Helptext->hide();
    // Started here so that the last check shows the click stopping it.
    w().Timer4->start();
    clickEntry(1);
    for (QWidget* c : std::initializer_list<QWidget*>{w().FullScreenEsc, w().FullScreenImage, w().Image3, w().Wordel,
                                                      w().Wordelyes, w().Wordelno, w().WordNo, w().Slowoff, w().Slowoffimage})
        EXPECT_FALSE(isShown(c)) << c->objectName().toStdString();
    for (QWidget* c : std::initializer_list<QWidget*>{w().SlowMotion, w().Slowmotionimage, w().Label8, w().Label8image,
                                                      w().Helptext, w().HelpTextimage})
        EXPECT_TRUE(isShown(c)) << c->objectName().toStdString();
    EXPECT_FALSE(w().Timer4->isActive());
}

// ---- next and previous ----

struct StepCase {
    const char* name;
    int lessons;
    int startIndex;   // selection before the click (-1: none)
    bool previous;
    // -1 when the click leaves no entry selected.
    int endIndex;
    // How often selectionChanged is emitted during the one click: 0 when the index stays, 2 when
    // it passes through another entry on the way.
    int clickHandlings;
    // Counted from 1, and 1 as well when nothing is selected.
    int currentSlot;
};

// GoogleTest finds this by the argument's namespace and prints the case by name; without it a
// failing case would appear as raw bytes.
void PrintTo(const StepCase& c, std::ostream* out) { *out << c.name; }

// Selection already brings ::testing::Test, so the parameter comes from WithParamInterface;
// TestWithParam would add a second Test base.
class PreviousNext : public Selection, public ::testing::WithParamInterface<StepCase> {};

TEST_P(PreviousNext, MovesTheSelectionAsTheListAllows)
{
    const StepCase c = GetParam();
    open("kelvo", c.lessons);
    w().List1->setListIndex(c.startIndex);
    // Created after the starting index is set, so that change is not counted among the click's.
    QSignalSpy handlings(w().List1, &LessonListBox::selectionChanged);
    harness->click(c.previous ? w().Label5 : w().Label6);
    EXPECT_EQ(w().List1->listIndex(), c.endIndex);
    EXPECT_EQ(handlings.count(), c.clickHandlings);
    EXPECT_EQ(w().CurrentSlot, c.currentSlot);
    // Looked up by slot and not by list index, because the index can be -1 while slot 1 is still
    // shown.
    const std::string code = w().lessonTable.code(c.currentSlot);
    EXPECT_EQ(w().Label1->text().toStdString(), " " + code + " ");
    EXPECT_TRUE(imagesShow(code));
    // The video is unloaded and the pictures show, whether or not the selection moved.
    EXPECT_TRUE(video().called("setFile()"));
    EXPECT_FALSE(video().containerVisible());
    EXPECT_TRUE(isShown(w().Image1));
    EXPECT_TRUE(isShown(w().Image2));
}

// Previous on index 0 goes to 1 and back to 0, so the index ends where it began after two
// handlings. With a single lesson there is no index 1, and the selection ends at -1: one handling
// the first time, none when it was -1 already. Next on index 4 of 5 has nowhere to go and causes
// none.
INSTANTIATE_TEST_SUITE_P(Cases, PreviousNext, ::testing::Values(
    StepCase{"next_from_first", 5, 0, false, 1, 1, 2},
    StepCase{"next_on_last_stays", 5, 4, false, 4, 0, 5},
    StepCase{"next_without_selection_selects_first", 5, -1, false, 0, 1, 1},
    StepCase{"previous_from_third", 5, 2, true, 1, 1, 2},
    StepCase{"previous_on_first_goes_to_1_and_back", 5, 0, true, 0, 2, 1},
    StepCase{"previous_on_single_entry_clears_selection", 1, 0, true, -1, 1, 1},
    StepCase{"previous_on_cleared_single_entry_changes_nothing", 1, -1, true, -1, 0, 1},
    StepCase{"previous_without_selection_selects_first", 5, -1, true, 0, 2, 1}),
    [](const auto& info) { return std::string(info.param.name); });

// A click in the list keeps PlayOn and plays the new lesson; previous and next clear it before the
// selection moves, so the new lesson is shown without playing. The notes editor is emptied as well
// as hidden, which drops its unsaved text.
TEST_F(Selection, PreviousAndNextEndPlayModesAndTheNotesEditor)
{
    open("kelvo2", 5);
    w().FullScreenOn = 1;
    w().PlayOn = 1;
    showFace(w().Arepeatoff, w().Arepeat);
    showFace(w().Arepeatoffimage, w().Arepeatimage);
    w().Text3->setPlainText("unsaved");
    for (QWidget* c : std::initializer_list<QWidget*>{w().Text3, w().Command1, w().Command2, w().FullScreenEsc, w().Image3})
        c->show();
    // A value other than the 50 expected later, so that the reset can be seen.
    w().Timer4->setInterval(200);
    video().clearCalls();
    harness->click(w().Label6);

    EXPECT_EQ(w().FullScreenOn, 0);
    EXPECT_EQ(w().PlayOn, 0);
    EXPECT_TRUE(isShown(w().Arepeat));
    EXPECT_TRUE(isShown(w().Arepeatimage));
    EXPECT_FALSE(isShown(w().Arepeatoff));
    EXPECT_FALSE(isShown(w().Arepeatoffimage));
    EXPECT_FALSE(isShown(w().Text3));
    EXPECT_TRUE(w().Text3->toPlainText().isEmpty());
    EXPECT_FALSE(isShown(w().Command1));
    EXPECT_FALSE(isShown(w().FullScreenEsc));
    EXPECT_FALSE(isShown(w().Image3));
    EXPECT_EQ(w().Timer4->interval(), 50);
    // Rotate-all ended before the selection moved: no video starts.
    EXPECT_FALSE(video().called("play()"));
    EXPECT_EQ(w().List1->listIndex(), 1);
}

TEST_F(Selection, RepeatOneStaysOnAndNextPlaysTheNewLesson)
{
    open("kelvo", 5);
    // Showing the Videoautoff face is all it takes for repeatOneOn() to be true; no click handler
    // has run and no video has started yet.
    showFace(w().Videoautoff, w().Videoauto);
    video().clearCalls();
    harness->click(w().Label6);
    EXPECT_TRUE(w().repeatOneOn());
    EXPECT_EQ(video().file().toStdString(), harness->mediaFile("B-2.mpg"));
    EXPECT_EQ(video().playerState(), VideoComponent::Playing);
    EXPECT_TRUE(video().containerVisible());
}

// ---- what a selection plays ----

TEST_F(Selection, PlayOnePlaysTheClickedLessonFittedAtTheBuildsSize)
{
    open("kelvo1", 5);
    w().PlayOn = 1;
    video().clearCalls();
    clickEntry(2);
    // The position is needed as an iterator offset below, so a missing load has to end the test at
    // the next line.
    const int load = video().indexOf("setFile(" + harness->mediaFile("C-3.mpg") + ")");
    ASSERT_GE(load, 0);
    const std::vector<std::string> afterLoad(video().calls().begin() + load + 1, video().calls().end());
    // The comparison is exact, so an added, missing or reordered call fails. Automatic sizing goes
    // off before the container gets its size, and play() comes last.
    EXPECT_EQ(afterLoad, (std::vector<std::string>{
        "setContainerVisible(true)", "setFeature(1025,false)", "setFeature(1021,false)", "setFeature(1108,false)",
        "setFeature(27,false)", "setFeature(1107,false)", "setFeature(1021,false)", "setFeature(29,false)",
        "setAppearance(1102,16777215)", "setAppearance(1101,2)", "setFeature(23,false)", "setAutoSize(false)",
        "setContainerHeightTwips(8475)", "setContainerWidthTwips(10575)", "setPictureMode(4)", "play()"}));
    // 15 twips make one pixel here: 10575 by 8475 twips are 705 by 565 pixels.
    EXPECT_EQ(video().container()->size(), QSize(10575 / 15, 8475 / 15));
}

TEST_F(Selection, AfterFullScreenChoiceTheSelectionPlaysFullScreen)
{
    open("kelvo", 5);
    w().PlayOn = 1;
    w().FullScreenOn = 1;
    clickEntry(1);
    EXPECT_EQ(video().pictureMode(), VideoComponent::FullScreenMode);
    EXPECT_EQ(video().playerState(), VideoComponent::Playing);
    EXPECT_FALSE(video().called("setContainerWidthTwips(7820)")) << "full screen keeps the container's size";
    EXPECT_FALSE(isShown(w().Image1));
    EXPECT_TRUE(isShown(w().Image2));
    EXPECT_EQ(w().Label1->text(), " B-2 ");
    EXPECT_EQ(w().Label3->text().trimmed(), "Lesson in slot 2");
}

TEST_F(Selection, AVideoThatCannotBeLoadedEndsThePlayAndTheLessonStillShows)
{
    open("kelvo", 5);
    w().PlayOn = 1;
    // Set after open(), in time for the load that the click causes.
    video().setLoadFailure(true);
    clickEntry(3);
    EXPECT_FALSE(video().called("play()"));
    EXPECT_FALSE(video().containerVisible());
    EXPECT_EQ(w().Label1->text(), " D-4 ");
    EXPECT_TRUE(imagesShow("D-4"));
}

// ---- pictures, Enter ----

TEST_F(Selection, ALessonWithoutAPictureKeepsThePreviousPicture)
{
    open("kelvo", 5);
    // Removed once the window is open, so it is the click on that lesson that meets the missing
    // file.
    std::remove(harness->mediaFile("C-3.jpg").c_str());
    clickEntry(1);
    // The picture has to differ from the one shown at opening before the next click; otherwise a
    // kept picture could not be told from one that never changed.
    ASSERT_TRUE(imagesShow("B-2"));
    clickEntry(2);
    EXPECT_TRUE(imagesShow("B-2"));
    EXPECT_EQ(w().Label1->text(), " C-3 ") << "code and description still change";
    EXPECT_EQ(w().Label3->text().trimmed(), "Lesson in slot 3");
}

TEST_F(Selection, EnterReShowsTheLessonAndLeavesTheVideoAlone)
{
    open("kelvo1", 5);
    clickEntry(2);
    // Labels, pictures and prompts are spoiled by hand, so whatever is right afterwards was put
    // right by Enter.
    w().Label1->setText("changed");
    w().Label3->setText("changed");
    w().Image1->setPixmap(QPixmap());
    w().Wordel->show();
    w().WordNo->show();
    w().FullScreenImage->show();
    video().setFile(QString::fromStdString(harness->mediaFile("C-3.mpg")));
    video().play();
    video().clearCalls();
    // Set up after the click on row 2, so a count of 0 means that Enter redraws the lesson without
    // passing through a change of selection.
    QSignalSpy handlings(w().List1, &LessonListBox::selectionChanged);

    QTest::keyClick(w().List1, Qt::Key_Return);

    EXPECT_EQ(w().Label1->text(), " C-3 ");
    EXPECT_EQ(w().Label3->text().trimmed(), "Lesson in slot 3");
    EXPECT_TRUE(imagesShow("C-3"));
    EXPECT_FALSE(isShown(w().Wordel));
    EXPECT_FALSE(isShown(w().WordNo));
    EXPECT_FALSE(isShown(w().FullScreenImage));
    EXPECT_TRUE(video().calls().empty()) << "a playing video goes on";
    EXPECT_EQ(video().playerState(), VideoComponent::Playing);
    EXPECT_EQ(handlings.count(), 0);
    EXPECT_EQ(w().List1->listIndex(), 2);
}

// ---- the list's selected index from code ----

TEST_F(Selection, SettingTheIndexFromCodeRunsTheHandlingOncePerChangeAndRefusesOutsideTheList)
{
    open("kelvo", 3);
    QSignalSpy handlings(w().List1, &LessonListBox::selectionChanged);
    EXPECT_TRUE(w().List1->setListIndex(2));
    EXPECT_EQ(handlings.count(), 1);
    EXPECT_EQ(w().CurrentSlot, 3) << "the handling ran inside the call";
    EXPECT_TRUE(w().List1->setListIndex(2));
    EXPECT_EQ(handlings.count(), 1) << "no change, no handling";
    // With three entries the accepted range is -1 to 2. 3 and -2 lie just outside it on either
    // side and leave the index and the handling count alone.
    EXPECT_FALSE(w().List1->setListIndex(3));
    EXPECT_FALSE(w().List1->setListIndex(-2));
    EXPECT_EQ(w().List1->listIndex(), 2);
    EXPECT_EQ(handlings.count(), 1);
    EXPECT_TRUE(w().List1->setListIndex(-1));
    EXPECT_EQ(handlings.count(), 2);
    EXPECT_EQ(w().CurrentSlot, 1) << "no selection means slot 1";
    EXPECT_TRUE(w().List1->selectedItems().isEmpty());
}

TEST_F(Selection, TakingTheFocusSelectsNothing)
{
    open("kelvo", 3);
    w().List1->setListIndex(-1);
    QSignalSpy handlings(w().List1, &LessonListBox::selectionChanged);
    w().activateWindow();
    w().Label1->setFocus();
    // A Qt item view that takes the focus without a current item makes one current by itself. The
    // list's own index must stay at -1 all the same.
    w().List1->setFocus(Qt::TabFocusReason);
    // Delivers pending activation and focus events, so a late selection would show in the checks.
    QApplication::processEvents();
    EXPECT_EQ(w().List1->listIndex(), -1);
    EXPECT_EQ(handlings.count(), 0);
}

}  // namespace
}  // namespace kelvo::test
