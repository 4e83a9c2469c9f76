// Adding a lesson from the installed kelvo1's lesson window under Xvfb, as a
// user does: a right-click on the list, "Add lessons…", the file typed into
// the file dialog, the description changed by keys and Enter for Add. The
// lesson's files and record are written and the window shows the new lesson.
#include <filesystem>

#include <QImage>
#include <gtest/gtest.h>

#include "builds/layout_column.h"
#include "demo_library.h"
#include "e2e/e2e_session.h"
#include "e2e/e2e_windows.h"
#include "library/lesson_record.h"
#include "support/temp_install_root.h"
#include "support/test_videos.h"

namespace kelvo::e2e {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

TEST(AddLessonsE2e, TheListsMenuAndTheDialogAddALessonByClicksAndKeys)
{
    // A window manager gives each new dialog the keyboard, as on a desktop.
    E2eSession session(1024, 768, true);
    ASSERT_TRUE(session.ready()) << "Xvfb did not start";
    ASSERT_TRUE(session.installExecutables());
    demo::DemoOptions options;
    options.lessons = {{1, "A-1", "First steps", 1, ""}, {2, "B-2", "Second level", 1, ""}};
    options.videos = false;
    options.listPos = 0;
    options.startFlag = "1";  // straight into the lesson window
    ASSERT_TRUE(demo::writeDemoLibrary(session.root().path(), options));
    const std::string incoming = session.root().file("incoming/");
    fs::create_directories(incoming);
    const std::string video = incoming + "C-3 Rumba.mp4";
    fs::copy_file(test::testVideo(test::TestVideo::h264Mp4, (fs::path(KELVO_BUILD_DIR) / "media-fixtures").string()), video);

    ASSERT_GT(session.start("kelvo1"), 0);
    const auto window = windowWithRole(session, "frmSpell", 20s);
    ASSERT_TRUE(window) << "the lesson window did not show";
    const auto& table = kelvo1Profile().layoutColumn->lessonWindow;
    const auto list = controlBox(session, *window, rowNamed(table, "List1"));
    ASSERT_TRUE(list);

    // Right-click below the entries, then click the menu's one item, which
    // opens under the pointer; again until the file dialog shows.
    const QPoint at = list->center();
    std::optional<std::string> fileDialog;
    ASSERT_TRUE(E2eSession::pollUntil(
        [&] {
            session.runOnDisplay("xdotool", {"mousemove", "--sync", QString::number(at.x()), QString::number(at.y()), "click", "3"});
            session.runOnDisplay("xdotool", {"mousemove", "--sync", QString::number(at.x() + 30), QString::number(at.y() + 10), "click", "1"});
            fileDialog = session.findWindow("Add lessons", 1s);
            return fileDialog.has_value();
        },
        15s))
        << "the file dialog did not open";

    // The file's path typed into the dialog's name field; Enter (twice when
    // the name completion takes the first) closes the file dialog, and the
    // lesson's dialog opens once the video has been looked at.
    ASSERT_TRUE(session.runOnDisplay("xdotool", {"type", "--delay", "10", QString::fromStdString(video)}));
    ASSERT_TRUE(E2eSession::pollUntil(
        [&] {
            session.runOnDisplay("xdotool", {"key", "Return"});
            return E2eSession::pollUntil([&] { return !session.findWindow("Add lessons", 0ms); }, 2s);
        },
        10s))
        << "the file dialog did not take the file";
    ASSERT_TRUE(session.findWindow("New lesson", 15s)) << "the lesson's dialog did not open";

    // The code and description come from the file name; Tab to the
    // description, replace it, Enter adds.
    ASSERT_TRUE(session.runOnDisplay("xdotool", {"key", "Tab", "ctrl+a"}));
    ASSERT_TRUE(session.runOnDisplay("xdotool", {"type", "--delay", "10", "Rumba basics"}));
    ASSERT_TRUE(session.runOnDisplay("xdotool", {"key", "Return"}));

    const std::string database = session.root().file("wd/wd.ddt");
    const auto slot3 = [&] {
        const std::string bytes = test::readWholeFile(database);
        return bytes.size() < 3 * LessonRecord::length ? std::string() : bytes.substr(2 * LessonRecord::length, 12 + 12);
    };
    EXPECT_TRUE(E2eSession::pollUntil([&] { return slot3().rfind("C-3", 0) == 0; }, 15s)) << slot3();
    EXPECT_NE(test::readWholeFile(database).find("Rumba basics"), std::string::npos);
    EXPECT_EQ(test::readWholeFile(video), test::readWholeFile(session.root().file("av/C-3.mp4")));
    EXPECT_FALSE(session.findWindow("New lesson", 1s)) << "the dialog stayed open";

    // The window selected the new lesson: the panel's picture is its picture.
    const QImage picture = QImage(QString::fromStdString(session.root().file("av/C-3.jpg"))).convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(picture.isNull());
    const QRgb expected = averageColour(picture, QRect(0, 0, picture.width(), picture.height() * 4 / 5));
    int distance = -1;
    EXPECT_TRUE(E2eSession::pollUntil(
        [&] {
            const auto box = controlBox(session, *window, rowNamed(table, "Image2"));
            const QImage screen = screenImage(session);
            if (!box || screen.isNull())
                return false;
            const QRect upper(box->x() + 1, box->y() + 1, box->width() - 2, (box->height() - 2) * 4 / 5);
            distance = colourDistance(averageColour(screen, upper), expected);
            return distance < 30;
        },
        5s))
        << distance;
}

}  // namespace
}  // namespace kelvo::e2e
