// Lesson packs in the lesson window and a window that follows its library:
// packs dropped or chosen in "Add lessons…" are imported with a report of
// each lesson, a hostile pack is refused whole, "Share lessons…" writes the
// lessons ticked; a change of wd.ddt by another writer reloads the list with
// the current lesson kept, the window's own writes do not, and nothing
// reloads while a video is loaded. Real packs of real videos on disk.
#include <archive.h>
#include <archive_entry.h>

#include <filesystem>
#include <functional>
#include <map>

#include <QApplication>
#include <QCheckBox>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QMimeData>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <gtest/gtest.h>

#include "intake/lesson_intake.h"
#include "intake/lesson_pack.h"
#include "platform/library_location.h"
#include "player/lesson_pack_dialogs.h"
#include "player/library_follower.h"
#include "support/test_videos.h"
#include "ui/lesson_list_box.h"
#include "ui/window_label.h"
#include "widget/lesson_window/lesson_window_fixture.h"

namespace kelvo::test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Closes each modal dialog as it opens, after handing it to `answer`.
class ModalAnswers {
public:
    // The dialogs under test run their own event loop, so the code that opens one does not return
    // until it closes. A timer keeps ticking inside that loop, which is how the answer gets in.
    explicit ModalAnswers(std::function<void(QWidget&)> answer)
        : answer_(std::move(answer))
    {
        timer_.setInterval(5);
        // The lambda holds this object's address, so a ModalAnswers stays where it was made. The
        // timer is a member, and the connection ends with it.
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            // A progress dialog is left to the import that owns it. The "answered" property hands
            // each dialog over once, though the timer goes on ticking while it is still up.
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal || modal->property("answered").toBool() || qobject_cast<QProgressDialog*>(modal))
                return;
            modal->setProperty("answered", true);
            opened.push_back(modal->objectName().toStdString());
            answer_(*modal);
            // A dialog the answer left open is rejected here, so that an unexpected one ends the
            // wait instead of hanging the test.
            if (modal->isVisible())
                if (auto* dialog = qobject_cast<QDialog*>(modal))
                    dialog->reject();
        });
        timer_.start();
    }
    // Object names in the order the dialogs came up. Tests compare the whole list, so one dialog
    // too many fails as well as one missing.
    std::vector<std::string> opened;

private:
    std::function<void(QWidget&)> answer_;
    QTimer timer_;
};

// What a report dialog said.
struct ReportSeen {
    QString summary;
    QStringList lines;
};
// The returned function writes through `seen`, which must therefore outlive the ModalAnswers it is
// given to: declare the report first. The summary is replaced at each report but the lines are
// appended, so a test that reads two reports clears it in between.
std::function<void(QWidget&)> readReport(ReportSeen& seen)
{
    return [&seen](QWidget& modal) {
        if (auto* report = qobject_cast<LessonPackReportDialog*>(&modal)) {
            seen.summary = report->summaryLine()->text();
            for (int i = 0; i < report->lessonLines()->count(); ++i)
                seen.lines << report->lessonLines()->item(i)->text();
            report->closeButton()->click();
        }
    };
}

// Tests the condition before looking at the clock, so it is checked at least once whatever the
// limit. qWait runs the event loop between checks; without that neither the follower's timers nor
// an import under way could advance.
bool waitFor(const std::function<bool()>& condition, std::chrono::milliseconds limit = 2000ms)
{
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() > limit.count())
            return false;
        QTest::qWait(10);
    }
    return true;
}

class LessonPacks : public ::testing::Test {
protected:
    void SetUp() override
    {
        demo::DemoOptions options;
        options.lessons = numberedLessons(3);  // A-1, B-2, C-3
        options.listPos = 0;
        harness = std::make_unique<LessonWindowHarness>("kelvo1", options);
        harness->show();
        // The lambda reads `chosenFiles` when the window asks, not now, so a test sets the files
        // just before its click.
        w().setChooseLessonFiles([this] { return chosenFiles; });
        // The teacher's library sits in its own folder under the same temporary root, so nothing
        // made there shows up in the student's av/. The trailing slash matters, as the paths below
        // are joined by plain concatenation.
        teacher = harness->root().file("teacher/");
        ASSERT_TRUE(makeLibrary(teacher));
        teacherFiles = {teacher + "wd/wd.ddt", teacher + "wd/wc.ddt", teacher + "wd/we.ddt", teacher + "av/"};
    }
    frmSpell& w() { return harness->window(); }

    // A pack of real lessons made in the teacher's own library.
    std::string packOf(const std::vector<std::pair<QString, QString>>& lessons, const std::string& name)
    {
        // Static, so the video is asked for once in the test process, however many packs are made.
        static const std::string video =
            testVideo(TestVideo::h264Mp4, (fs::path(KELVO_BUILD_DIR) / "media-fixtures").string());
        std::vector<QString> codes;
        for (const auto& [code, description] : lessons) {
            // The lesson goes into the teacher's library, named by the last argument. The window's
            // library does not hold these lessons until a test imports the pack.
            const IntakeResult added = addLesson({QString::fromStdString(video), code, description, {}}, {}, teacherFiles);
            EXPECT_TRUE(added.done()) << added.reason;
            codes.push_back(code);
        }
        const std::string pack = harness->root().file(name);
        // The codes are passed in the order given, which is the order the report's lines are
        // expected in later.
        const IntakeResult written = exportLessons(codes, QString::fromStdString(pack), teacherFiles);
        EXPECT_TRUE(written.done()) << written.reason;
        return pack;
    }
    // Sends what Qt would send for a real drag: first the enter event, which the window has to
    // accept, then the drop. Both go to the window itself, with the control's centre as the
    // position. `data` must live until both events are delivered; sendEvent delivers at once, so a
    // local is enough.
    void drop(const std::string& file, const char* control)
    {
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(QString::fromStdString(file))});
        const QPoint place = harness->centreOf(w().findChild<QWidget*>(QString::fromLatin1(control)));
        QDragEnterEvent enter(place, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&w(), &enter);
        EXPECT_TRUE(enter.isAccepted()) << "a pack dropped on " << control << " was not taken";
        QDropEvent dropped(place, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&w(), &dropped);
    }
    // The code is the row's text up to the first tab, without padding: a row "D-4\tRumba walk"
    // gives "D-4". With no row selected the result is empty.
    std::string selectedCode()
    {
        const int row = w().List1->listIndex();
        return row < 0 ? std::string() : w().List1->item(row)->text().section('\t', 0, 0).trimmed().toStdString();
    }
    std::vector<std::string> listedCodes()
    {
        std::vector<std::string> codes;
        for (int row = 0; row < w().List1->listCount(); ++row)
            codes.push_back(w().List1->item(row)->text().section('\t', 0, 0).trimmed().toStdString());
        return codes;
    }
    // A snapshot for comparing before and after: the file names in the student's av/ and the
    // database's bytes. The teacher's folder is not part of it.
    std::pair<std::vector<std::string>, std::string> library() const
    {
        return {filesIn(harness->root().file("av")), harness->databaseBytes()};
    }
    // Gives the follower time to see every change made so far.
    static void letTheFollowerLook() { QTest::qWait(LibraryFollower::settleMs * 4 + LibraryFollower::retryMs * 2); }

    std::unique_ptr<LessonWindowHarness> harness;
    std::string teacher;
    LibraryFiles teacherFiles;
    QStringList chosenFiles;
};

TEST_F(LessonPacks, ADroppedPackIsImportedWithAReportOfEachLessonAndTheFirstAddedIsSelected)
{
    // B-2 is in the student's library already: that lesson alone is refused.
    const std::string pack = packOf({{"D-4", "Rumba walk"}, {"B-2", "Taken code"}, {"E-5", "Cha-cha lock"}}, "class.kelvo");
    // C-3 is selected, so that D-4 being selected at the end can only come from the import.
    w().List1->setListIndex(2);
    ReportSeen report;
    ModalAnswers answers(readReport(report));
    drop(pack, "List1");
    // The drop does not finish the import before it returns, hence the wait. A dialog's name is
    // recorded while it is still open, so the second condition waits for the rest of the import to
    // end.
    ASSERT_TRUE(waitFor([&] { return !answers.opened.empty() && !w().addingLessons(); }, 20000ms));

    EXPECT_EQ(answers.opened, std::vector<std::string>{"lessonPackReport"});
    ASSERT_EQ(report.lines.size(), 3) << report.summary.toStdString();
    EXPECT_EQ(report.lines[0], QStringLiteral("D-4: added"));
    // Only the start of the line is fixed here; the wording of the reason after it is free to
    // change.
    EXPECT_TRUE(report.lines[1].startsWith(QStringLiteral("B-2: refused: "))) << report.lines[1].toStdString();
    EXPECT_EQ(report.lines[2], QStringLiteral("E-5: added"));
    EXPECT_EQ(report.summary, QStringLiteral("2 of 3 lessons added."));
    // The new lessons follow the old ones in pack order, and the refused B-2 is listed once.
    EXPECT_EQ(listedCodes(), (std::vector<std::string>{"A-1", "B-2", "C-3", "D-4", "E-5"}));
    EXPECT_EQ(selectedCode(), "D-4");
    for (const char* file : {"D-4.mp4", "D-4.jpg", "E-5.mp4", "E-5.jpg"})
        EXPECT_EQ(readWholeFile(harness->mediaFile(file)), readWholeFile(teacher + "av/" + file)) << file;

    // The import was the window's own write: nothing reloads after it.
    harness->video().clearCalls();
    // The calls recorded by the video stand for a reload. They are cleared first because the
    // import and its selection make calls of their own.
    letTheFollowerLook();
    EXPECT_EQ(harness->video().calls(), std::vector<std::string>{});
    EXPECT_EQ(selectedCode(), "D-4");
}

// A tar of the given entries, written as a pack is, whatever they claim.
std::string tarOf(const std::vector<std::pair<std::string, std::string>>& entries)
{
    // The whole archive has to fit in this buffer of 1 MiB. libarchive keeps `used` up to date
    // with the bytes written, and the string is cut to that length at the end.
    std::string bytes(1 << 20, '\0');
    size_t used = 0;
    archive* a = archive_write_new();
    archive_write_set_format_pax_restricted(a);
    archive_write_add_filter_none(a);
    // Leaves the last block without padding to a full block, so the bytes end where the tar does.
    archive_write_set_bytes_in_last_block(a, 1);
    archive_write_open_memory(a, bytes.data(), bytes.size(), &used);
    for (const auto& [name, data] : entries) {
        // The path is stored exactly as given, "..", and all, which is what lets a test build a
        // pack no export would write. The size has to be set before the header is written, since
        // the header carries it.
        archive_entry* entry = archive_entry_new();
        archive_entry_set_pathname(entry, name.c_str());
        archive_entry_set_filetype(entry, AE_IFREG);
        archive_entry_set_perm(entry, 0644);
        archive_entry_set_size(entry, la_int64_t(data.size()));
        archive_write_header(a, entry);
        archive_write_data(a, data.data(), data.size());
        archive_entry_free(entry);
    }
    // Closing writes the end of the archive and so still changes `used`; cutting the string before
    // this would lose the tail.
    archive_write_close(a);
    archive_write_free(a);
    bytes.resize(used);
    return bytes;
}

TEST_F(LessonPacks, AHostilePackIsRefusedWholeAndChangesNothing)
{
    // A good lesson first, then an entry that climbs out of av/.
    const std::string good = readWholeFile(packOf({{"D-4", "Good lesson"}}, "good.kelvo"));
    // The video is taken from the teacher's av/, which packOf has just filled. The manifest names
    // D-4.mp4 alone. In the last path "av/.." is the folder being unpacked into and the next ".."
    // its parent, so it points at a wd/wd.ddt beside that folder.
    std::vector<std::pair<std::string, std::string>> entries = {
        {"kelvo-pack.txt", "kelvo lesson pack\nversion\t1\nlesson\tD-4\tGood lesson\nfile\tD-4.mp4\n"},
        {"av/D-4.mp4", readWholeFile(teacher + "av/D-4.mp4")},
        {"av/../../wd/wd.ddt", "overwritten"},
    };
    const std::string hostile = harness->root().file("hostile.kelvo");
    writeWholeFile(hostile, tarOf(entries));
    w().List1->setListIndex(1);
    // Taken after the row is selected, so that the comparison covers the import alone.
    const auto before = library();

    ReportSeen report;
    ModalAnswers answers(readReport(report));
    chosenFiles = {QString::fromStdString(hostile)};
    // Unlike the drop, the click returns only when the import is over and its report closed, so no
    // wait is needed.
    w().AddLessons_Click();

    EXPECT_EQ(answers.opened, std::vector<std::string>{"lessonPackReport"});
    // No line for any lesson, not even for D-4, whose entry came first and was in order: one bad
    // entry refuses the pack before anything is added.
    EXPECT_TRUE(report.lines.isEmpty());
    EXPECT_TRUE(report.summary.startsWith(QStringLiteral("The pack was refused; nothing was added.")))
        << report.summary.toStdString();
    EXPECT_TRUE(report.summary.contains(QStringLiteral("no lesson file of its manifest"))) << report.summary.toStdString();
    EXPECT_EQ(library(), before);
    EXPECT_EQ(selectedCode(), "B-2");
}

TEST_F(LessonPacks, ABigPackShowsItsProgressAndAStopKeepsTheLessonsAlreadyAdded)
{
    const std::string pack = packOf({{"D-4", "First"}, {"E-5", "Second"}}, "big.kelvo");
    // The library's import, its byte counts told as a 60 MB pack's; Stop is
    // pressed once the first lesson is in and the bar shows.
    constexpr std::uint64_t toldTotal = 60'000'000;
    static_assert(toldTotal > packProgressThreshold);
    bool stopped = false;
    // Starts from the steps the window really uses and replaces only the import, which still does
    // its real work inside the wrapper.
    LessonPackSteps steps = LessonPackSteps::library();
    // The lambda holds references to this test's locals, so the window may import only while the
    // test runs.
    steps.importPack = [&](const QString& path, const CopyProgress& progress) {
        return importPack(path, LibraryFiles::installed(), [&](std::uint64_t done, std::uint64_t total) {
            // Scales the real count to the told total: half of the pack read is told as 30,000,000
            // of 60,000,000. A total of zero is told as zero, which avoids dividing by it.
            const std::uint64_t told = total == 0 ? 0 : std::uint64_t(double(done) / double(total) * toldTotal);
            bool goOn = progress(told, toldTotal);
            auto* bar = w().findChild<QProgressDialog*>(QStringLiteral("lessonPackProgress"));
            // Stop is pressed once, and only when D-4's video is in place and the bar is up, so
            // the first lesson is already in at that moment.
            if (!stopped && bar && bar->isVisible() && fileExists(harness->mediaFile("D-4.mp4"))) {
                stopped = true;
                bar->cancel();
                // `goOn` was read before the cancel. Asking again gives the answer after it, and
                // returning that is what stops the import at this step rather than a later one.
                goOn = progress(told, toldTotal);
            }
            return goOn;
        });
    };
    w().setLessonPackSteps(steps);
    chosenFiles = {QString::fromStdString(pack)};
    ReportSeen report;
    ModalAnswers answers(readReport(report));
    // A pack under the threshold shows no bar, so nothing stops it.
    w().AddLessons_Click();
    // The told total was 60 MB in this run too, yet no bar came up: the size of the pack file
    // itself decides whether it shows.
    EXPECT_FALSE(stopped);
    EXPECT_EQ(report.lines, (QStringList{"D-4: added", "E-5: added"}));

    // Over the threshold: the same lessons again from a pack made big by
    // more of tar's zero blocks at its end, which the import never reads.
    const std::string bigPack = harness->root().file("padded.kelvo");
    {
        // The padding alone is larger than the threshold, so the file is over it however small the
        // real pack is. The lessons at its front are unchanged.
        std::string bytes = readWholeFile(pack);
        bytes.append(std::size_t(packProgressThreshold) + 1024, '\0');
        writeWholeFile(bigPack, bytes);
    }
    // Both codes have to be free again, or the second import would refuse them as taken, as B-2 is
    // in the first test.
    ASSERT_TRUE(removeLesson(QStringLiteral("D-4")).done());
    ASSERT_TRUE(removeLesson(QStringLiteral("E-5")).done());
    // readReport appends its lines, so those of the first import have to go.
    report = {};
    chosenFiles = {QString::fromStdString(bigPack)};
    w().AddLessons_Click();

    EXPECT_TRUE(stopped);
    // A lesson the import never reached still gets a line, so the report accounts for all lessons
    // of the pack.
    EXPECT_EQ(report.lines, (QStringList{"D-4: added", "E-5: not added, the import was stopped"}));
    EXPECT_TRUE(report.summary.contains(QStringLiteral("stopped"))) << report.summary.toStdString();
    EXPECT_EQ(listedCodes(), (std::vector<std::string>{"A-1", "B-2", "C-3", "D-4"}));
    EXPECT_EQ(selectedCode(), "D-4");
    // Nothing half-written: no E-5 file, no temporary left in av/.
    for (const std::string& file : filesIn(harness->root().file("av")))
        EXPECT_TRUE(file.rfind("E-5", 0) != 0 && file.find(".tmp") == std::string::npos) << file;
}

TEST_F(LessonPacks, ShareLessonsWritesTheLessonsTickedWithOrWithoutTheirPracticeFiles)
{
    w().List1->setListIndex(1);  // B-2 is current
    writeWholeFile(harness->mediaFile("B-2.practice"), "mirror 1\n");
    writeWholeFile(harness->mediaFile("C-3.txt"), "notes\r\n");
    const std::string pack = harness->root().file("shared.kelvo");
    // Only the choice of a file name is replaced; the writing is the library's own. The lambda
    // keeps a reference to `pack`, which lives to the end of the test.
    w().setLessonPackSteps([&] {
        LessonPackSteps steps = LessonPackSteps::library();
        steps.choosePackFile = [&](QWidget*, const QString& suggested) {
            EXPECT_EQ(suggested, QStringLiteral("lessons.kelvo"));
            return QString::fromStdString(pack);
        };
        return steps;
    }());

    // Both rounds write to the same path, so the second also shows that an existing pack is
    // replaced: B-2.practice must be gone from it.
    for (const bool withPractice : {true, false}) {
        std::vector<std::string> ticked;
        ModalAnswers answers([&](QWidget& modal) {
            if (auto* share = qobject_cast<LessonShareDialog*>(&modal)) {
                QListWidget* list = share->lessonChecklist();
                // Read before anything is ticked below, so this is the state the dialog opens in:
                // the current lesson alone.
                for (int row = 0; row < list->count(); ++row)
                    if (list->item(row)->checkState() == Qt::Checked)
                        ticked.push_back(list->item(row)->data(Qt::UserRole).toString().toStdString());
                // Row 2 is C-3. B-2 is ticked already, so the pack gets these two and not A-1.
                list->item(2)->setCheckState(Qt::Checked);
                share->practiceFilesBox()->setChecked(withPractice);
                share->saveButton()->click();
            } else if (auto* notice = qobject_cast<QMessageBox*>(&modal)) {
                EXPECT_EQ(notice->icon(), QMessageBox::Information) << notice->text().toStdString();
                notice->accept();
            }
        });
        w().ShareLessons_Click();
        EXPECT_EQ(ticked, std::vector<std::string>{"B-2"});
        EXPECT_EQ(answers.opened, (std::vector<std::string>{"lessonShareDialog", "lessonShareNotice"}));

        // The pack's entries: the manifest, then B-2's and C-3's files.
        std::vector<std::string> names;
        // The pack is read back with libarchive, not with the library's own reader, so a mistake
        // shared by writer and reader would still show. Only plain tar is enabled; a compressed
        // file would not be read.
        archive* a = archive_read_new();
        archive_read_support_format_tar(a);
        ASSERT_EQ(archive_read_open_filename(a, pack.c_str(), 1 << 16), ARCHIVE_OK);
        archive_entry* entry = nullptr;
        // Each call skips the data of the entry before it. Any other result than ARCHIVE_OK ends
        // the loop, and a list cut short then fails the comparison.
        while (archive_read_next_header(a, &entry) == ARCHIVE_OK)
            names.push_back(archive_entry_pathname(entry));
        archive_read_free(a);
        std::vector<std::string> expected = {"kelvo-pack.txt", "av/B-2.jpg"};
        if (withPractice)
            expected.push_back("av/B-2.practice");
        // Each lesson's files stand together, in list order. C-3.txt is in both packs, as notes do
        // not count as a practice file.
        expected.insert(expected.end(), {"av/C-3.jpg", "av/C-3.txt"});
        EXPECT_EQ(names, expected) << "with practice files: " << withPractice;
    }
}

TEST_F(LessonPacks, AChangeByAnotherWriterReloadsTheListAndKeepsTheCurrentLesson)
{
    w().List1->setListIndex(1);
    ASSERT_EQ(selectedCode(), "B-2");
    // kelvo-lessons remove, as another program: A-1 goes, the rest move up.
    ASSERT_TRUE(removeLesson(QStringLiteral("A-1")).done());
    EXPECT_TRUE(waitFor([&] { return listedCodes() == std::vector<std::string>{"B-2", "C-3"}; }, 1000ms))
        << "the list did not follow within a second";
    // B-2 has moved from row 1 to row 0, so it was found again by its code; keeping the row would
    // have selected C-3.
    EXPECT_EQ(selectedCode(), "B-2");

    // The current lesson removed: the list shows what the load selects.
    ASSERT_TRUE(removeLesson(QStringLiteral("B-2")).done());
    EXPECT_TRUE(waitFor([&] { return listedCodes() == std::vector<std::string>{"C-3"}; }, 1000ms));
    EXPECT_EQ(selectedCode(), "C-3");
}

TEST_F(LessonPacks, TheWindowsOwnSortDoesNotReloadAgain)
{
    w().List1->setListIndex(2);
    w().Label8_Click();  // the sort: a rewrite of wd.ddt and the window's load
    // Selecting makes video calls too, so it comes before they are cleared.
    w().List1->setListIndex(1);
    harness->video().clearCalls();
    letTheFollowerLook();
    EXPECT_EQ(harness->video().calls(), std::vector<std::string>{});
    EXPECT_EQ(selectedCode(), "B-2");
    // Nothing was put off either: a reload held back would leave the call list empty just the
    // same.
    EXPECT_FALSE(w().libraryFollower()->reloadWaiting());
}

struct PlaybackEnd {
    const char* name;
    std::function<void(frmSpell&, ScriptedVideo&)> end;
};
// GoogleTest finds this by its name and prints the case's name in messages, not the bytes of the
// struct.
void PrintTo(const PlaybackEnd& c, std::ostream* out) { *out << c.name; }

// LessonPacks is already a test fixture, so the parameter comes from the interface class and not
// from TestWithParam, which would bring in a second fixture base.
class FollowingDuringPlayback : public LessonPacks, public ::testing::WithParamInterface<PlaybackEnd> {};

TEST_P(FollowingDuringPlayback, WaitsUntilPlaybackEnds)
{
    w().List1->setListIndex(1);
    w().Label2_Click();  // play once
    // A loaded video is the state that holds the reload back; without it the rest would prove
    // nothing.
    ASSERT_FALSE(harness->video().file().isEmpty());
    ASSERT_TRUE(removeLesson(QStringLiteral("C-3")).done());
    letTheFollowerLook();
    EXPECT_EQ(listedCodes(), (std::vector<std::string>{"A-1", "B-2", "C-3"})) << "the list changed during playback";
    EXPECT_FALSE(harness->video().file().isEmpty());
    // The follower has seen the change and put the reload off, as opposed to having missed it.
    EXPECT_TRUE(w().libraryFollower()->reloadWaiting());

    GetParam().end(w(), harness->video());
    // wd.ddt is not written again, so the reload that comes now is the one that was waiting.
    EXPECT_TRUE(waitFor([&] { return listedCodes() == std::vector<std::string>{"A-1", "B-2"}; }, 1000ms));
    EXPECT_EQ(selectedCode(), "B-2");
}

INSTANTIATE_TEST_SUITE_P(Table, FollowingDuringPlayback, ::testing::Values(
    PlaybackEnd{"stop_button", [](frmSpell& w, ScriptedVideo&) { w.stop_Click(); }},
    PlaybackEnd{"video_ends", [](frmSpell&, ScriptedVideo& video) { video.playToEnd(); }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kelvo::test
