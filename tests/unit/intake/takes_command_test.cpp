// kelvo-lessons take and takes: a take copied in as the lesson's next and
// lined up by the music, one listed a line, removed; a take without the
// lesson's music kept with offset 0; refusals that leave the library as it
// was; takes deleted with their lesson and carried by a lesson pack.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <unistd.h>

#include <QProcess>
#include <QRegularExpression>

#include "dance_track.h"
#include "intake/lesson_pack.h"
#include "phone_take.h"
#include "support/program_run.h"
#include "support/temp_install_root.h"

namespace kelvo {
namespace {

// Drives the take and takes commands of the built program over a library with one lesson, whose
// music is generated so that the right offset is known beforehand. The fixture encodes its clips
// on first need, keeps them in the build tree and adds the lesson to a new library for each test.
// The refusal table reuses that fixture and compares the library before and after a command. The
// pack test carries the takes into a second library, and the last test asks isLessonOwnFile
// directly without running the program.
const std::string command = KELVO_BUILD_DIR "/kelvo-lessons";

// Square root of the mean square: samples 0.5 and -0.5 give 0.5, where a plain mean would give 0.
// The sum is kept in double because a track has very many samples. Needs at least one sample,
// since the sum is divided by their number.
double rms(const std::vector<float>& samples)
{
    double sum = 0;
    for (const float s : samples)
        sum += static_cast<double>(s) * s;
    return std::sqrt(sum / static_cast<double>(samples.size()));
}

QString rootOf(const test::TempInstallRoot& root) { return QString::fromStdString(root.path()); }

// A clip made once into the build tree and kept there: each test of the
// command starts from the same files without encoding them again.
std::string keptClip(const std::string& name, const std::function<std::string(const std::string& path)>& make)
{
    const std::string folder = KELVO_BUILD_DIR "/media-fixtures/";
    std::filesystem::create_directories(folder);
    const std::string path = folder + "takes-" + name;
    // The name alone decides: after a change to a recipe the old clip stays in use until it is
    // deleted from the folder.
    if (std::filesystem::exists(path))
        return path;
    // The process id keeps test programs that run side by side from writing the same partial file.
    // The clip's name stays last so that its extension still tells ffmpeg which container to
    // write.
    const std::string partial = folder + "partial-" + std::to_string(::getpid()) + "-" + name;
    // An empty string from make means success, any other is the reason. ADD_FAILURE is used
    // because the fatal FAIL cannot stand in a function that returns a value; the caller then gets
    // a path where no clip was made.
    if (const std::string problem = make(partial); !problem.empty()) {
        ADD_FAILURE() << "cannot make " << name << ": " << problem;
        return path;
    }
    // A rename within one folder puts the clip in place in one step, so the final name never
    // stands for a half-written file.
    std::filesystem::rename(partial, path);
    return path;
}

// A library with lesson B-2 (12 s of cha-cha under a test picture) and, made
// from it as a phone films it, a take started 2.5 s before the lesson, one
// with other music, and a sound-only clip.
class TakesCommand : public ::testing::Test {
protected:
    void SetUp() override
    {
        demo::TrackRecipe recipe;
        recipe.style = demo::danceStyle("cha-cha");
        recipe.seconds = 12;
        // Made even when the lesson's clip is already kept, because the level of its samples is
        // needed for the takes below.
        const demo::DanceTrack track = demo::makeDanceTrack(recipe);
        lessonVideo = keptClip("lesson.mp4", [&](const std::string& path) {
            const std::string wav = root.file("music.wav");
            test::writeWholeFile(wav, demo::wavBytes(track.samples, demo::DanceTrack::sampleRate));
            QProcess ffmpeg;
            ffmpeg.start("ffmpeg", {"-loglevel", "error", "-y", "-f", "lavfi", "-i", "testsrc2=s=64x64:r=10:d=12", "-i",
                                    QString::fromStdString(wav), "-c:v", "libx264", "-preset", "ultrafast", "-pix_fmt",
                                    "yuv420p", "-c:a", "aac", "-shortest", QString::fromStdString(path)});
            ffmpeg.waitForFinished(60000);
            return ffmpeg.exitCode() == 0 ? std::string() : ffmpeg.readAllStandardError().toStdString();
        });
        // A fatal failure in SetUp keeps GoogleTest from running the test's body, so the tests can
        // count on B-2 being there.
        ASSERT_EQ(run({"add", QString::fromStdString(lessonVideo), "--code", "B-2", "--description", "Cha-cha"}).status, 0);

        demo::PhoneTakeRecipe take;
        take.offsetSeconds = 2.5;
        take.seconds = 6;
        take.musicRms = rms(track.samples);
        takeVideo = keptClip("phone take.mp4",
                             [&](const std::string& path) { return demo::makePhoneTake(lessonVideo, path, take); });

        // Copied from the first take, so only the music differs. The .mov ending lets a test see
        // that a take keeps its own extension in the library.
        otherTake = keptClip("other.mov", [&](const std::string& path) {
            demo::TrackRecipe waltz;
            waltz.style = demo::danceStyle("waltz");
            waltz.seconds = 6;
            demo::PhoneTakeRecipe other = take;
            other.otherMusicWav = root.file("waltz.wav");
            test::writeWholeFile(other.otherMusicWav,
                                 demo::wavBytes(demo::makeDanceTrack(waltz).samples, demo::DanceTrack::sampleRate));
            return demo::makePhoneTake(lessonVideo, path, other);
        });
        soundOnly = keptClip("sound-only.mp4", [&](const std::string& path) {
            demo::PhoneTakeRecipe sound = take;
            sound.picture = false;
            return demo::makePhoneTake(lessonVideo, path, sound);
        });
    }

    // The folder is prepended first and "--root" second, so the program sees --root, the folder,
    // then the command. Without a second argument the fixture's own library is used.
    test::ProgramRun run(QStringList arguments, const test::TempInstallRoot* in = nullptr)
    {
        arguments.prepend(rootOf(in ? *in : root));
        arguments.prepend("--root");
        return test::runProgram(command, arguments);
    }

    test::TempInstallRoot root;
    // These paths lead to the clips kept in the build tree, outside the library; a test must not
    // change them, as later runs use the same files.
    std::string lessonVideo, takeVideo, otherTake, soundOnly;
};

TEST_F(TakesCommand, ATakeIsCopiedInLinedUpListedAndRemoved)
{
    const test::ProgramRun added = run({"take", "B-2", QString::fromStdString(takeVideo)});
    ASSERT_EQ(added.status, 0) << added.err;
    EXPECT_EQ(added.err, "");
    const QRegularExpression printed(R"(^1\t(-?\d+\.\d{3})\n$)");
    const auto match = printed.match(QString::fromStdString(added.out));
    ASSERT_TRUE(match.hasMatch()) << added.out;
    // The take starts 2.5 s before the lesson, which counts as a positive offset; 2.480 to 2.520
    // passes.
    EXPECT_NEAR(match.captured(1).toDouble(), 2.5, 0.020);
    // Copied, never moved.
    EXPECT_EQ(test::readWholeFile(root.file("av/B-2.take1.mp4")), test::readWholeFile(takeVideo));

    // Other music: kept with offset 0, said on standard error, not refused.
    const test::ProgramRun other = run({"take", "B-2", QString::fromStdString(otherTake)});
    ASSERT_EQ(other.status, 0) << other.err;
    EXPECT_EQ(other.out, "2\t0.000\n");
    EXPECT_NE(other.err.find("take 2 is not lined up"), std::string::npos) << other.err;
    EXPECT_TRUE(test::fileExists(root.file("av/B-2.take2.mov")));

    const test::ProgramRun listed = run({"takes", "B-2"});
    ASSERT_EQ(listed.status, 0) << listed.err;
    EXPECT_EQ(listed.err, "");
    // The first offset is the text printed when the take was added, so the list must repeat it to
    // the last digit.
    EXPECT_EQ(listed.out, "1\t" + match.captured(1).toStdString() + "\tB-2.take1.mp4\n2\t0.000\tB-2.take2.mov\n");
    // The lesson's video is still its own.
    EXPECT_EQ(test::readWholeFile(root.file("av/B-2.mp4")), test::readWholeFile(lessonVideo));

    const test::ProgramRun removed = run({"take", "B-2", "--remove", "1"});
    ASSERT_EQ(removed.status, 0) << removed.err;
    EXPECT_FALSE(test::fileExists(root.file("av/B-2.take1.mp4")));
    // Take 2 keeps its number and does not move down to 1.
    EXPECT_EQ(run({"takes", "B-2"}).out, "2\t0.000\tB-2.take2.mov\n");
    // Numbers are not used again: the next take is 3.
    EXPECT_EQ(run({"take", "B-2", QString::fromStdString(otherTake)}).out, "3\t0.000\n");
}

struct RefusalCase {
    const char* name;
    QStringList arguments;  // "@TAKE@", "@SOUND@" stand for the take and the sound-only clip
    int status;
    const char* errorPart;
};

void PrintTo(const RefusalCase& c, std::ostream* out) { *out << c.name; }

// WithParamInterface adds only the parameter; TestWithParam would bring in a second
// ::testing::Test base beside the one from TakesCommand.
class TakesCommandRefusal : public TakesCommand, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(TakesCommandRefusal, LeavesTheLibraryAsItWas)
{
    // One take goes in first, so that there is a list of takes to compare and a take 1 that a
    // wrong command could harm.
    ASSERT_EQ(run({"take", "B-2", QString::fromStdString(takeVideo)}).status, 0);
    const std::vector<std::string> before = test::filesIn(root.file("av"));
    const std::string listBefore = test::readWholeFile(root.file("av/B-2.takes"));
    QStringList arguments = GetParam().arguments;
    // The clips' paths are known only after SetUp, long after the table was built, so the marks
    // are replaced here.
    arguments.replaceInStrings("@TAKE@", QString::fromStdString(takeVideo));
    arguments.replaceInStrings("@SOUND@", QString::fromStdString(soundOnly));
    arguments.replaceInStrings("@ROOT@", rootOf(root));
    const test::ProgramRun refused = run(arguments);
    EXPECT_EQ(refused.status, GetParam().status);
    EXPECT_EQ(refused.out, "");
    EXPECT_NE(refused.err.find(GetParam().errorPart), std::string::npos) << refused.err;
    EXPECT_EQ(test::filesIn(root.file("av")), before);
    EXPECT_EQ(test::readWholeFile(root.file("av/B-2.takes")), listBefore);
}

// Status 2 is for a command line wrong in itself, status 1 for one the library or the file cannot
// satisfy. So "--remove 0" gives 2, as no take has that number, while "--remove 2" gives 1, as B-2
// holds just take 1 here.
INSTANTIATE_TEST_SUITE_P(Table, TakesCommandRefusal, ::testing::Values(
    RefusalCase{"unknown_lesson", {"take", "B-3", "@TAKE@"}, 1, "No lesson has the code \"B-3\""},
    RefusalCase{"takes_of_an_unknown_lesson", {"takes", "B-3"}, 1, "No lesson has the code \"B-3\""},
    RefusalCase{"unreadable_file", {"take", "B-2", "@ROOT@/missing.mp4"}, 1, "no such readable file"},
    RefusalCase{"not_a_video_kind", {"take", "B-2", "@ROOT@/music.wav"}, 1, "is not of a kind lessons use"},
    RefusalCase{"no_picture_track", {"take", "B-2", "@SOUND@"}, 1, "has no picture track"},
    RefusalCase{"remove_a_take_it_has_not", {"take", "B-2", "--remove", "2"}, 1, "has no take 2"},
    RefusalCase{"remove_from_an_unknown_lesson", {"take", "B-3", "--remove", "1"}, 1, "No lesson has the code"},
    RefusalCase{"no_file", {"take", "B-2"}, 2, "one lesson code and one video file"},
    RefusalCase{"remove_and_a_file", {"take", "B-2", "@TAKE@", "--remove", "1"}, 2, "one lesson code"},
    RefusalCase{"remove_zero", {"take", "B-2", "--remove", "0"}, 2, "--remove takes a take's number"},
    RefusalCase{"remove_a_word", {"take", "B-2", "--remove", "first"}, 2, "--remove takes a take's number"},
    RefusalCase{"remove_without_number", {"take", "B-2", "--remove"}, 2, "--remove needs a value"},
    RefusalCase{"takes_with_a_file", {"takes", "B-2", "@TAKE@"}, 2, "takes takes one lesson code"},
    RefusalCase{"remove_is_no_option_of_takes", {"takes", "B-2", "--remove", "1"}, 2, "unknown option --remove"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TakesCommand, TakesGoWithTheirLessonIntoAPackAndOutWithItsDeletion)
{
    ASSERT_EQ(run({"take", "B-2", QString::fromStdString(takeVideo)}).status, 0);
    ASSERT_EQ(run({"take", "B-2", QString::fromStdString(otherTake)}).status, 0);
    // Read before the export, to be compared with the second library: numbers, offsets and file
    // names must all survive the journey.
    const std::string listed = run({"takes", "B-2"}).out;
    const std::string pack = root.file("b2.kelvo");
    ASSERT_EQ(run({"export", "B-2", "--output", QString::fromStdString(pack)}).status, 0);

    test::TempInstallRoot other;
    const test::ProgramRun imported = run({"import", QString::fromStdString(pack)}, &other);
    ASSERT_EQ(imported.status, 0) << imported.err;
    EXPECT_EQ(run({"takes", "B-2"}, &other).out, listed);
    for (const char* name : {"av/B-2.take1.mp4", "av/B-2.take2.mov", "av/B-2.takes", "av/B-2.mp4"})
        EXPECT_EQ(test::readWholeFile(other.file(name)), test::readWholeFile(root.file(name))) << name;

    ASSERT_EQ(run({"remove", "B-2"}).status, 0);
    // rfind with position 0 looks only at the start of the name: "B-2.mp4" gives 0 and fails,
    // "B-20.mp4" gives npos and passes.
    for (const std::string& name : test::filesIn(root.file("av")))
        EXPECT_NE(name.rfind("B-2.", 0), 0u) << name << " is left after the lesson's deletion";
}

// A lesson shared without its practice files leaves its takes at home.
TEST(TakeFiles, AreNotTheLessonsOwnFiles)
{
    // B-2.take12.mpg ends like a lesson's video and has a number of two digits, so neither the
    // extension nor a single digit can decide.
    for (const char* name : {"B-2.take1.mp4", "B-2.take12.mpg", "B-2.takes"})
        EXPECT_FALSE(isLessonOwnFile(name, "B-2")) << name;
    for (const char* name : {"B-2.mp4", "B-2.mpg", "B-2.jpg", "B-2.beats"})
        EXPECT_TRUE(isLessonOwnFile(name, "B-2")) << name;
}

}  // namespace
}  // namespace kelvo
