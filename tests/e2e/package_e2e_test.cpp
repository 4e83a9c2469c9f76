// The Debian package: built with CPack from this build tree. Its contents
// and an unpacked copy starting on a portable library; then the package as
// users meet it: apt install into a clean Debian 12 root, two ordinary users
// with a library each, filled with the sample lessons at their first start,
// and apt purge leaving both libraries as they were.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <iostream>

#include <sys/stat.h>

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include "builds/layout_column.h"
#include "demo_library.h"
#include "e2e/debian_root.h"
#include "e2e/e2e_session.h"
#include "e2e/e2e_windows.h"
#include "library/lesson_record.h"

namespace kelvo::e2e {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Gives back what the program wrote to standard output, or "FAILED: " followed by its standard
// error. Callers look for that marker anywhere in the text, so successful output must not hold the
// word either.
std::string run(const QString& program, const QStringList& arguments, const QString& folder = {})
{
    QProcess process;
    if (!folder.isEmpty())
        process.setWorkingDirectory(folder);
    process.start(program, arguments);
    // The limit is in milliseconds, ten minutes in place of Qt's default of 30 seconds. The wait
    // also gives false when the program could not be started, so a missing tool ends up as
    // "FAILED: " too.
    if (!process.waitForFinished(600000) || process.exitCode() != 0)
        return "FAILED: " + process.readAllStandardError().toStdString();
    return process.readAllStandardOutput().toStdString();
}

// The package of this build tree, made into the folder; empty on failure.
QString buildPackage(const QTemporaryDir& out)
{
    // CPack reads its configuration from the working directory, hence the build tree as folder,
    // while -B sends the package to the temporary folder.
    const std::string made = run("cpack", {"-G", "DEB", "-B", out.path()}, QStringLiteral(KELVO_BUILD_DIR));
    EXPECT_EQ(made.find("FAILED"), std::string::npos) << made;
    // The pattern passes over CPack's own working folder beside the package. Exactly one match is
    // wanted, since with two the choice would be open. ASSERT macros cannot be used in a function
    // that returns a value, so failure travels as an empty string that both tests assert on.
    const QStringList debs = QDir(out.path()).entryList({"kelvo_*.deb"});
    EXPECT_EQ(debs.size(), 1);
    return debs.size() == 1 ? out.path() + "/" + debs.front() : QString();
}

TEST(DebianPackage, UnpacksToAWorkingInstallThatKeepsUserData)
{
    QTemporaryDir out;
    const QString deb = buildPackage(out);
    ASSERT_FALSE(deb.isEmpty());

    const std::string depends = run("dpkg-deb", {"--field", deb, "Depends"});
    for (const char* package : {"libmpv2", "libqt6widgets6", "fonts-liberation", "qt6-qpa-plugins", "libarchive13"})
        EXPECT_NE(depends.find(package), std::string::npos) << package << " missing from: " << depends;
    const std::string contents = run("dpkg-deb", {"--contents", deb});
    for (const char* file : {"./opt/qorvast/kelvo", "./opt/qorvast/kelvo1", "./opt/qorvast/kelvo2",
                             "./opt/qorvast/kelvo-lessons", "./usr/share/man/man1/kelvo-lessons.1.gz",
                             "./opt/qorvast/readme.txt", "./opt/qorvast/wv/ono.wav",
                             "./opt/qorvast/samples/wd/wd.ddt", "./opt/qorvast/samples/av/A-0.mpg",
                             "./opt/qorvast/samples/av/A-0.jpg", "./usr/share/applications/kelvo.desktop",
                             "./usr/share/icons/hicolor/scalable/apps/kelvo.svg",
                             "./usr/share/metainfo/kelvo.metainfo.xml", "./usr/share/man/man1/kelvo.1.gz",
                             "./usr/share/doc/kelvo/copyright", "./usr/share/doc/kelvo/changelog.gz",
                             "./usr/share/mime/packages/kelvo-lessons.xml",
                             "./usr/share/icons/hicolor/scalable/mimetypes/application-x-kelvo-lessons.svg"})
        EXPECT_NE(contents.find(file), std::string::npos) << file;
    // No lesson folders in the program folder: each user's library lies in their own data folder.
    for (const char* folder : {"./opt/qorvast/wd/", "./opt/qorvast/av/"})
        EXPECT_EQ(contents.find(folder), std::string::npos) << folder;
    EXPECT_EQ(contents.find("rwxrwx"), std::string::npos) << "a folder writable beyond root:\n" << contents;
    const std::string scripts = run("dpkg-deb", {"--ctrl-tarfile", deb});
    EXPECT_EQ(scripts.find("postinst"), std::string::npos);
    EXPECT_EQ(scripts.find("prerm"), std::string::npos);

    E2eSession session(800, 600);
    ASSERT_TRUE(session.ready());
    demo::DemoOptions options;
    options.videos = false;
    ASSERT_TRUE(demo::writeDemoLibrary(session.root().path(), options));
    const std::string databaseBefore = test::readWholeFile(session.root().file("wd/wd.ddt"));

    // Unpack over a portable install with its library beside it: data stays.
    QTemporaryDir unpacked;
    ASSERT_EQ(run("dpkg", {"-x", deb, unpacked.path()}).find("FAILED"), std::string::npos);
    const fs::path tree = fs::path(unpacked.path().toStdString()) / "opt" / "qorvast";
    fs::copy(tree, session.root().path(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    EXPECT_EQ(test::readWholeFile(session.root().file("wd/wd.ddt")), databaseBefore);
    EXPECT_TRUE(test::fileExists(session.root().file("av/A-0.txt")));

    ASSERT_GT(session.start("kelvo"), 0);
    const auto window = session.findWindow("Tarvello Kestrova v1.08  ", 30s);
    ASSERT_TRUE(window) << "the packaged kelvo shows no window";
    const auto sole = session.waitForSoleProgram(10s);
    ASSERT_TRUE(sole);
    EXPECT_EQ(sole->executable, "kelvo");
}

// lintian's report of the package: no error and no warning. What it only
// mentions (info) is printed for the record; the program folder in /opt is
// overridden (packaging/kelvo.lintian-overrides).
TEST(DebianPackage, PassesLintianWithoutErrorsOrWarnings)
{
    QTemporaryDir out;
    const QString deb = buildPackage(out);
    ASSERT_FALSE(deb.isEmpty());
    const auto lintian = [&deb](const QStringList& options) {
        QProcess process;
        process.start("lintian", options + QStringList{deb});
        EXPECT_TRUE(process.waitForFinished(600000)) << "lintian did not finish";
        return std::pair{process.exitCode(), QString::fromUtf8(process.readAllStandardOutput())};
    };
    // The verdict: exit status 2 for any error or warning.
    const auto [status, report] = lintian({"--display-info", "--fail-on", "error,warning"});
    std::cout << report.toStdString();
    QStringList faults;
    for (const QString& line : report.split('\n', Qt::SkipEmptyParts))
        if (line.startsWith("E: ") || line.startsWith("W: "))
            faults.append(line);
    EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
    EXPECT_EQ(status, 0);
    // The program folder's tag is overridden on purpose, not hidden by accident.
    const auto [shownStatus, shown] = lintian({"--show-overrides"});
    (void)shownStatus;
    EXPECT_TRUE(shown.contains("O: kelvo: dir-or-file-in-opt [opt/qorvast/kelvo]")) << shown.toStdString();
}

// The code is the first 12 bytes of the first record. A database shorter than one record, such as
// an empty one, gives an empty string, so polling callers simply try again.
std::string firstCode(const std::string& database)
{
    return database.size() < LessonRecord::length ? std::string() : std::string(trimCode(std::string_view(database).substr(0, 12)));
}

double seconds(Clock::time_point from, Clock::time_point to) { return std::chrono::duration<double>(to - from).count(); }

TEST(DebianRoot, TwoUsersInstallUseAndPurgeThePackage)
{
    const auto start = Clock::now();
    DebianRoot root;
    if (!root.cannotMake().empty())
        GTEST_SKIP() << "no clean Debian 12 root on this machine: " << root.cannotMake();
    const auto rootMade = Clock::now();
    QTemporaryDir out;
    const QString deb = buildPackage(out);
    ASSERT_FALSE(deb.isEmpty());
    const auto packaged = Clock::now();

    const std::string debName = QFileInfo(deb).fileName().toStdString();
    fs::copy_file(deb.toStdString(), root.hostPath("/tmp/" + debName));
    const RootCommand installed =
        root.run({"apt-get", "install", "-y", "--no-install-recommends", QString::fromStdString("/tmp/" + debName)});
    ASSERT_TRUE(installed.ok) << installed.output;
    const auto install = Clock::now();

    // The program folder is root's and read-only, with no lesson folders; the
    // desktop finds the entry and the icon.
    const std::string program = root.hostPath("/opt/qorvast");
    for (const auto& entry : fs::recursive_directory_iterator(program)) {
        struct stat status {};
        ASSERT_EQ(::lstat(entry.path().c_str(), &status), 0);
        EXPECT_EQ(status.st_uid, 0u) << entry.path();
        EXPECT_EQ(status.st_mode & 022, 0u) << entry.path();
    }
    EXPECT_FALSE(fs::exists(program + "/wd"));
    EXPECT_FALSE(fs::exists(program + "/av"));
    const RootCommand help = root.run({"/opt/qorvast/kelvo-lessons", "--help"});
    EXPECT_TRUE(help.ok && help.output.find("Usage: kelvo-lessons") != std::string::npos) << help.output;
    EXPECT_TRUE(fs::exists(root.hostPath("/usr/share/applications/kelvo.desktop")));
    EXPECT_TRUE(fs::exists(root.hostPath("/usr/share/icons/hicolor/scalable/apps/kelvo.svg")));
    // Lesson packs are a type the desktop knows (the MIME database's own
    // trigger built it from the package's XML) and the entry opens.
    EXPECT_TRUE(fs::exists(root.hostPath("/usr/share/mime/application/x-kelvo-lessons.xml")));
    EXPECT_TRUE(fs::exists(root.hostPath("/usr/share/icons/hicolor/scalable/mimetypes/application-x-kelvo-lessons.svg")));
    EXPECT_NE(test::readWholeFile(root.hostPath("/usr/share/applications/kelvo.desktop")).find("MimeType=application/x-kelvo-lessons;"),
              std::string::npos);

    for (const char* user : {"anna", "bruno"})
        ASSERT_TRUE(root.run({"useradd", "--create-home", "--shell", "/bin/bash", user}).ok);
    E2eSession session(800, 600);
    ASSERT_TRUE(session.ready()) << "Xvfb did not start";
    const auto library = [&](const std::string& user) { return root.hostPath("/home/" + user + "/.local/share/qorvast/"); };
    const auto& lessonRows = profileNamed("kelvo").layoutColumn->lessonWindow;

    // Starts the installed program as the user and opens the lesson window
    // (the main menu's V; a program left in the lesson window opens there).
    const auto openLessons = [&](const std::string& user) -> std::optional<std::string> {
        if (!root.startAs(user, {QString::fromStdString("DISPLAY=" + session.display()), "QT_QPA_PLATFORM=xcb",
                                 "KELVO_AUDIO_OUTPUT=null"},
                          {"/opt/qorvast/kelvo"}))
            return std::nullopt;
        std::optional<std::string> menu;
        std::optional<std::string> lessons;
        E2eSession::pollUntil(
            [&] {
                lessons = windowWithRole(session, "frmSpell", 0ms);
                menu = lessons ? std::nullopt : windowWithRole(session, "frmMain", 0ms);
                return lessons || menu;
            },
            60s);
        if (menu && session.key(*menu, "v"))
            lessons = windowWithRole(session, "frmSpell", 30s);
        return lessons;
    };
    // The small picture shows the lesson's picture file.
    const auto pictureShows = [&](const std::string& window, const std::string& picture) {
        const QImage expected = QImage(QString::fromStdString(picture)).convertToFormat(QImage::Format_RGB32);
        return !expected.isNull() && E2eSession::pollUntil(
            [&] {
                const auto box = controlBox(session, window, rowNamed(lessonRows, "Image2"));
                const QImage screen = screenImage(session);
                return box && !screen.isNull() &&
                       colourDistance(averageColour(screen, box->adjusted(2, 2, -2, -40)),
                                      averageColour(expected, QRect(4, 4, expected.width() - 8, expected.height() * 3 / 4))) < 30;
            },
            10s);
    };

    // Bruno's first start makes his library and fills it with the samples.
    auto window = openLessons("bruno");
    ASSERT_TRUE(window) << "bruno's lesson window did not show";
    EXPECT_TRUE(pictureShows(*window, library("bruno") + "av/C-1.jpg"));
    const auto samples = filesUnder(program + "/samples/av");
    auto brunos = filesUnder(library("bruno") + "av");
    EXPECT_EQ(brunos, samples);
    ASSERT_TRUE(root.endProcessesUnder("/opt/qorvast"));
    const auto brunosBefore = filesUnder(library("bruno"));

    // Anna saves a note for the first lesson and sorts her lessons.
    window = openLessons("anna");
    ASSERT_TRUE(window) << "anna's lesson window did not show";
    EXPECT_TRUE(pictureShows(*window, library("anna") + "av/C-1.jpg"));
    ASSERT_TRUE(clickControl(session, *window, rowNamed(lessonRows, "Helptext")));
    ASSERT_TRUE(E2eSession::pollUntil(
        [&] { return session.runOnDisplay("xdotool", {"type", "--delay", "30", "Anna's note"}).has_value(); }, 5s));
    ASSERT_TRUE(clickControl(session, *window, rowNamed(lessonRows, "Command1")));
    EXPECT_TRUE(E2eSession::pollUntil([&] { return test::readWholeFile(library("anna") + "av/C-1.txt") == "Anna's note\r\n"; }, 10s))
        << test::readWholeFile(library("anna") + "av/C-1.txt");
    ASSERT_TRUE(clickControl(session, *window, rowNamed(lessonRows, "Label8")));
    EXPECT_TRUE(E2eSession::pollUntil([&] { return firstCode(test::readWholeFile(library("anna") + "wd/wd.ddt")) == "A-0"; }, 10s));
    ASSERT_TRUE(root.endProcessesUnder("/opt/qorvast"));

    // Nothing of that reached Bruno's library, and his window still shows his order.
    EXPECT_EQ(filesUnder(library("bruno")), brunosBefore);
    EXPECT_FALSE(fs::exists(library("bruno") + "av/C-1.txt"));
    window = openLessons("bruno");
    ASSERT_TRUE(window) << "bruno's lesson window did not show again";
    EXPECT_TRUE(pictureShows(*window, library("bruno") + "av/C-1.jpg"));
    ASSERT_TRUE(root.endProcessesUnder("/opt/qorvast"));
    EXPECT_EQ(firstCode(test::readWholeFile(library("bruno") + "wd/wd.ddt")), "C-1");
    const auto used = Clock::now();

    // Purge takes the program and leaves every user's library byte for byte.
    const auto annas = filesUnder(library("anna"));
    brunos = filesUnder(library("bruno"));
    const RootCommand purged = root.run({"apt-get", "purge", "-y", "kelvo"});
    ASSERT_TRUE(purged.ok) << purged.output;
    EXPECT_FALSE(fs::exists(program));
    EXPECT_FALSE(fs::exists(root.hostPath("/usr/share/applications/kelvo.desktop")));
    EXPECT_EQ(filesUnder(library("anna")), annas);
    EXPECT_EQ(filesUnder(library("bruno")), brunos);
    const auto end = Clock::now();

    std::cout << "clean root " << seconds(start, rootMade) << " s (" << (root.madeFromCache() ? "from the cache" : "debootstrap")
              << "), package " << seconds(rootMade, packaged) << " s, apt install " << seconds(packaged, install)
              << " s, two users " << seconds(install, used) << " s, purge " << seconds(used, end) << " s, all "
              << seconds(start, end) << " s\n";
}

}  // namespace
}  // namespace kelvo::e2e
