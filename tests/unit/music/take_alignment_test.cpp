// A take lined up with its lesson by the music: short clips made as a phone
// hears the lesson (the room's echo, noise 10 dB below the music, 300 to
// 3400 Hz), started before, partway into or with the lesson, and takes
// without the lesson's music, which must not line up.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include <QProcess>

#include "dance_track.h"
#include "music/take_alignment.h"
#include "phone_take.h"
#include "support/temp_install_root.h"

namespace kelvo {
namespace {

constexpr double lessonSeconds = 12;

// Root mean square: samples of 0.6 and -0.8 give the square root of 1.0 / 2, about 0.71. The
// vector must not be empty, as the sum is divided by its size.
double rms(const std::vector<float>& samples)
{
    double sum = 0;
    for (const float s : samples)
        sum += static_cast<double>(s) * s;
    return std::sqrt(sum / static_cast<double>(samples.size()));
}

struct AlignmentCase {
    const char* name;
    // The take's time at which the lesson starts, in seconds: 1.2 means the take was running 1.2 s
    // before the lesson, -3.35 that it began 3.35 s into it.
    double offset;      // true offset
    double seconds;     // the take's length
    const char* music;  // "lesson": the lesson's; else a dance in the room instead, or "silence"
};

void PrintTo(const AlignmentCase& c, std::ostream* out) { *out << c.name; }

// The cases share one lesson video, encoded once for the suite. They only read it, and name the
// files they add after themselves so that none overwrites another's.
class TakeAlignmentTable : public ::testing::TestWithParam<AlignmentCase> {
protected:
    static void SetUpTestSuite()
    {
        root = new test::TempInstallRoot;
        demo::TrackRecipe recipe;
        recipe.style = demo::danceStyle("foxtrot");
        recipe.seconds = lessonSeconds;
        const demo::DanceTrack track = demo::makeDanceTrack(recipe);
        // Measured on the samples before encoding; each case passes it on as the music's level.
        musicRms = rms(track.samples);
        const std::string wav = root->file("lesson.wav");
        test::writeWholeFile(wav, demo::wavBytes(track.samples, demo::DanceTrack::sampleRate));
        QProcess ffmpeg;
        ffmpeg.start("ffmpeg", {"-loglevel", "error", "-y", "-f", "lavfi", "-i",
                                QString("testsrc2=s=64x64:r=10:d=%1").arg(lessonSeconds), "-i",
                                QString::fromStdString(wav), "-c:v", "libx264", "-preset", "ultrafast", "-pix_fmt",
                                "yuv420p", "-c:a", "aac", "-shortest", QString::fromStdString(root->file("lesson.mp4"))});
        ffmpeg.waitForFinished(60000);
        ASSERT_EQ(ffmpeg.exitCode(), 0) << ffmpeg.readAllStandardError().toStdString();
    }
    static void TearDownTestSuite()
    {
        // The root is held by pointer so that it goes when the suite ends, not at program exit; a
        // repeated run then makes a new one in SetUpTestSuite.
        delete root;
        root = nullptr;
    }
    static inline test::TempInstallRoot* root = nullptr;
    static inline double musicRms = 0;
};

TEST_P(TakeAlignmentTable, FindsTheOffsetWithinAFrameOrSaysNotLinedUp)
{
    const AlignmentCase& c = GetParam();
    const std::string lesson = root->file("lesson.mp4");
    demo::PhoneTakeRecipe recipe;
    recipe.offsetSeconds = c.offset;
    recipe.seconds = c.seconds;
    // The lesson's level is used even when other music replaces it; the silent replacement has an
    // RMS of 0 and could not supply one.
    recipe.musicRms = musicRms;
    recipe.picture = false;
    // Made a std::string so that the comparisons below are of text, not of pointers.
    const std::string music = c.music;
    if (music != "lesson") {
        std::vector<float> samples;
        if (music == "silence") {
            samples.assign(static_cast<std::size_t>(c.seconds * demo::DanceTrack::sampleRate), 0.0f);
        } else {
            demo::TrackRecipe other;
            other.style = demo::danceStyle(music);
            other.seconds = c.seconds;
            // In the foxtrot case the style is the lesson's own, so the seed is there to make the
            // music differ.
            other.seed = 5;
            samples = demo::makeDanceTrack(other).samples;
        }
        // Set only for takes without the lesson's music; otherwise it stays as the recipe has it
        // and the take is made from the lesson.
        recipe.otherMusicWav = root->file(std::string(c.name) + ".wav");
        test::writeWholeFile(recipe.otherMusicWav, demo::wavBytes(samples, demo::DanceTrack::sampleRate));
    }
    const std::string take = root->file(std::string(c.name) + ".m4a");
    // An empty string means success; comparing with it, rather than testing for empty, prints the
    // error text on failure.
    ASSERT_EQ(demo::makePhoneTake(lesson, take, recipe), "");

    const TakeAlignment found = alignTake(lesson, take);
    // A take that does not line up must still be fully filled in: an offset of exactly 0, a score
    // below the threshold and a reason.
    if (music != "lesson") {
        EXPECT_EQ(found.outcome, TakeAlignment::Outcome::notLinedUp) << found.offsetSeconds;
        EXPECT_EQ(found.offsetSeconds, 0);
        EXPECT_LT(found.peakScore, clearPeakScore);
        EXPECT_FALSE(found.reason.empty());
        return;
    }
    // Stops here when the take was not lined up, as the offset would then say nothing about
    // accuracy.
    ASSERT_EQ(found.outcome, TakeAlignment::Outcome::linedUp) << found.reason << " score " << found.peakScore;
    // Within one frame of a 50 fps lesson.
    EXPECT_NEAR(found.offsetSeconds, c.offset, 0.020) << "score " << found.peakScore;
}

// The true offset and length decide how much music is shared: at -9.5 the take starts 9.5 s into
// the 12 s lesson, so only 2.5 of its 4 seconds can match.
INSTANTIATE_TEST_SUITE_P(Table, TakeAlignmentTable, ::testing::Values(
    AlignmentCase{"started_with_the_lesson", 0.0, 5, "lesson"},
    AlignmentCase{"started_1_2_s_before", 1.2, 8, "lesson"},
    AlignmentCase{"started_3_35_s_into_it", -3.35, 6, "lesson"},
    AlignmentCase{"running_past_the_lessons_end", 2.0, 14, "lesson"},
    AlignmentCase{"the_last_seconds_only", -9.5, 4, "lesson"},
    AlignmentCase{"no_music_in_common", 0.0, 8, "waltz"},
    AlignmentCase{"the_same_dance_other_music", 0.0, 8, "foxtrot"},
    AlignmentCase{"room_noise_only", 0.0, 8, "silence"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TakeAlignment, SoundsTooShortOrSilentDoNotLineUp)
{
    // One second of a constant level, two seconds of zeros and a quarter of a second of the
    // constant level.
    const std::vector<float> second(alignmentSampleRate, 0.25f), silence(alignmentSampleRate * 2, 0.0f);
    const std::vector<float> blip(alignmentSampleRate / 4, 0.25f);
    // Each unusable sound is tried once as the lesson and once as the take. The pairs hold
    // pointers, so the vectors are not copied.
    for (const auto& [lesson, take] : {std::pair{&second, &silence}, std::pair{&silence, &second},
                                       std::pair{&blip, &second}, std::pair{&second, &blip}}) {
        const TakeAlignment found = alignSounds(*lesson, *take);
        EXPECT_EQ(found.outcome, TakeAlignment::Outcome::notLinedUp);
        EXPECT_EQ(found.offsetSeconds, 0);
    }
}

TEST(TakeAlignment, AFileThatCannotBeReadFails)
{
    test::TempInstallRoot root;
    test::writeWholeFile(root.file("take.mp4"), "not a video");
    // Neither file can be read: the lesson does not exist and the take is text. That has to come
    // back as failed, kept apart from notLinedUp, which is for sounds that were compared or found
    // unusable.
    const TakeAlignment found = alignTake(root.file("missing.mp4"), root.file("take.mp4"));
    EXPECT_EQ(found.outcome, TakeAlignment::Outcome::failed);
    EXPECT_FALSE(found.reason.empty());
}

}  // namespace
}  // namespace kelvo
