#include "lesson_video.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

#include <QProcess>
#include <QString>
#include <QStringList>

#include "dance_track.h"

namespace kelvo::demo {

namespace {

const QString counterFont = QStringLiteral("/usr/share/fonts/truetype/liberation/LiberationSans-Bold.ttf");

// The drawing on every frame: a dark band with the code and "frame n" at the
// top, the counter cells at the bottom. Sizes follow the MPEG-1 lesson's
// 352 x 288 layout, scaled to the picture.
QString counterFilters(int width, int height, const std::string& code)
{
    // The smaller ratio keeps the drawing inside the picture. At 1920 x 1080 the ratios are 5.45
    // and 3.75, so the band is 64 * 3.75 = 240 pixels high; an upright 1080 x 1920 uses 3.07 and
    // gets 196.
    const double scale = std::min(width / 352.0, height / 288.0);
    const auto scaled = [scale](int pixels) { return qRound(pixels * scale); };
    const CounterCells cells{width, height};
    // %{n} isn't a place marker for arg(), so it reaches drawtext, which puts in the frame number.
    // Single quotes are taken out of the code because it stands between single quotes in the
    // filter.
    QString filters =
        QStringLiteral("drawbox=x=0:y=0:w=%1:h=%2:color=black@0.6:t=fill,").arg(width).arg(scaled(64)) +
        QStringLiteral("drawtext=fontfile=%1:text='%2':x=%3:y=%4:fontsize=%5:fontcolor=white,")
            .arg(counterFont, QString::fromLatin1(QByteArray::fromStdString(code)).remove('\''))
            .arg(scaled(12))
            .arg(scaled(10))
            .arg(scaled(44)) +
        QStringLiteral("drawtext=fontfile=%1:text='frame %{n}':x=%2:y=%3:fontsize=%4:fontcolor=yellow,")
            .arg(counterFont)
            .arg(scaled(180))
            .arg(scaled(18))
            .arg(scaled(30)) +
        QStringLiteral("drawbox=x=0:y=%1:w=%2:h=%3:color=black:t=fill").arg(cells.top()).arg(width).arg(cells.cellHeight());
    // Frame numbers start at 0. Frame 5 is 101 in binary, so cells 0 and 2 turn white and the
    // others stay black. Eight bits reach 255, after which the row repeats: frame 256 looks like
    // frame 0. The 2-pixel margin keeps neighbouring white cells apart.
    for (int bit = 0; bit < CounterCells::count; ++bit) {
        filters += QStringLiteral(",drawbox=x=%1:y=%2:w=%3:h=%4:color=white:t=fill:enable='gt(bitand(n\\,%5)\\,0)'")
                       .arg(bit * cells.cellWidth() + 2)
                       .arg(cells.top() + 2)
                       .arg(cells.cellWidth() - 4)
                       .arg(cells.cellHeight() - 4)
                       .arg(1 << bit);
    }
    return filters;
}

int toneFor(const std::string& code)
{
    // 'A' is 65, and 65 % 8 = 1 gives 385 Hz; 'H' gives 330 and 'G' 715. 'I' shares its tone with
    // 'A'. The cast keeps bytes above 127 from making the remainder negative.
    return 330 + 55 * ((code.empty() ? 0 : static_cast<unsigned char>(code.front())) % 8);
}

// The music under a demo lesson, by the level letter of its code: the waltz
// figures (A to C, H) in three at 87, cha-cha (E) at 120, rumba (F) at 100,
// the showcase (I) a jive at 176, the rest a foxtrot at 120.
std::string danceFor(const std::string& code)
{
    switch (code.empty() ? ' ' : code.front()) {
    case 'A': case 'B': case 'C': case 'H':
        return "waltz";
    case 'E':
        return "cha-cha";
    case 'F':
        return "rumba";
    case 'I':
        return "jive";
    default:
        return "foxtrot";
    }
}

// The lesson's music as a WAV file beside the video being made; its path.
std::string writeMusic(const std::string& videoPath, const std::string& code, double seconds)
{
    const std::string path = videoPath + ".music.wav";
    std::ofstream(path, std::ios::binary) << wavBytes(lessonMusic(code, seconds).samples, DanceTrack::sampleRate);
    return path;
}

FileResult runFfmpeg(const QStringList& arguments, const std::string& path)
{
    QProcess ffmpeg;
    // -y replaces an existing file without asking, and -nostdin stops ffmpeg from reading the
    // caller's input. The log level keeps standard error down to the messages worth putting in a
    // failure.
    ffmpeg.start(QStringLiteral("ffmpeg"),
                 QStringList{"-y", "-hide_banner", "-loglevel", "error", "-nostdin"} + arguments);
    if (!ffmpeg.waitForStarted(10000))
        return FileResult::failure("Cannot start ffmpeg: " + ffmpeg.errorString().toStdString());
    ffmpeg.waitForFinished(300000);
    if (ffmpeg.exitStatus() != QProcess::NormalExit || ffmpeg.exitCode() != 0)
        return FileResult::failure("ffmpeg failed for " + path + ": " + ffmpeg.readAllStandardError().toStdString());
    return {};
}

// The ffmpeg muxer for a file's extension.
QString containerFor(const std::string& path)
{
    // The comparison is case-sensitive, so .MP4 gives an empty name like an unlisted extension,
    // and writeVideo refuses it before ffmpeg runs.
    const std::string extension = std::filesystem::path(path).extension().string();
    if (extension == ".mp4" || extension == ".m4v")
        return QStringLiteral("mp4");
    if (extension == ".mkv")
        return QStringLiteral("matroska");
    if (extension == ".webm")
        return QStringLiteral("webm");
    if (extension == ".mov")
        return QStringLiteral("mov");
    if (extension == ".avi")
        return QStringLiteral("avi");
    return {};
}

QStringList videoArguments(const VideoRecipe& recipe, const QString& container)
{
    // Codec and container aren't matched here; a pair the muxer can't hold, such as H.264 in WebM,
    // comes back as a failed ffmpeg run.
    const int interval = recipe.keyFrameInterval;
    const QString gop = QString::number(interval);
    switch (recipe.video) {
    case VideoCodec::h264: {
        QStringList arguments{"-c:v", "libx264", "-preset", "veryfast", "-crf", "23", "-pix_fmt", "yuv420p"};
        // Equal upper and lower limits, with scene-cut detection off, keep key frames at the
        // regular interval instead of wherever the picture changes.
        if (interval > 0)
            arguments += {"-g", gop, "-keyint_min", gop, "-sc_threshold", "0"};
        return arguments;
    }
    case VideoCodec::hevc: {
        QString parameters = QStringLiteral("log-level=error");
        if (interval > 0)
            parameters += QStringLiteral(":keyint=%1:min-keyint=%1:scenecut=0").arg(interval);
        QStringList arguments{"-c:v", "libx265", "-preset", "veryfast", "-pix_fmt", "yuv420p", "-x265-params", parameters};
        if (container == QLatin1String("mp4") || container == QLatin1String("mov"))
            arguments += {"-tag:v", "hvc1"};  // the tag Apple's players and phones use
        return arguments;
    }
    case VideoCodec::vp9: {
        QStringList arguments{"-c:v", "libvpx-vp9", "-deadline", "realtime", "-cpu-used", "8", "-crf", "36", "-b:v", "0",
                              "-pix_fmt", "yuv420p"};
        if (interval > 0)
            arguments += {"-g", gop};
        return arguments;
    }
    case VideoCodec::av1: {
        QStringList arguments{"-c:v", "libsvtav1", "-preset", "12", "-crf", "40", "-pix_fmt", "yuv420p"};
        if (interval > 0)
            arguments += {"-g", gop};
        return arguments;
    }
    case VideoCodec::mpeg4: {
        QStringList arguments{"-c:v", "mpeg4", "-q:v", "4"};
        if (interval > 0)
            arguments += {"-g", gop};
        return arguments;
    }
    }
    return {};
}

QStringList audioArguments(AudioCodec audio)
{
    switch (audio) {
    case AudioCodec::none:
        return {"-an"};
    case AudioCodec::aac:
        return {"-c:a", "aac", "-b:a", "128k", "-ac", "2"};
    case AudioCodec::opus:
        return {"-c:a", "libopus", "-b:a", "96k", "-ac", "2"};
    case AudioCodec::mp3:
        return {"-c:a", "libmp3lame", "-b:a", "128k", "-ac", "2"};
    case AudioCodec::ac3:
        return {"-c:a", "ac3", "-b:a", "192k", "-ac", "2"};
    }
    return {};
}

}  // namespace

DanceTrack lessonMusic(const std::string& code, double seconds)
{
    TrackRecipe recipe;
    recipe.style = danceStyle(danceFor(code));
    recipe.seconds = seconds;
    return makeDanceTrack(recipe);
}

FileResult writeLessonVideo(const std::string& path, const std::string& code, double seconds)
{
    const QString duration = QString::number(seconds, 'f', 2);
    const std::string music = writeMusic(path, code, duration.toDouble());
    const QStringList arguments = {
        "-f", "lavfi", "-i", QStringLiteral("testsrc2=s=352x288:r=25:d=%1").arg(duration),
        "-i", QString::fromStdString(music),
        "-vf", counterFilters(FrameCells::width, FrameCells::height, code),
        "-c:v", "mpeg1video", "-b:v", "1200k", "-g", "12", "-bf", "2",
        "-c:a", "mp2", "-b:a", "128k", "-ac", "2",
        "-map_metadata", "-1", "-fflags", "+bitexact", "-flags:v", "+bitexact", "-flags:a", "+bitexact",
        "-f", "mpeg", QString::fromStdString(path)};
    const FileResult written = runFfmpeg(arguments, path);
    std::error_code error;
    std::filesystem::remove(music, error);
    return written;
}

FileResult writeVideo(const std::string& path, const VideoRecipe& recipe)
{
    const QString container = containerFor(path);
    if (container.isEmpty())
        return FileResult::failure("No container for the name " + path);
    const QString rate = QStringLiteral("%1/%2").arg(recipe.rate).arg(recipe.rateDivisor);
    QStringList arguments = {
        "-f", "lavfi", "-i",
        QStringLiteral("testsrc2=s=%1x%2:r=%3:d=%4").arg(recipe.width).arg(recipe.height).arg(rate).arg(recipe.seconds, 0, 'f', 3)};
    // A little shorter than the picture, so that the picture sets the
    // length in every container (audio frames would round it up).
    const double soundSeconds = std::max(recipe.seconds - 0.1, 0.1);
    std::string music;
    if (recipe.audio != AudioCodec::none && recipe.music) {
        music = writeMusic(path, recipe.code, soundSeconds);
        arguments += {"-i", QString::fromStdString(music), "-ar", "48000"};
    } else if (recipe.audio != AudioCodec::none) {
        arguments += {"-f", "lavfi", "-i",
                      QStringLiteral("sine=frequency=%1:sample_rate=48000:duration=%2")
                          .arg(toneFor(recipe.code))
                          .arg(soundSeconds, 0, 'f', 3)};
    }
    const auto removeMusic = [&music]() {
        std::error_code error;
        if (!music.empty())
            std::filesystem::remove(music, error);
    };
    QString filters;
    if (recipe.variableRate)
        filters += QStringLiteral("select='not(mod(n\\,3))+not(mod(n\\,5))',");
    filters += counterFilters(recipe.width, recipe.height, recipe.code);
    if (recipe.phoneRotation)
        filters += QStringLiteral(",transpose=cclock");
    arguments += {"-vf", filters};
    arguments += videoArguments(recipe, container);
    if (recipe.variableRate)
        arguments += {"-fps_mode", "vfr"};
    arguments += audioArguments(recipe.audio);
    if (recipe.brokenAudio)
        arguments += {"-bsf:a", "noise=amount=1"};
    // Without this the AVI muxer drops the second frame to make room for the
    // MP3 encoder's delay, and every later frame's number would be off by one.
    if (container == QLatin1String("avi"))
        arguments += {"-avoid_negative_ts", "disabled"};
    arguments += {"-map_metadata", "-1", "-fflags", "+bitexact", "-f", container};

    if (!recipe.phoneRotation) {
        const FileResult written = runFfmpeg(arguments << QString::fromStdString(path), path);
        removeMusic();
        return written;
    }

    // ffmpeg writes a display matrix only when it copies a stream, so the
    // turned picture is encoded first and then copied with the matrix.
    const std::string turned = path + ".turned";
    const FileResult encoded = runFfmpeg(arguments << QString::fromStdString(turned), path);
    removeMusic();
    if (!encoded)
        return encoded;
    const QStringList copy = {"-i", QString::fromStdString(turned), "-map", "0", "-c", "copy",
                              // The matrix phones write for an upright clip held in portrait:
                              // turn the stored picture a quarter turn clockwise.
                              "-metadata:s:v:0", "rotate=270",
                              "-fflags", "+bitexact", "-f", container, QString::fromStdString(path)};
    const FileResult copied = runFfmpeg(copy, path);
    std::error_code error;
    std::filesystem::remove(turned, error);
    return copied;
}

}  // namespace kelvo::demo
