// The beat of a lesson found from its video's sound: short synthesised dance
// tracks with known beats, in an MP4 with AAC sound as cameras write them,
// analysed through the same path as an added lesson. These check the grid's
// behaviour (tempo, beats near the truth, the 1 in place, counts for music in
// three); the tracker's accuracy figures are bench/beat_tracking's.
#include <gtest/gtest.h>

#include <QProcess>

#include "dance_track.h"
#include "library/beat_grid_file.h"
#include "music/lesson_beats.h"
#include "support/temp_install_root.h"

namespace kelvo {
namespace {

LibraryFiles filesOf(const test::TempInstallRoot& root)
{
    return {root.file("wd/wd.ddt"), root.file("wd/wc.ddt"), root.file("wd/we.ddt"), root.file("av/")};
}

// A small black picture with the sound (or none) as av/<code>.mp4.
void writeLessonVideo(const test::TempInstallRoot& root, const std::string& code, const std::vector<float>* sound,
                      double seconds)
{
    QStringList arguments = {"-loglevel", "error", "-y", "-f", "lavfi", "-i",
                             QStringLiteral("color=c=black:s=64x64:r=10:d=%1").arg(seconds)};
    // A null sound leaves the file with no audio stream at all, whereas a vector of zeros gives it
    // a silent one; the tests below expect different outcomes for the two.
    if (sound) {
        const std::string wav = root.file(code + ".wav");
        test::writeWholeFile(wav, demo::wavBytes(*sound, demo::DanceTrack::sampleRate));
        // ffmpeg applies options to the next file named, so the wav input has to come before the
        // AAC options, which belong to the output path added last.
        arguments += {"-i", QString::fromStdString(wav), "-c:a", "aac", "-b:a", "96k"};
    }
    arguments += {"-c:v", "libx264", "-preset", "ultrafast", "-pix_fmt", "yuv420p",
                  QString::fromStdString(root.file("av/" + code + ".mp4"))};
    QProcess ffmpeg;
    ffmpeg.start("ffmpeg", arguments);
    // False when ffmpeg did not start or ran past 60 seconds; the exit code below means something
    // only once the process has finished.
    ASSERT_TRUE(ffmpeg.waitForFinished(60000));
    ASSERT_EQ(ffmpeg.exitCode(), 0) << ffmpeg.readAllStandardError().toStdString();
}

struct TrackCase {
    const char* name;
    const char* dance;
    double seconds;
    double intro;
    bool hinted;  // the dance's tempo given, as a corrected grid gives it
};

// gtest prints a parameter through this, so a failure shows the case's name instead of the
// struct's bytes.
std::ostream& operator<<(std::ostream& out, const TrackCase& c) { return out << c.name; }

class FindsTheBeat : public ::testing::TestWithParam<TrackCase> {};

TEST_P(FindsTheBeat, AtTheTempoWithTheOneInPlace)
{
    const TrackCase& c = GetParam();
    test::TempInstallRoot root;
    const LibraryFiles files = filesOf(root);
    demo::TrackRecipe recipe;
    recipe.style = demo::danceStyle(c.dance);
    recipe.seconds = c.seconds;
    recipe.introSeconds = c.intro;
    const demo::DanceTrack track = demo::makeDanceTrack(recipe);
    writeLessonVideo(root, "B-1", &track.samples, c.seconds);

    // Left at their defaults, the hints give the tracker nothing, and it has to find both tempo
    // and counts itself; only the jive case fills them in.
    TrackerHints hints;
    if (c.hinted)
        hints = {recipe.style.bpm, recipe.style.countsPerCycle};
    const BeatFinding finding = findLessonBeats("B-1", files, hints);
    ASSERT_EQ(finding.outcome, BeatFinding::Outcome::found) << finding.error;
    const BeatGrid& grid = finding.grid;
    // findLessonBeats stores what it finds as well as returning it, so the file read back must
    // equal the returned grid.
    EXPECT_EQ(readBeatGridFile("B-1", files), StoredBeats::of(grid)) << "kept as found";

    // Three per cent is tight enough to reject a grid at half or double the tempo, a usual mistake
    // in beat tracking.
    EXPECT_NEAR(gridTempo(grid), recipe.style.bpm, recipe.style.bpm * 0.03);
    EXPECT_EQ(grid.countsPerCycle, recipe.style.countsPerCycle);
    // Nine true beats in ten have a found beat within 70 ms.
    int near = 0;
    // The search relies on the found beats being sorted. For a true beat at 2.00 it takes the
    // first found beat from 1.93 on, and that one counts if it is no later than 2.07; if it is
    // later, so are all those after it.
    for (const double beat : track.beats) {
        const auto after = std::lower_bound(grid.beats.begin(), grid.beats.end(), beat - 0.07);
        near += after != grid.beats.end() && *after <= beat + 0.07;
    }
    EXPECT_GE(near, static_cast<int>(track.beats.size()) * 9 / 10) << near << " of " << track.beats.size();
    // Every true 1 within the grid is shown as count 1 from just after it.
    int ones = 0;
    for (const double one : track.ones) {
        // A true 1 before the first found beat or after the last has no count to compare, so it is
        // passed over.
        if (one < grid.beats.front() - 0.07 || one > grid.beats.back())
            continue;
        // The found beat may come up to 70 ms late, so the count is read that much after the true
        // 1. With the 1 at 4.00 and its beat found at 4.05, reading at 4.00 would still give the
        // count before.
        EXPECT_EQ(countAt(grid, one + 0.07), 1) << "at " << one;
        ++ones;
    }
    // Without this, a grid so short that the loop skipped every 1 would pass.
    EXPECT_GE(ones, 2);
}

// The case names become part of the test names, where gtest takes only letters, digits and
// underscores; hence cha_cha in the name and cha-cha for the dance.
INSTANTIATE_TEST_SUITE_P(Table, FindsTheBeat, ::testing::Values(
    TrackCase{"waltz_in_six_counts", "waltz", 16, 0, false},
    TrackCase{"cha_cha_after_talk", "cha-cha", 16, 3, false},
    TrackCase{"jive_with_its_tempo", "jive", 12, 0, true}),
    [](const auto& info) { return std::string(info.param.name); });

// A plain TEST, listed under FindsTheBeat, while the table's cases are listed under
// Table/FindsTheBeat; a filter of FindsTheBeat.* leaves the table out.
TEST(FindsTheBeat, AVideoWithoutSoundIsKeptAsNoSound)
{
    test::TempInstallRoot root;
    const LibraryFiles files = filesOf(root);
    writeLessonVideo(root, "B-1", nullptr, 2);
    EXPECT_EQ(findLessonBeats("B-1", files).outcome, BeatFinding::Outcome::noSound);
    // The lack of sound is itself stored, unlike silence or a failure, after which the file still
    // reads as noGrid.
    EXPECT_EQ(readBeatGridFile("B-1", files), StoredBeats::silent());
}

TEST(FindsTheBeat, SilenceHasNoBeatAndKeepsNothing)
{
    test::TempInstallRoot root;
    const LibraryFiles files = filesOf(root);
    const std::vector<float> silence(demo::DanceTrack::sampleRate * 4, 0.0f);
    writeLessonVideo(root, "B-1", &silence, 4);
    EXPECT_EQ(findLessonBeats("B-1", files).outcome, BeatFinding::Outcome::noBeat);
    EXPECT_EQ(readBeatGridFile("B-1", files).state, StoredBeats::State::noGrid);
}

TEST(FindsTheBeat, ALessonWithoutAVideoOrWithADamagedOneFails)
{
    test::TempInstallRoot root;
    const LibraryFiles files = filesOf(root);
    // No video was written for B-1, so this is the missing file; B-2 below exists but holds plain
    // text.
    EXPECT_EQ(findLessonBeats("B-1", files).outcome, BeatFinding::Outcome::failed);
    test::writeWholeFile(root.file("av/B-2.mp4"), "not a video at all");
    const BeatFinding damaged = findLessonBeats("B-2", files);
    EXPECT_EQ(damaged.outcome, BeatFinding::Outcome::failed);
    EXPECT_NE(damaged.error.find("B-2.mp4"), std::string::npos) << damaged.error;
    EXPECT_EQ(readBeatGridFile("B-2", files).state, StoredBeats::State::noGrid);
}

TEST(SetsTheBeat, ASteadyBeatFromTheFirstOneToTheEndOfTheVideo)
{
    test::TempInstallRoot root;
    const LibraryFiles files = filesOf(root);
    writeLessonVideo(root, "B-1", nullptr, 3);
    // At 120 beats a minute the beats are 0.5 s apart: 0.25, 0.75 and so on to 2.75, six in all,
    // since 3.25 is past the 3 second video. The 6 passed in is the counts per cycle and only
    // happens to equal the number of beats. The video has no sound, so the beat comes from these
    // numbers alone.
    const BeatFinding set = setLessonBeats("B-1", files, 120, 0.25, 6);
    ASSERT_EQ(set.outcome, BeatFinding::Outcome::found) << set.error;
    EXPECT_EQ(set.grid.beats.front(), 0.25);
    EXPECT_NEAR(set.grid.beats.back(), 2.75, 1e-9);
    EXPECT_EQ(set.grid.beats.size(), 6u);
    EXPECT_EQ(set.grid.countsPerCycle, 6);
    EXPECT_EQ(readBeatGridFile("B-1", files), StoredBeats::of(set.grid));
    EXPECT_EQ(setLessonBeats("B-1", files, 120, 5, 8).outcome, BeatFinding::Outcome::failed) << "1 after the end";
}

}  // namespace
}  // namespace kelvo
