// The Debian package: built with CPack from this build tree, unpacked into a
// clean folder, its kelvo starts on a demo library under Xvfb; the package
// declares its run-time dependencies and ships no lesson data.
#include <gtest/gtest.h>

#include <filesystem>

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include "demo_library.h"
#include "e2e/e2e_session.h"

namespace kelvo::e2e {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

std::string run(const QString& program, const QStringList& arguments, const QString& folder = {})
{
    QProcess process;
    if (!folder.isEmpty())
        process.setWorkingDirectory(folder);
    process.start(program, arguments);
    if (!process.waitForFinished(600000) || process.exitCode() != 0)
        return "FAILED: " + process.readAllStandardError().toStdString();
    return process.readAllStandardOutput().toStdString();
}

TEST(DebianPackage, UnpacksToAWorkingInstallThatKeepsUserData)
{
    QTemporaryDir out;
    const std::string made = run("cpack", {"-G", "DEB", "-B", out.path()}, QStringLiteral(KELVO_BUILD_DIR));
    ASSERT_EQ(made.find("FAILED"), std::string::npos) << made;
    const QStringList debs = QDir(out.path()).entryList({"kelvo_*.deb"});
    ASSERT_EQ(debs.size(), 1);
    const QString deb = out.path() + "/" + debs.front();

    const std::string depends = run("dpkg-deb", {"--field", deb, "Depends"});
    for (const char* package : {"libmpv2", "libqt6widgets6", "fonts-liberation", "qt6-qpa-plugins"})
        EXPECT_NE(depends.find(package), std::string::npos) << package << " missing from: " << depends;
    const std::string contents = run("dpkg-deb", {"--contents", deb});
    for (const char* file : {"./opt/qorvast/kelvo", "./opt/qorvast/kelvo1", "./opt/qorvast/kelvo2",
                             "./opt/qorvast/readme.txt", "./opt/qorvast/wv/ono.wav", "./opt/qorvast/wd/",
                             "./opt/qorvast/av/", "./opt/qorvast/share/kelvo.desktop"})
        EXPECT_NE(contents.find(file), std::string::npos) << file;
    EXPECT_EQ(contents.find("wd.ddt"), std::string::npos) << "the package must not ship a database";
    EXPECT_EQ(contents.find(".mpg"), std::string::npos);
    const std::string scripts = run("dpkg-deb", {"--ctrl-tarfile", deb});
    EXPECT_NE(scripts.find("prerm"), std::string::npos);

    E2eSession session(800, 600);
    ASSERT_TRUE(session.ready());
    demo::DemoOptions options;
    options.videos = false;
    ASSERT_TRUE(demo::writeDemoLibrary(session.root().path(), options));
    const std::string databaseBefore = test::readWholeFile(session.root().file("wd/wd.ddt"));

    // Unpack over the user's library, as an upgrade would: data stays.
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

}  // namespace
}  // namespace kelvo::e2e
