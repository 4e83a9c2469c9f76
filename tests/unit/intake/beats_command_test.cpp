// kelvo-lessons beats: a lesson added by the command has its beat found; the
// grid is printed one beat a line and nothing else; set by hand; a lesson
// without sound is refused as such.
#include <gtest/gtest.h>

#include <cmath>

#include <QProcess>
#include <QRegularExpression>

#include "dance_track.h"
#include "intake/lesson_pack.h"
#include "library/library_files.h"
#include "support/program_run.h"
#include "support/temp_install_root.h"

namespace kelvo {
namespace {

const std::string command = KELVO_BUILD_DIR "/kelvo-lessons";

// A small video of the given length with a cha-cha under it, or silent.
std::string writeVideo(const test::TempInstallRoot& root, const std::string& name, double seconds, bool music)
{
    QStringList arguments = {"-loglevel", "error", "-y", "-f", "lavfi", "-i",
                             QStringLiteral("testsrc2=s=64x64:r=10:d=%1").arg(seconds)};
    if (music) {
        demo::TrackRecipe recipe;
        recipe.style = demo::danceStyle("cha-cha");
        recipe.seconds = seconds;
        const std::string wav = root.file(name + ".wav");
        test::writeWholeFile(wav, demo::wavBytes(demo::makeDanceTrack(recipe).samples, demo::DanceTrack::sampleRate));
        arguments += {"-i", QString::fromStdString(wav), "-c:a", "aac"};
    }
    const std::string path = root.file(name);
    arguments += {"-c:v", "libx264", "-preset", "ultrafast", "-pix_fmt", "yuv420p", QString::fromStdString(path)};
    QProcess ffmpeg;
    ffmpeg.start("ffmpeg", arguments);
    ffmpeg.waitForFinished(60000);
    EXPECT_EQ(ffmpeg.exitCode(), 0) << ffmpeg.readAllStandardError().toStdString();
    return path;
}

QString rootOf(const test::TempInstallRoot& root) { return QString::fromStdString(root.path()); }

TEST(BeatsCommand, AnAddedLessonHasItsBeatPrintedOneBeatALine)
{
    test::TempInstallRoot root;
    const std::string video = writeVideo(root, "dance.mp4", 12, true);
    const test::ProgramRun added =
        test::runProgram(command, {"--root", rootOf(root), "add", QString::fromStdString(video), "--code", "B-2",
                                   "--description", "Cha-cha"});
    ASSERT_EQ(added.status, 0) << added.err;
    EXPECT_EQ(added.out, "added B-2 in slot 1\n");
    ASSERT_TRUE(test::fileExists(root.file("av/B-2.beats"))) << "found at the add";

    const test::ProgramRun shown = test::runProgram(command, {"--root", rootOf(root), "beats", "B-2"});
    ASSERT_EQ(shown.status, 0) << shown.err;
    EXPECT_EQ(shown.err, "");
    // Each line: seconds with three decimals, TAB, count; counts go round 1 to 8.
    QStringList lines = QString::fromStdString(shown.out).split('\n');
    ASSERT_EQ(lines.takeLast(), "");
    ASSERT_GE(lines.size(), 20);
    const QRegularExpression form(R"(^\d+\.\d{3}\t[1-8]$)");
    int previous = 0;
    for (const QString& line : lines) {
        ASSERT_TRUE(form.match(line).hasMatch()) << line.toStdString();
        const int count = line.section('\t', 1).toInt();
        if (previous)
            EXPECT_EQ(count, previous % 8 + 1) << line.toStdString();
        previous = count;
    }
    // The music's 1s fall every 8 beats of 0.5 s from 0 s: the beats found at 4 s and 8 s are counted 1.
    int ones = 0;
    for (const QString& line : lines) {
        const double t = line.section('\t', 0, 0).toDouble();
        if (std::abs(t - 4.0) <= 0.07 || std::abs(t - 8.0) <= 0.07) {
            EXPECT_TRUE(line.endsWith("\t1")) << line.toStdString();
            ++ones;
        }
    }
    EXPECT_EQ(ones, 2);

    // Found again: the same grid (the kept one steers the analysis).
    const test::ProgramRun again = test::runProgram(command, {"--root", rootOf(root), "beats", "B-2", "--find"});
    ASSERT_EQ(again.status, 0) << again.err;
    EXPECT_EQ(again.out, shown.out);
}

TEST(BeatsCommand, SetByHandFromTheFirstOneToTheEnd)
{
    test::TempInstallRoot root;
    const std::string video = writeVideo(root, "steps.mp4", 3, false);
    ASSERT_EQ(test::runProgram(command, {"--root", rootOf(root), "add", QString::fromStdString(video), "--code",
                                         "B-2", "--description", "Steps"})
                  .status,
              0);
    // No sound: kept as such and refused with its reason, nothing on standard output.
    const test::ProgramRun silent = test::runProgram(command, {"--root", rootOf(root), "beats", "B-2"});
    EXPECT_EQ(silent.status, 1);
    EXPECT_EQ(silent.out, "");
    EXPECT_NE(silent.err.find("has no sound"), std::string::npos) << silent.err;

    const QStringList byHand = {"--root", rootOf(root), "beats", "B-2", "--tempo", "100", "--first", "0.5", "--counts", "4"};
    const std::string expected = "0.500\t1\n1.100\t2\n1.700\t3\n2.300\t4\n2.900\t1\n";
    const test::ProgramRun set = test::runProgram(command, byHand);
    ASSERT_EQ(set.status, 0) << set.err;
    EXPECT_EQ(set.out, expected);
    EXPECT_EQ(test::runProgram(command, {"--root", rootOf(root), "beats", "B-2"}).out, expected) << "kept";
}

// A grid corrected by hand goes with its lesson in a pack, with or without
// the practice tools, and the other library counts the same beats.
TEST(BeatsCommand, TheGridTravelsWithItsLessonInAPack)
{
    test::TempInstallRoot root;
    const std::string video = writeVideo(root, "steps.mp4", 3, false);
    ASSERT_EQ(test::runProgram(command, {"--root", rootOf(root), "add", QString::fromStdString(video), "--code",
                                         "B-2", "--description", "Steps"})
                  .status,
              0);
    ASSERT_EQ(test::runProgram(command, {"--root", rootOf(root), "beats", "B-2", "--tempo", "100", "--first", "0.5"})
                  .status,
              0);
    test::writeWholeFile(root.file("av/B-2.practice"), "kelvo practice 1\nmirrored yes\n");
    const std::string grid = test::readWholeFile(root.file("av/B-2.beats"));

    for (const bool withPracticeFiles : {true, false}) {
        SCOPED_TRACE(withPracticeFiles ? "with the practice tools" : "without the practice tools");
        const QString pack = QString::fromStdString(root.file(withPracticeFiles ? "all.kelvo" : "own.kelvo"));
        ASSERT_TRUE(exportLessons({"B-2"}, pack, LibraryFiles::under(root.path()), withPracticeFiles).done());
        test::TempInstallRoot other;
        const ImportReport report = importPack(pack, LibraryFiles::under(other.path()));
        ASSERT_TRUE(report.allDone()) << report.pack.reason;
        EXPECT_EQ(test::readWholeFile(other.file("av/B-2.beats")), grid);
        EXPECT_EQ(test::fileExists(other.file("av/B-2.practice")), withPracticeFiles);
    }
}

}  // namespace
}  // namespace kelvo
