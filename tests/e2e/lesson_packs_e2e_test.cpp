// Lesson packs with the installed program under Xvfb, as a class uses them:
// a teacher's pack dragged onto the lesson list is imported and its first
// lesson shown; a lesson added with kelvo-lessons while the window is open
// shows in the list within a second; "Share lessons…" writes a pack that
// imports into an empty library with the same records and the same bytes;
// and xdg-open of a pack, with the package's MIME type and desktop entry
// installed in the test's own data folder, starts the program on the pack,
// and a second one goes to the program already running.
#include <chrono>
#include <csignal>
#include <filesystem>
#include <iostream>

#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPoint>
#include <QProcess>
#include <gtest/gtest.h>

#include "builds/layout_column.h"
#include "demo_library.h"
#include "e2e/e2e_session.h"
#include "e2e/e2e_windows.h"
#include "lesson_video.h"
#include "support/program_run.h"
#include "support/temp_install_root.h"

namespace kelvo::e2e {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

const BuildProfile& profile() { return profileNamed("kelvo1"); }
const LayoutRow& row(std::string_view name) { return rowNamed(profile().layoutColumn->lessonWindow, name); }

class LessonPacksOnScreen : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(session.ready()) << "Xvfb did not start";
        ASSERT_TRUE(session.installExecutables());
        demo::DemoOptions options;
        options.lessons = {{1, "A-1", "First level", 6, ""}};
        options.listPos = 0;
        options.startFlag = "1";  // straight into the lesson window
        ASSERT_TRUE(demo::writeDemoLibrary(session.root().path(), options));
    }
    void TearDown() override
    {
        // Programs started by xdg-open are not the session's own: ended here by their pid.
        for (const RunningProgram& program : session.running())
            ::kill(program.pid, SIGTERM);
        session.waitUntilNoneRunning(10s);
    }

    std::string lessonsCommand() { return session.root().file("kelvo-lessons"); }

    // A teacher's pack of lessons made with kelvo-lessons in a library of its own.
    std::string teacherPack(const std::string& name, const std::vector<std::pair<std::string, std::string>>& lessons)
    {
        const std::string teacher = session.root().file("teacher-" + name + "/");
        fs::create_directories(teacher);
        QStringList exported = {"--root", QString::fromStdString(teacher), "export"};
        for (const auto& [code, description] : lessons) {
            const std::string video = teacher + code + ".mpg";
            EXPECT_TRUE(demo::writeLessonVideo(video, code, 4.0));
            const test::ProgramRun added =
                test::runProgram(lessonsCommand(), {"--root", QString::fromStdString(teacher), "add",
                                                    QString::fromStdString(video), "--code", QString::fromStdString(code),
                                                    "--description", QString::fromStdString(description)});
            EXPECT_EQ(added.status, 0) << added.err;
            exported << QString::fromStdString(code);
        }
        const std::string pack = session.root().file(name);
        const test::ProgramRun written = test::runProgram(lessonsCommand(), exported << "--output" << QString::fromStdString(pack));
        EXPECT_EQ(written.status, 0) << written.err;
        return pack;
    }

    // The lesson window's big picture shows the lesson's picture.
    bool pictureShows(const std::string& window, const std::string& code)
    {
        const QImage picture(QString::fromStdString(session.root().file("av/" + code + ".jpg")));
        const auto area = clientBox(window, row("Image1"));
        if (picture.isNull() || !area)
            return false;
        // The picture fills the area, or is fitted into it on black.
        const QImage filled = picture.scaled(area->size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        QImage fitted(area->size(), QImage::Format_RGB32);
        fitted.fill(Qt::black);
        {
            const QImage scaled = picture.scaled(area->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation);
            QPainter painter(&fitted);
            painter.drawImage((area->width() - scaled.width()) / 2, (area->height() - scaled.height()) / 2, scaled);
        }
        double difference = 255;
        const bool shows = E2eSession::pollUntil(
            [&] {
                const QImage screen = screenImage(session);
                if (screen.isNull())
                    return false;
                const QImage shown = screen.copy(*area);
                difference = std::min(meanDifference(shown, filled), meanDifference(shown, fitted));
                return difference < 12;
            },
            10s);
        if (!shows)
            std::cerr << code << "'s picture does not show: mean difference " << difference << " at " << area->x() << ","
                      << area->y() << " " << area->width() << "x" << area->height() << "\n";
        return shows;
    }

    // The on-screen box of a control: the window's client area as the X
    // server places it (a window manager's frame included, which xdotool's
    // geometry counts twice).
    std::optional<QRect> clientBox(const std::string& window, const LayoutRow& control)
    {
        const auto info = session.runOnDisplay("xwininfo", {"-id", QString::fromStdString(window)});
        if (!info)
            return std::nullopt;
        std::optional<int> x, y;
        for (const QString& line : QString::fromStdString(*info).split('\n')) {
            const QString text = line.trimmed();
            if (text.startsWith("Absolute upper-left X:"))
                x = text.section(':', 1).trimmed().toInt();
            else if (text.startsWith("Absolute upper-left Y:"))
                y = text.section(':', 1).trimmed().toInt();
        }
        if (!x || !y)
            return std::nullopt;
        return QRect(*x + twipsToPixels(control.left), *y + twipsToPixels(control.top), twipsToPixels(control.width),
                     twipsToPixels(control.height));
    }

    // Closes the report of an import of the pack once it shows; false when it did not.
    bool closeReport(const std::string& pack, const std::string& screenshot = {})
    {
        const auto report = session.findWindow("Lessons from " + fs::path(pack).filename().string(), 60s);
        if (!report) {
            std::cerr << "no report of " << pack << " showed\n";
            return false;
        }
        if (!screenshot.empty())
            session.screenshot(screenshot);
        // Return pressed and let go through the server's own keyboard: a key
        // sent to the dialog itself would lose its release as the dialog
        // goes, and the key held down would repeat into the next dialog.
        session.runOnDisplay("xdotool", {"windowactivate", "--sync", QString::fromStdString(*report), "key", "Return"});
        return E2eSession::pollUntil([&] { return !session.findWindow("Lessons from ", 0ms); }, 10s);
    }

    std::string listing(const std::string& root)
    {
        const test::ProgramRun listed = test::runProgram(lessonsCommand(), {"--root", QString::fromStdString(root), "list"});
        EXPECT_EQ(listed.status, 0) << listed.err;
        return listed.out;
    }

    E2eSession session{profile().screenSize.width, profile().screenSize.height, true};
};

TEST_F(LessonPacksOnScreen, ADroppedPackIsImportedAndTheListFollowsTheLibraryAndSharingRoundTrips)
{
    const std::string pack = teacherPack("class.kelvo", {{"B-7", "Rumba walk"}, {"C-8", "Cha-cha lock"}});
    ASSERT_GT(session.start("kelvo1"), 0);
    const auto window = windowWithRole(session, "frmSpell", 20s);
    ASSERT_TRUE(window) << "the lesson window did not show";
    const auto list = controlBox(session, *window, row("List1"));
    ASSERT_TRUE(list);

    // A file manager's drag: from the drag source's window onto the list.
    QProcess source;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DISPLAY", QString::fromStdString(session.display()));
    env.insert("QT_QPA_PLATFORM", "xcb");
    source.setProcessEnvironment(env);
    source.start(QStringLiteral(KELVO_BUILD_DIR "/tests/kelvo_drag_source"), {QString::fromStdString(pack)});
    ASSERT_TRUE(source.waitForStarted());
    const auto sourceWindow = session.findWindow("kelvo drag source", 10s);
    ASSERT_TRUE(sourceWindow);
    // The lesson window took the front as it showed: the source comes above it.
    ASSERT_TRUE(session.runOnDisplay("xdotool", {"windowactivate", "--sync", QString::fromStdString(*sourceWindow),
                                                 "windowraise", QString::fromStdString(*sourceWindow)}));
    const auto from = session.geometry(*sourceWindow);
    ASSERT_TRUE(from);
    const QPoint start(from->x + from->width / 2, from->y + from->height / 2), end = list->center();
    QStringList drag = {"mousemove", "--sync", QString::number(start.x()), QString::number(start.y()), "mousedown", "1"};
    for (int step = 1; step <= 12; ++step)
        drag << "sleep" << "0.05" << "mousemove" << QString::number(start.x() + (end.x() - start.x()) * step / 12)
             << QString::number(start.y() + (end.y() - start.y()) * step / 12);
    drag << "sleep" << "0.2" << "mouseup" << "1";
    ASSERT_TRUE(session.runOnDisplay("xdotool", drag));

    const std::string shots = std::string(KELVO_BUILD_DIR) + "/e2e-screenshots/";
    fs::create_directories(shots);
    ASSERT_TRUE(closeReport(pack, shots + "lesson-pack-report.png")) << "no report of the import showed";
    source.kill();
    source.waitForFinished();
    EXPECT_EQ(listing(session.root().path()), "1\tA-1\tFirst level\n2\tB-7\tRumba walk\n3\tC-8\tCha-cha lock\n");
    for (const char* file : {"B-7.mpg", "B-7.jpg", "C-8.mpg", "C-8.jpg"})
        EXPECT_EQ(test::readWholeFile(session.root().file(std::string("av/") + file)),
                  test::readWholeFile(session.root().file(std::string("teacher-class.kelvo/av/") + file)))
            << file;
    EXPECT_TRUE(pictureShows(*window, "B-7")) << "the first lesson added is not the one shown";

    // kelvo-lessons adds a lesson while the window is open: the list's
    // pixels change within a second of the command's end.
    const std::string video = session.root().file("D-9.mpg");
    ASSERT_TRUE(demo::writeLessonVideo(video, "D-9", 4.0));
    const QImage listBefore = screenImage(session).copy(*list);
    const test::ProgramRun added = test::runProgram(lessonsCommand(), {"add", QString::fromStdString(video), "--code",
                                                                       "D-9", "--description", "Added meanwhile"});
    ASSERT_EQ(added.status, 0) << added.err;
    QElapsedTimer sinceAdded;
    sinceAdded.start();
    ASSERT_TRUE(E2eSession::pollUntil([&] { return screenImage(session).copy(*list) != listBefore; }, 5s))
        << "the list did not show the lesson added meanwhile";
    EXPECT_LT(sinceAdded.elapsed(), 1000);
    EXPECT_TRUE(pictureShows(*window, "B-7")) << "the current lesson did not stay selected";
    ASSERT_TRUE(session.key(*window, "End"));
    EXPECT_TRUE(pictureShows(*window, "D-9"));

    // "Share lessons…": the list's menu, its second entry; D-9 is current,
    // Up and Space tick C-8 too; Save pack…, the file's name, Return.
    const QPoint at = list->center();
    ASSERT_TRUE(E2eSession::pollUntil(
        [&] {
            session.runOnDisplay("xdotool", {"mousemove", "--sync", QString::number(at.x()), QString::number(at.y()), "click", "3"});
            session.runOnDisplay("xdotool", {"mousemove", "--sync", QString::number(at.x() + 30), QString::number(at.y() + 35), "click", "1"});
            return session.findWindow("Share lessons", 1s).has_value();
        },
        15s))
        << "the share dialog did not open";
    const auto share = session.findWindow("Share lessons", 1s);
    ASSERT_TRUE(share);
    ASSERT_TRUE(session.runOnDisplay("xdotool", {"key", "Up", "space"}));
    session.screenshot(shots + "share-lessons.png");
    ASSERT_TRUE(session.runOnDisplay("xdotool", {"key", "Return"}));
    ASSERT_TRUE(session.findWindow("Save the lesson pack", 15s)) << "the save dialog did not open";
    const std::string shared = session.root().file("shared.kelvo");
    ASSERT_TRUE(session.runOnDisplay("xdotool", {"key", "ctrl+a"}));
    ASSERT_TRUE(session.runOnDisplay("xdotool", {"type", "--delay", "10", QString::fromStdString(shared)}));
    ASSERT_TRUE(E2eSession::pollUntil(
        [&] {
            session.runOnDisplay("xdotool", {"key", "Return"});
            return E2eSession::pollUntil([&] { return !session.findWindow("Save the lesson pack", 0ms); }, 2s);
        },
        10s));
    const auto notice = session.findWindow("Share lessons", 20s);
    ASSERT_TRUE(notice);
    ASSERT_TRUE(E2eSession::pollUntil([&] { return test::fileExists(shared); }, 10s));
    session.runOnDisplay("xdotool", {"windowactivate", "--sync", QString::fromStdString(*notice), "key", "Return"});

    // The pack into an empty library: the same records, the same bytes.
    const std::string empty = session.root().file("empty/");
    fs::create_directories(empty);
    const test::ProgramRun imported =
        test::runProgram(lessonsCommand(), {"--root", QString::fromStdString(empty), "import", QString::fromStdString(shared)});
    ASSERT_EQ(imported.status, 0) << imported.err;
    EXPECT_EQ(listing(empty), "1\tC-8\tCha-cha lock\n2\tD-9\tAdded meanwhile\n");
    for (const char* file : {"C-8.mpg", "C-8.jpg", "D-9.mpg", "D-9.jpg"})
        EXPECT_EQ(test::readWholeFile(empty + "av/" + file), test::readWholeFile(session.root().file(std::string("av/") + file)))
            << file;
}

TEST_F(LessonPacksOnScreen, XdgOpenOfAPackStartsTheProgramOnItAndASecondGoesToTheRunningProgram)
{
    // The package's MIME type and desktop entry in the test's own data folder,
    // the entry starting this root's kelvo1.
    const std::string data = session.root().file("xdg-data/");
    fs::create_directories(data + "mime/packages");
    fs::create_directories(data + "applications");
    fs::copy_file(KELVO_SOURCE_DIR "/packaging/kelvo-lessons.xml", data + "mime/packages/kelvo-lessons.xml");
    std::string entry = test::readWholeFile(KELVO_SOURCE_DIR "/packaging/kelvo.desktop");
    const std::string exec = "Exec=/opt/qorvast/kelvo %f";
    ASSERT_NE(entry.find(exec), std::string::npos);
    entry.replace(entry.find(exec), exec.size(), "Exec=" + session.root().file("kelvo1") + " %f");
    test::writeWholeFile(data + "applications/kelvo.desktop", entry);
    ASSERT_EQ(QProcess::execute("update-mime-database", {QString::fromStdString(data + "mime")}), 0);
    ASSERT_EQ(QProcess::execute("update-desktop-database", {QString::fromStdString(data + "applications")}), 0);

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DISPLAY", QString::fromStdString(session.display()));
    env.insert("QT_QPA_PLATFORM", "xcb");
    env.insert("QORVAST_ROOT", QString::fromStdString(session.root().path()));
    env.insert("KELVO_AUDIO_OUTPUT", "null");
    env.insert("XDG_DATA_DIRS", QString::fromStdString(data) + ":/usr/share");
    env.insert("XDG_DATA_HOME", QString::fromStdString(session.root().file("xdg-home")));
    env.remove("XDG_CURRENT_DESKTOP");
    QProcess mimeType;
    mimeType.setProcessEnvironment(env);
    const std::string first = teacherPack("first.kelvo", {{"B-7", "Rumba walk"}});
    mimeType.start("xdg-mime", {"query", "filetype", QString::fromStdString(first)});
    ASSERT_TRUE(mimeType.waitForFinished());
    EXPECT_EQ(mimeType.readAllStandardOutput().trimmed(), "application/x-kelvo-lessons");

    // No program runs: xdg-open starts one on the pack (and waits for it).
    QProcess opener;
    opener.setProcessEnvironment(env);
    opener.start("xdg-open", {QString::fromStdString(first)});
    ASSERT_TRUE(opener.waitForStarted());
    ASSERT_TRUE(closeReport(first)) << "the program started by xdg-open showed no report";
    const auto window = windowWithRole(session, "frmSpell", 20s);
    ASSERT_TRUE(window) << "the lesson window did not show";
    EXPECT_TRUE(pictureShows(*window, "B-7"));
    const auto sole = session.waitForSoleProgram(10s);
    ASSERT_TRUE(sole);

    // A second pack: the running program takes it, no second one stays.
    const std::string second = teacherPack("second.kelvo", {{"C-8", "Cha-cha lock"}, {"D-9", "Jive kicks"}});
    QProcess secondOpener;
    secondOpener.setProcessEnvironment(env);
    secondOpener.start("xdg-open", {QString::fromStdString(second)});
    ASSERT_TRUE(secondOpener.waitForFinished(30000)) << "the second start did not end";
    EXPECT_EQ(secondOpener.exitCode(), 0);
    const bool secondReported = closeReport(second);
    if (!secondReported)
        session.screenshot(std::string(KELVO_BUILD_DIR) + "/e2e-screenshots/second-pack.png");
    ASSERT_TRUE(secondReported) << "the running program showed no report";
    EXPECT_EQ(listing(session.root().path()), "1\tA-1\tFirst level\n2\tB-7\tRumba walk\n3\tC-8\tCha-cha lock\n4\tD-9\tJive kicks\n");
    EXPECT_TRUE(pictureShows(*window, "C-8"));
    const auto running = session.running();
    ASSERT_EQ(running.size(), 1u);
    EXPECT_EQ(running.front().pid, sole->pid);

    for (const RunningProgram& program : session.running())
        ::kill(program.pid, SIGTERM);
    opener.waitForFinished(10000);
}

}  // namespace
}  // namespace kelvo::e2e
