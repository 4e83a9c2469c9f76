// Takes lined up with their lesson by the music: a lesson of 200 s with
// synthesised cha-cha under a test picture, and takes made from it as a
// phone films them (720x1280 at 30 fps; the room's echo and noise 10 dB
// below the music; 300 to 3400 Hz), started 0.0 s, 2.5 s and 7.3 s before
// the lesson, 4.1 s after it, and one covering only the lesson's middle
// third; and one where other music plays (no music in common). Per take:
// the true offset, the offset found, the error in milliseconds and the
// alignment's time (decoding both sounds included). Goal: every error at
// most 20 ms, a 3-minute take lined up in at most 3 s.
//
// Usage: kelvo_take_alignment_table [FOLDER]  (the media are made there
// once, then reused; default: a folder under /tmp). Run it on one core:
// `taskset -c 0 kelvo_take_alignment_table`.
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <QProcess>
#include <QStringList>

#include "dance_track.h"
#include "music/take_alignment.h"
#include "phone_take.h"

namespace {

using namespace kelvo;

constexpr double lessonSeconds = 200;

bool writeFile(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

double rms(const std::vector<float>& samples)
{
    double sum = 0;
    for (const float s : samples)
        sum += static_cast<double>(s) * s;
    return samples.empty() ? 0 : std::sqrt(sum / static_cast<double>(samples.size()));
}

bool run(const QStringList& arguments)
{
    QProcess ffmpeg;
    ffmpeg.start("ffmpeg", arguments);
    if (!ffmpeg.waitForFinished(1800000) || ffmpeg.exitCode() != 0) {
        std::fprintf(stderr, "ffmpeg failed: %s\n", ffmpeg.readAllStandardError().constData());
        return false;
    }
    return true;
}

struct Case {
    const char* name;
    double offset;
    double seconds;
    bool otherMusic = false;
};

}  // namespace

int main(int argc, char** argv)
{
    const std::string folder = argc > 1 ? argv[1] : "/tmp/kelvo-take-alignment-bench";
    std::filesystem::create_directories(folder);

    demo::TrackRecipe music;
    music.style = demo::danceStyle("cha-cha");
    music.seconds = lessonSeconds;
    const demo::DanceTrack track = demo::makeDanceTrack(music);
    const double musicRms = rms(track.samples);
    const std::string lesson = folder + "/lesson.mp4";
    if (!std::filesystem::exists(lesson)) {
        const std::string wav = folder + "/lesson.wav";
        if (!writeFile(wav, demo::wavBytes(track.samples, demo::DanceTrack::sampleRate)) ||
            !run({"-loglevel", "error", "-y", "-f", "lavfi", "-i",
                  QString("testsrc2=s=640x360:r=25:d=%1").arg(lessonSeconds), "-i", QString::fromStdString(wav),
                  "-c:v", "libx264", "-preset", "ultrafast", "-pix_fmt", "yuv420p", "-c:a", "aac", "-b:a", "160k",
                  "-shortest", QString::fromStdString(lesson)}))
            return 1;
    }
    demo::TrackRecipe otherRecipe;
    otherRecipe.style = demo::danceStyle("rumba");
    otherRecipe.seconds = 190;
    otherRecipe.seed = 7;
    const std::string otherWav = folder + "/other.wav";
    if (!std::filesystem::exists(otherWav) &&
        !writeFile(otherWav, demo::wavBytes(demo::makeDanceTrack(otherRecipe).samples, demo::DanceTrack::sampleRate)))
        return 1;

    const Case cases[] = {
        {"started with the lesson", 0.0, 180},
        {"started 2.5 s before", 2.5, 180},
        {"started 7.3 s before", 7.3, 180},
        {"started 4.1 s after", -4.1, 180},
        {"the middle third only", -lessonSeconds / 3, lessonSeconds / 3},
        {"other music (no match)", 0.0, 60, true},
    };
    std::printf("%-26s %8s %6s %10s %10s %9s %8s\n", "take", "length s", "true s", "found s", "error ms", "score",
                "time s");
    int index = 0;
    bool allMet = true;
    for (const Case& c : cases) {
        const std::string take = folder + "/take" + std::to_string(++index) + ".mp4";
        if (!std::filesystem::exists(take)) {
            demo::PhoneTakeRecipe recipe;
            recipe.offsetSeconds = c.offset;
            recipe.seconds = c.seconds;
            recipe.musicRms = musicRms;
            recipe.seed = static_cast<unsigned>(index);
            if (c.otherMusic)
                recipe.otherMusicWav = otherWav;
            if (const std::string problem = demo::makePhoneTake(lesson, take, recipe); !problem.empty()) {
                std::fprintf(stderr, "%s\n", problem.c_str());
                return 1;
            }
        }
        const auto start = std::chrono::steady_clock::now();
        const TakeAlignment found = alignTake(lesson, take);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        const bool linedUp = found.outcome == TakeAlignment::Outcome::linedUp;
        if (c.otherMusic) {
            std::printf("%-26s %8.1f %6s %10s %10s %9.1f %8.2f\n", c.name, c.seconds, "-",
                        linedUp ? "lined up!" : "not", "-", found.peakScore, seconds);
            allMet = allMet && !linedUp;
            continue;
        }
        const double errorMs = (found.offsetSeconds - c.offset) * 1000;
        if (linedUp)
            std::printf("%-26s %8.1f %+6.3f %+10.4f %10.2f %9.1f %8.2f\n", c.name, c.seconds, c.offset,
                        found.offsetSeconds, errorMs, found.peakScore, seconds);
        else
            std::printf("%-26s %8.1f %+6.3f %10s %10s %9.1f %8.2f\n", c.name, c.seconds, c.offset, "not", "-",
                        found.peakScore, seconds);
        allMet = allMet && linedUp && std::abs(errorMs) <= 20 && (c.seconds < 180 || seconds <= 3);
    }
    std::printf("%s\n", allMet ? "every goal met" : "a goal is missed");
    return allMet ? 0 : 1;
}
