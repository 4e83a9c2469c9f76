// Adding lessons from the lesson window: the list's menu, drops, and the
// dialog of each file, with the library's own checks and add on real files
// (a short H.264 video the media layer also uses).
#include <algorithm>
#include <filesystem>
#include <functional>

#include <QAccessible>
#include <QAccessibleInterface>
#include <QApplication>
#include <QContextMenuEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <gtest/gtest.h>

#include "player/lesson_add_dialog.h"
#include "support/test_videos.h"
#include "ui/lesson_list_box.h"
#include "ui/window_controls.h"
#include "ui/window_label.h"
#include "ui/window_picture.h"
#include "widget/lesson_window/lesson_window_fixture.h"

namespace kelvo::test {
namespace {

namespace fs = std::filesystem;
using Answer = std::function<void(LessonAddDialog&)>;

// Answers the add dialogs of a run as they open, each with the next answer;
// an answer must close its dialog. A dialog beyond the answers is cancelled.
class DialogAnswers {
public:
    // Build it before the call that starts a run. AddLessons_Click returns only when the run is
    // over, so the answers have to come from this timer, which fires inside the event loop of the
    // open dialog.
    explicit DialogAnswers(std::vector<Answer> answers)
        : answers_(std::move(answers))
    {
        timer_.setInterval(5);
        // The timer is a member, so it ends together with this object and the captured pointer
        // never outlives it.
        QObject::connect(&timer_, &QTimer::timeout, [this] { poll(); });
        timer_.start();
    }
    // The files whose dialog opened, in order.
    std::vector<std::string> videos;

private:
    // Deals with at most one dialog per tick and does nothing while none is open.
    void poll()
    {
        // The cast gives null both when no modal window is up and when the modal window is of
        // another type, so a tick between two dialogs passes without effect.
        auto* dialog = qobject_cast<LessonAddDialog*>(QApplication::activeModalWidget());
        if (!dialog || dialog->property("answered").toBool())
            return;
        // The mark goes on before the answer runs, because an answer may process events and let
        // the timer fire again. That nested tick then finds the dialog marked and leaves it alone.
        // The mark sits on the dialog itself, so the next dialog starts without one.
        dialog->setProperty("answered", true);
        videos.push_back(fs::path(dialog->video().toStdString()).filename().string());
        // The index has moved on before the answer is called, so a dialog that opens during an
        // answer takes the following one.
        if (next_ < answers_.size())
            answers_[next_++](*dialog);
        // A dialog still open here would keep the run's call from returning and hang the test, so
        // it is reported and closed. An unexpected dialog, for which no answer is left, ends up
        // here too and fails the test.
        if (dialog->isVisible()) {
            ADD_FAILURE() << "the dialog of " << videos.back() << " was left open";
            dialog->reject();
        }
    }

    std::vector<Answer> answers_;
    // Index of the answer for the next dialog; it never goes back, so each answer is used at most
    // once.
    std::size_t next_ = 0;
    QTimer timer_;
};

const Answer skip = [](LessonAddDialog& d) { d.skipButton()->click(); };
const Answer cancel = [](LessonAddDialog& d) { d.cancelButton()->click(); };
// The strings are captured by value, so the answer can be kept and run long after this call. If
// the add is refused the dialog stays open, and poll() reports that as a failure.
Answer addAs(const QString& code, const QString& description)
{
    return [code, description](LessonAddDialog& d) {
        d.codeEdit()->setText(code);
        d.descriptionEdit()->setText(description);
        d.addButton()->click();
    };
}

// Each test gets its own library with lessons in slots 1 to 3, so the first lesson added goes to
// slot 4 and the second to slot 5.
class AddLessons : public ::testing::Test {
protected:
    void SetUp() override
    {
        demo::DemoOptions options;
        options.lessons = numberedLessons(3);  // A-1, B-2, C-3
        options.listPos = 0;
        harness = std::make_unique<LessonWindowHarness>("kelvo1", options);
        harness->show();
        // Takes the place of the file dialog. It reads chosenFiles when it is called, so a test
        // can fill the list after SetUp; an empty list means that nothing was chosen.
        w().setChooseLessonFiles([this] {
            ++fileDialogs;
            return chosenFiles;
        });
        // The trailing slash is needed, as the helpers below append a file name directly. The
        // folder lies beside av/, so files prepared here don't show up in library().
        incoming = harness->root().file("incoming/");
        fs::create_directories(incoming);
    }
    frmSpell& w() { return harness->window(); }

    // A real lesson video under a name of the user's choice.
    std::string video(const std::string& name)
    {
        // The source video is asked for once per test process; later calls only copy it.
        static const std::string made =
            testVideo(TestVideo::h264Mp4, (fs::path(KELVO_BUILD_DIR) / "media-fixtures").string());
        fs::copy_file(made, incoming + name, fs::copy_options::overwrite_existing);
        return incoming + name;
    }
    std::string textFile(const std::string& name)
    {
        // The name may end in .mp4 all the same, which gives a file that is a video by its name
        // but not by its content.
        writeWholeFile(incoming + name, "not a video\n");
        return incoming + name;
    }
    std::string selectedCode()
    {
        // An entry's text is the padded code, tabs and then the description, so the part before
        // the first tab, trimmed, is the code. Without a selection the row is -1 and the result is
        // empty.
        const int row = w().List1->listIndex();
        return row < 0 ? std::string() : w().List1->item(row)->text().section('\t', 0, 0).trimmed().toStdString();
    }
    // The files of av/ and the database, to show a run changed nothing.
    std::pair<std::vector<std::string>, std::string> library() const
    {
        // Compared as a pair before and after a run: a file left behind in av/ or one changed byte
        // of the database makes the two differ.
        return {filesIn(harness->root().file("av")), harness->databaseBytes()};
    }

    std::unique_ptr<LessonWindowHarness> harness;
    std::string incoming;
    QStringList chosenFiles;
    // Counts calls of the file dialog's replacement, so a test can also show that a drop never
    // asks for files.
    int fileDialogs = 0;
};

TEST_F(AddLessons, TheListsMenuOffersAddLessonsWhichOpensTheFileDialog)
{
    const auto before = library();
    const QPoint place(10, 10);
    // A right click's menu request goes to the viewport, the part of the list that lies under the
    // pointer, and carries the same place in screen coordinates.
    QContextMenuEvent rightClick(QContextMenuEvent::Mouse, place, w().List1->viewport()->mapToGlobal(place));
    QApplication::sendEvent(w().List1->viewport(), &rightClick);

    // The menu has to be open without blocking, since the test goes on as soon as sendEvent
    // returns. It is looked up by its object name among the window's children.
    auto* menu = w().findChild<QMenu*>(QStringLiteral("lessonListMenu"));
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->actions().size(), 2);
    EXPECT_EQ(menu->actions()[0]->text(), QStringLiteral("Add lessons…"));
    EXPECT_EQ(menu->actions()[1]->text(), QStringLiteral("Share lessons…"));
    // Drops what was recorded while the window loaded, so that only calls made by the menu entry
    // count below.
    harness->video().clearCalls();
    menu->actions()[0]->trigger();

    EXPECT_EQ(fileDialogs, 1);
    // Nothing chosen: playback and the library are left as they were.
    EXPECT_EQ(harness->video().calls(), std::vector<std::string>{});
    EXPECT_EQ(library(), before);

    // The keyboard's menu key, which the platform turns into a menu request
    // for the list holding the focus, opens the same menu.
    menu->close();
    // Goes through all menus of that name, because the closed first menu may still exist beside a
    // new one and a single lookup could return the hidden one.
    const auto menuShows = [this] {
        for (QMenu* open : w().findChildren<QMenu*>(QStringLiteral("lessonListMenu")))
            if (open->isVisible())
                return true;
        return false;
    };
    // Without this check a menu left open by the right click would make the last expectation pass
    // by itself.
    ASSERT_FALSE(menuShows());
    const QPoint centre = w().List1->rect().center();
    QContextMenuEvent menuKey(QContextMenuEvent::Keyboard, centre, w().List1->mapToGlobal(centre));
    QApplication::sendEvent(w().List1, &menuKey);
    EXPECT_TRUE(menuShows());
}

struct DropCase {
    const char* name;
    std::vector<std::string> files;  // "video:" a real video, "text:" a text file, "gone:" a missing file
    const char* control;             // the drop lands on the middle of this control
    // An empty list means that the drop is refused.
    std::vector<std::string> offered;  // the files whose dialog opens
};
void PrintTo(const DropCase& c, std::ostream* out) { *out << c.name; }

class Drops : public AddLessons, public ::testing::WithParamInterface<DropCase> {};

TEST_P(Drops, AreTakenOnlyForLessonVideosOnTheListOrTheVideoArea)
{
    const DropCase& c = GetParam();
    QList<QUrl> urls;
    for (const std::string& file : c.files) {
        // Only the first colon splits, so a web address keeps the colon of its own: the kind is
        // "url" and the name is the whole address.
        const std::string kind = file.substr(0, file.find(':'));
        const std::string name = file.substr(file.find(':') + 1);
        if (kind == "video")
            urls << QUrl::fromLocalFile(QString::fromStdString(video(name)));
        else if (kind == "text")
            urls << QUrl::fromLocalFile(QString::fromStdString(textFile(name)));
        else if (kind == "gone")
            urls << QUrl::fromLocalFile(QString::fromStdString(incoming + name));
        else
            urls << QUrl(QString::fromStdString(name));
    }
    // The drag events below hold only a pointer to this object, so it must live until the drop has
    // been handled.
    QMimeData data;
    data.setUrls(urls);
    const QPoint place = harness->centreOf(w().findChild<QWidget*>(QString::fromLatin1(c.control)));

    // The drag is taken in wherever it enters when it carries a lesson video
    // (the window hears nothing more of a drag whose enter it ignores); the
    // move at the place says whether it may be dropped there.
    const bool carriesVideo =
        std::any_of(c.files.begin(), c.files.end(), [](const std::string& file) { return file.rfind("video:", 0) == 0; });
    QDragEnterEvent enter(place, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    // The events go to the window and not to the control, so the window itself has to work out
    // from the place which control is meant.
    QApplication::sendEvent(&w(), &enter);
    EXPECT_EQ(enter.isAccepted(), carriesVideo);
    QDragMoveEvent move(place, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&w(), &move);
    // Here the place counts too. VideoOnTheButtonRow carries a video, so its enter is accepted,
    // but it offers no file, so the move over Label2 is not.
    EXPECT_EQ(move.isAccepted(), !c.offered.empty());

    DialogAnswers answers(std::vector<Answer>(c.offered.size(), skip));
    QDropEvent drop(place, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    // The drop is sent even where the move was refused, so the handler of the drop has to turn it
    // down by itself.
    QApplication::sendEvent(&w(), &drop);
    // The dialogs run from the event loop once the drop has ended.
    EXPECT_TRUE(QTest::qWaitFor([&] { return answers.videos.size() == c.offered.size() && !w().addingLessons(); }, 10000));
    // Where no dialog is expected, the wait above can be over at once. These 20 ms give an
    // unwanted dialog time to open and the 5 ms timer time to record it.
    QTest::qWait(20);
    EXPECT_EQ(answers.videos, c.offered);
    EXPECT_EQ(fileDialogs, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Window, Drops,
    ::testing::Values(
        DropCase{"VideoOnTheList", {"video:B-7 Waltz.mp4"}, "List1", {"B-7 Waltz.mp4"}},
        DropCase{"VideosOnTheVideoArea", {"video:one.MKV", "video:two.mpeg"}, "Image1", {"one.MKV", "two.mpeg"}},
        DropCase{"OnlyTheVideosOfAMixedDrop", {"text:notes.txt", "video:c.mov"}, "List1", {"c.mov"}},
        DropCase{"TextFileOnTheList", {"text:notes.txt"}, "List1", {}},
        DropCase{"MissingVideo", {"gone:away.mp4"}, "List1", {}},
        DropCase{"WebAddress", {"url:https://www.tarvello.example/a.mp4"}, "List1", {}},
        DropCase{"VideoOnTheButtonRow", {"video:b.mp4"}, "Label2", {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AddLessons, PlaybackStopsFirstAndTheWindowReloadsOnTheLastLessonAdded)
{
    w().List1->setListIndex(0);
    w().Label2_Click();
    // Playback has to be running first, or finding it stopped in the dialog would prove nothing.
    ASSERT_EQ(harness->video().playerState(), VideoComponent::Playing);
    // The first name holds a code and a description; the second lesson gets its own from addAs.
    chosenFiles = {QString::fromStdString(video("D-4 Quickstep.mp4")), QString::fromStdString(video("clip.mp4"))};

    bool stoppedFirst = false;
    std::string offeredCode, offeredDescription;
    DialogAnswers answers({[&](LessonAddDialog& d) {
                               // Read inside the first dialog, because the reload at the end of
                               // the run would hide whether playback had stopped before it opened.
                               stoppedFirst = harness->video().playerState() == VideoComponent::Stopped &&
                                              !w().MediaPlayer1->containerVisible();
                               offeredCode = d.codeEdit()->text().toStdString();
                               offeredDescription = d.descriptionEdit()->text().toStdString();
                               d.addButton()->click();
                           },
                           addAs("E-5", "Own clip")});
    w().AddLessons_Click();

    EXPECT_TRUE(stoppedFirst);
    // The first file's name gives code and description, taken as offered.
    EXPECT_EQ(offeredCode, "D-4");
    EXPECT_EQ(offeredDescription, "Quickstep");
    const std::string database = harness->databaseBytes();
    EXPECT_EQ(slotCode(database, 4), "D-4");
    EXPECT_EQ(slotCode(database, 5), "E-5");
    // The copy is named after the code and not after the source: clip.mp4 added as E-5 becomes
    // E-5.mp4, with a picture E-5.jpg beside it.
    EXPECT_TRUE(fileExists(harness->mediaFile("E-5.mp4")));
    EXPECT_TRUE(fileExists(harness->mediaFile("E-5.jpg")));
    // Three lessons from SetUp and two added. The last one is entry 4 of the list, counted from 0,
    // and slot 5 of the database.
    EXPECT_EQ(w().List1->listCount(), 5);
    EXPECT_EQ(selectedCode(), "E-5");
    EXPECT_EQ(w().CurrentSlot, 5);
    EXPECT_EQ(w().Label1->caption().trimmed().toStdString(), "E-5");
}

struct RefusalCase {
    const char* name;
    const char* code;
    const char* description;
};
void PrintTo(const RefusalCase& c, std::ostream* out) { *out << c.name; }

class Refusals : public AddLessons, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(Refusals, ShowTheReasonAndKeepTheDialogOpenUntilAFixedAdd)
{
    const RefusalCase& c = GetParam();
    chosenFiles = {QString::fromStdString(video("clip.mp4"))};
    const auto before = library();
    std::string reason;
    bool stayedOpen = false;
    std::pair<std::vector<std::string>, std::string> afterRefusal;
    // Refusal and fixed add happen in one answer, because poll() gives each dialog only one. What
    // the refusal left is stored in locals before the fixed add changes it.
    DialogAnswers answers({[&](LessonAddDialog& d) {
        d.codeEdit()->setText(QString::fromUtf8(c.code));
        d.descriptionEdit()->setText(QString::fromUtf8(c.description));
        d.addButton()->click();
        stayedOpen = d.isVisible() && d.outcome() == LessonAddDialog::Outcome::Open;
        // A hidden line counts as no reason, so the check below asks for a text that the user can
        // see.
        reason = d.reasonLine()->isVisible() ? d.reasonLine()->text().toStdString() : std::string();
        afterRefusal = library();
        // Uses the same dialog again, which shows that a refusal leaves it in working order. F-6
        // then lands in slot 4, so the refused try used up no slot.
        addAs("F-6", "Fixed")(d);
    }});
    w().AddLessons_Click();

    EXPECT_TRUE(stayedOpen);
    EXPECT_FALSE(reason.empty());
    EXPECT_EQ(afterRefusal, before);
    EXPECT_EQ(slotCode(harness->databaseBytes(), 4), "F-6");
    EXPECT_EQ(selectedCode(), "F-6");
}

// "b-2" collides with the B-2 of SetUp, as case makes no difference between codes. A code also
// names the lesson's media files, so "A/..", which holds a path separator, is refused as well.
INSTANTIATE_TEST_SUITE_P(Dialog, Refusals,
                         ::testing::Values(RefusalCase{"EmptyCode", "", "Waltz"},
                                           RefusalCase{"NoLevelLetter", "Z-1", "Waltz"},
                                           RefusalCase{"CodeTakenInOtherCase", "b-2", "Waltz"},
                                           RefusalCase{"CodeOutsideTheCodePage", "A-\xe2\x82\xac\xe2\x98\x83", "Waltz"},
                                           RefusalCase{"UnsafeCode", "A/..", "Waltz"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AddLessons, SkipGoesOnCancelEndsTheRunAndAFileThatIsNoVideoCanOnlyBeSkipped)
{
    // Three files but only two answers: the run must end at a.mp4, and b.mp4 must never get a
    // dialog.
    chosenFiles = {QString::fromStdString(textFile("notes.mp4")), QString::fromStdString(video("a.mp4")),
                   QString::fromStdString(video("b.mp4"))};
    const auto before = library();
    const std::string selectedBefore = selectedCode();
    // Starts as true, so the check below fails if the dialog never opened to change it.
    bool addOffered = true;
    QString reason;
    DialogAnswers answers({[&](LessonAddDialog& d) {
                               addOffered = d.addButton()->isEnabled();
                               reason = d.reasonLine()->text();
                               d.skipButton()->click();
                           },
                           cancel});
    w().AddLessons_Click();

    EXPECT_FALSE(addOffered);
    EXPECT_FALSE(reason.isEmpty());
    // With b.mp4 absent here, Cancel is shown to end the whole run, where Skip only went on to the
    // next file.
    EXPECT_EQ(answers.videos, (std::vector<std::string>{"notes.mp4", "a.mp4"}));
    EXPECT_EQ(library(), before);
    EXPECT_EQ(selectedCode(), selectedBefore);
}

TEST_F(AddLessons, TheDialogIsUsedByKeysAndNamesEveryControl)
{
    chosenFiles = {QString::fromStdString(video("G-7 Tango.mp4")), QString::fromStdString(video("b.mp4"))};
    std::vector<std::string> tabOrder;
    std::vector<std::string> unnamed;
    DialogAnswers answers({[&](LessonAddDialog& d) {
                               // Qt reports a focus widget only while one of the program's windows
                               // is active, so the dialog is activated before its focus is read.
                               QApplication::setActiveWindow(&d);
                               QWidget* focus = QApplication::focusWidget();
                               // Each turn notes the control with the focus and then sends it Tab,
                               // so the list follows the real tab order from the control focused
                               // first. Losing the focus ends the loop early and leaves the list
                               // short.
                               for (int i = 0; i < 5 && focus; ++i) {
                                   tabOrder.push_back(focus->objectName().toStdString());
                                   QTest::keyClick(focus, Qt::Key_Tab);
                                   focus = QApplication::focusWidget();
                               }
                               // Takes in nested and hidden children as well, so a control that
                               // appears only during a copy also needs an accessible name.
                               for (QWidget* control : d.findChildren<QWidget*>()) {
                                   QAccessibleInterface* face = QAccessible::queryAccessibleInterface(control);
                                   if (!face || face->text(QAccessible::Name).trimmed().isEmpty())
                                       unnamed.push_back(control->objectName().toStdString());
                               }
                               // Enter in the code field adds the lesson as offered.
                               d.codeEdit()->setFocus();
                               QTest::keyClick(d.codeEdit(), Qt::Key_Return);
                           },
                           [](LessonAddDialog& d) {
                               QApplication::setActiveWindow(&d);
                               QTest::keyClick(d.codeEdit(), Qt::Key_Escape);
                           }});
    w().AddLessons_Click();

    EXPECT_EQ(tabOrder, (std::vector<std::string>{"code", "description", "add", "skip", "cancel"}));
    EXPECT_EQ(unnamed, std::vector<std::string>{});
    EXPECT_EQ(answers.videos.size(), 2u);
    // Enter took G-7 as offered. Escape added nothing for b.mp4, so the run ends with G-7
    // selected.
    EXPECT_EQ(slotCode(harness->databaseBytes(), 4), "G-7");
    EXPECT_EQ(slotCode(harness->databaseBytes(), 5), "1");
    EXPECT_EQ(selectedCode(), "G-7");
}

TEST_F(AddLessons, ABigCopyShowsItsProgressAndStoppingItLeavesNothing)
{
    // The library's add on a small file whose byte counts are told as a
    // 60 MB file's; the test presses Stop copy once the bar shows.
    chosenFiles = {QString::fromStdString(video("H-8 Jive.mp4"))};
    constexpr std::uint64_t toldTotal = 60'000'000;
    // Below the threshold the bar wouldn't be shown and the test could never press its button.
    static_assert(toldTotal > LessonAddDialog::copyProgressThreshold);
    bool barShown = false;
    // Only the add step is replaced; the other steps stay the library's own.
    LessonAddSteps steps = LessonAddSteps::library();
    steps.add = [&barShown](const LessonToAdd& lesson, const CopyProgress& progress) {
        return addLesson(lesson, [&](std::uint64_t copied, std::uint64_t total) {
            // Scales the real share of the copy to the told size: half of the file is told as
            // 30,000,000 bytes. The division is done in double, as whole numbers would give 0
            // until the copy is complete.
            const std::uint64_t told = total == 0 ? 0 : std::uint64_t(double(copied) / double(total) * toldTotal);
            bool goOn = progress(told, toldTotal);
            auto* dialog = qobject_cast<LessonAddDialog*>(QApplication::activeModalWidget());
            // Looked at only after progress() has run, since that call is what brings up the bar.
            // The flag keeps the button from being pressed twice.
            if (!barShown && dialog && dialog->copyProgress()->isVisible()) {
                barShown = true;
                dialog->stopCopyButton()->click();
                // The answer above was given before the click. Asking again picks up the stop at
                // once, which matters for a file so small that no further call may follow.
                goOn = progress(told, toldTotal);
            }
            return goOn;
        });
    };
    w().setLessonAddSteps(steps);
    const auto before = library();
    QString reason;
    DialogAnswers answers({[&](LessonAddDialog& d) {
        // The copy runs within this click, so when it returns the copy has been stopped and the
        // reason can be read. The dialog is still open and has to be closed by the answer.
        d.addButton()->click();
        reason = d.reasonLine()->text();
        EXPECT_FALSE(d.copyProgress()->isVisible());
        d.cancelButton()->click();
    }});
    w().AddLessons_Click();

    EXPECT_TRUE(barShown);
    EXPECT_FALSE(reason.isEmpty());
    EXPECT_EQ(library(), before);
}

}  // namespace
}  // namespace kelvo::test
