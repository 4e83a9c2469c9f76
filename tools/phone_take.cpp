/*
 * Builds one ffmpeg command that turns a lesson file into a simulated phone recording. Seeded
 * noise goes to a temporary WAV beside the take, the offset is split into a wait and a starting
 * point, and a filter graph applies both to sound and picture alike so they stay in step. Failures
 * come back as text.
 */
#include "phone_take.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <random>
#include <vector>

#include <QProcess>
#include <QString>
#include <QStringList>

#include "dance_track.h"

namespace kelvo::demo {

namespace {

constexpr int noiseRate = 44100;

// Fixed notation with three decimals keeps times to the millisecond and never yields an exponent.
QString number(double value) { return QString::number(value, 'f', 3); }

}  // namespace

std::string makePhoneTake(const std::string& lessonFile, const std::string& takeFile, const PhoneTakeRecipe& recipe)
{
    // White noise of the take's whole length, 10 dB below the music.
    std::mt19937 random(recipe.seed);
    // Decibels of amplitude divide by 20: a musicRms of 0.1 gives a deviation of about 0.0316.
    std::normal_distribution<float> white(0.0f, static_cast<float>(recipe.musicRms * std::pow(10.0, -10.0 / 20)));
    std::vector<float> noise(static_cast<std::size_t>((recipe.seconds + 1) * noiseRate));
    for (float& sample : noise)
        sample = std::max(-1.0f, std::min(1.0f, white(random)));
    const std::string noiseFile = takeFile + ".noise.wav";
    {
        // The inner scope closes the stream, flushing the samples to disk before ffmpeg opens the
        // file.
        std::ofstream out(noiseFile, std::ios::binary);
        const std::string bytes = wavBytes(noise, noiseRate);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out)
            return "cannot write " + noiseFile;
    }

    // At most one of these is nonzero: offset 2.5 gives lead 2.5 and from 0, offset -60 gives lead
    // 0 and from 60.
    const double lead = std::max(recipe.offsetSeconds, 0.0);  // room noise before the lesson's music
    const double from = std::max(-recipe.offsetSeconds, 0.0);  // where in the lesson the take starts
    // Input indices follow the order of the -i arguments below: lesson 0, noise 1, other music 2.
    const QString sound = recipe.otherMusicWav.empty() ? "0:a" : "2:a";
    const QString delay = QString::number(std::lround(lead * 1000));
    // normalize=0 stops amix from rescaling its inputs, and the final apad and atrim force the
    // exact length, cutting any echo tail.
    QString graph =
        QString("[%1]atrim=start=%2:duration=%3,asetpts=PTS-STARTPTS,adelay=%4:all=1,"
                "aecho=0.8:0.9:40|110:0.35|0.2[room];"
                "[room][1:a]amix=inputs=2:normalize=0:duration=longest,"
                "highpass=f=300,highpass=f=300,lowpass=f=3400,lowpass=f=3400,apad,atrim=duration=%5[phone]")
            .arg(sound, number(from), number(recipe.seconds - lead), delay, number(recipe.seconds));
    QStringList arguments = {"-loglevel", "error", "-y", "-i", QString::fromStdString(lessonFile),
                             "-i", QString::fromStdString(noiseFile)};
    if (!recipe.otherMusicWav.empty())
        arguments += {"-i", QString::fromStdString(recipe.otherMusicWav)};
    if (recipe.picture)
        graph += QString(";[0:v]trim=start=%1,setpts=PTS-STARTPTS,tpad=start_duration=%2:color=black,"
                         "scale=720:1280,setsar=1,fps=30,trim=duration=%3[picture]")
                     .arg(number(from), number(lead), number(recipe.seconds));
    arguments += {"-filter_complex", graph, "-map", "[phone]"};
    if (recipe.picture)
        arguments += {"-map", "[picture]", "-c:v", "libx264", "-preset", "ultrafast", "-pix_fmt", "yuv420p"};
    arguments += {"-c:a", "aac", "-ar", "48000", "-b:a", "128k", QString::fromStdString(takeFile)};
    QProcess ffmpeg;
    ffmpeg.start("ffmpeg", arguments);
    const bool finished = ffmpeg.waitForFinished(600000);
    // Removed before the result is checked, so a failed run leaves no noise file either.
    std::remove(noiseFile.c_str());
    if (!finished || ffmpeg.exitStatus() != QProcess::NormalExit || ffmpeg.exitCode() != 0)
        return "ffmpeg failed: " + ffmpeg.readAllStandardError().toStdString();
    return {};
}

}  // namespace kelvo::demo
