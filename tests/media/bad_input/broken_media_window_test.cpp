// A lesson whose picture or video is missing, empty, cut short, of the wrong
// kind, sound only or a folder, between two good lessons, in the lesson
// window on the real engine: the window shows its code and description, the
// picture where it can be read (the previous one where not), plays what can
// be played, and the good lesson after it still plays. Every wait has a
// deadline; a hang fails the test.
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>

#include <QApplication>
#include <gtest/gtest.h>

#include "builds/build_profile.h"
#include "media/media_fixture.h"
#include "ui/lesson_list_box.h"
#include "player/lesson_window.h"
#include "media/mpv_video.h"
#include "ui/window_label.h"
#include "ui/window_picture.h"
#include "support/broken_library.h"
#include "support/temp_install_root.h"

namespace kelvo::test {
namespace {

namespace fs = std::filesystem;

struct MediaCase {
    PictureKind picture;
    VideoKind video;
};

std::string caseName(const MediaCase& c) { return std::string(nameOf(c.picture)) + "_" + nameOf(c.video); }

void PrintTo(const MediaCase& c, std::ostream* out) { *out << caseName(c); }

std::string soundOnlyVideo()
{
    return madeOnce(std::string(KELVO_BUILD_DIR) + "/media-fixtures", "sound-only-100cs.mpg",
                    [](const std::string& path) { return writeSoundOnlyVideo(path, 1.0); });
}

QImage rgb(const QImage& image) { return image.convertToFormat(QImage::Format_RGB32); }

// Lessons A-1 and C-1 are good; B-1 has the case's picture and video.
class BrokenLessonMedia : public ::testing::TestWithParam<MediaCase> {
protected:
    void SetUp() override
    {
        writeWholeFile(root.file("wd/wd.ddt"), databaseBytes({{"A-1", "Good lesson before"},
                                                              {"B-1", "Lesson with broken media"},
                                                              {"C-1", "Good lesson after"}}));
        const std::string playable = lessonVideo(1.0);
        for (const char* code : {"A-1", "C-1"}) {
            writePicture(root.file(std::string("av/") + code + ".jpg"), PictureKind::Valid, code);
            writeVideo(root.file(std::string("av/") + code + ".mpg"), VideoKind::Valid, playable, "");
        }
        writePicture(root.file("av/B-1.jpg"), GetParam().picture, "B-1");
        writeVideo(root.file("av/B-1.mpg"), GetParam().video, playable,
                   GetParam().video == VideoKind::SoundOnly ? soundOnlyVideo() : "");

        player = new MpvVideo(nullptr, {QStringLiteral("null")});
        window = std::make_unique<frmSpell>(kelvoProfile(), player);
        window->setRestartProgram([&] { ++restarts; });
        window->show();
        ASSERT_TRUE(waitUntil([&] { return window->List1->listIndex() == 0; }));
        ASSERT_EQ(window->List1->listCount(), 3);
    }

    QImage pictureOf(const std::string& code) const
    {
        return rgb(readPictureFile(QString::fromStdString(root.file("av/" + code + ".jpg"))));
    }
    QImage smallPicture() const { return rgb(window->Image2->pixmap().toImage()); }
    bool loaded(const std::string& code) const
    {
        return fs::path(player->file().toStdString()).lexically_normal() ==
            fs::path(root.file("av/" + code + ".mpg")).lexically_normal();
    }
    // The position moves on by more than a few frames while the video plays.
    bool positionAdvances()
    {
        if (!waitUntil([&] { return player->playerState() == VideoComponent::Playing; }, 3000))
            return false;
        const double start = player->position();
        return waitUntil([&] { return player->position() > start + 10; }, 3000);
    }

    TempInstallRoot root;
    MpvVideo* player = nullptr;
    std::unique_ptr<frmSpell> window;
    int restarts = 0;
};

TEST_P(BrokenLessonMedia, ShowsWhatItCanPlaysWhatItCanAndTheNextLessonStillPlays)
{
    const MediaCase c = GetParam();
    const QImage before = smallPicture();
    ASSERT_EQ(before, pictureOf("A-1"));

    window->List1->setListIndex(1);
    window->Label2_Click();  // play once

    EXPECT_EQ(window->CurrentSlot, 2);
    EXPECT_EQ(window->Label1->caption(), " B-1 ");
    EXPECT_EQ(window->Label3->caption().trimmed(), "Lesson with broken media");
    if (c.picture == PictureKind::Valid)
        EXPECT_EQ(smallPicture(), pictureOf("B-1"));
    else if (c.picture == PictureKind::Truncated)
        EXPECT_NE(smallPicture(), before) << "the part that could be read shows";
    else
        EXPECT_EQ(smallPicture(), before) << "the previous picture stays";
    EXPECT_TRUE(isShown(window->Image2));

    if (videoPlays(c.video)) {
        EXPECT_TRUE(loaded("B-1"));
        EXPECT_TRUE(positionAdvances());
        EXPECT_TRUE(player->containerVisible());
    } else {
        EXPECT_TRUE(player->file().isEmpty());
        waitUntil([] { return false; }, 200);
        EXPECT_NE(player->playerState(), VideoComponent::Playing);
        EXPECT_FALSE(player->containerVisible());
    }

    // Slow motion and the repeat modes on the same lesson, each ended by stop.
    window->SlowMotion_Click();
    waitUntil([] { return false; }, 300);
    window->stop_Click();
    window->Videoauto_Click();
    waitUntil([] { return false; }, 200);
    window->stop_Click();
    EXPECT_NE(player->playerState(), VideoComponent::Playing);
    EXPECT_EQ(window->CurrentSlot, 2);

    // The next lesson plays.
    window->Label6_Click();
    window->Label2_Click();
    EXPECT_EQ(window->CurrentSlot, 3);
    EXPECT_EQ(window->Label1->caption(), " C-1 ");
    EXPECT_EQ(smallPicture(), pictureOf("C-1"));
    EXPECT_TRUE(loaded("C-1"));
    EXPECT_TRUE(positionAdvances());
    EXPECT_EQ(restarts, 0);
}

TEST_P(BrokenLessonMedia, RotateAllPassesTheBrokenLessonOrStopsThereWithoutHanging)
{
    const MediaCase c = GetParam();
    window->Arepeat_Click();  // rotate-all from A-1
    ASSERT_TRUE(loaded("A-1"));
    ASSERT_TRUE(positionAdvances());

    // A-1 ends and B-1 is selected: a video that plays moves rotation on to
    // C-1; one that cannot be loaded ends the play procedure there.
    ASSERT_TRUE(waitUntil([&] { return window->CurrentSlot >= 2; }, 5000)) << "A-1 never ended";
    if (videoPlays(c.video)) {
        EXPECT_TRUE(waitUntil([&] { return window->CurrentSlot == 3 && loaded("C-1"); }, 5000));
        EXPECT_TRUE(positionAdvances());
    } else {
        waitUntil([] { return false; }, 500);
        EXPECT_EQ(window->CurrentSlot, 2);
        EXPECT_TRUE(player->file().isEmpty());
        EXPECT_NE(player->playerState(), VideoComponent::Playing);
    }
    // The window still answers: stop, then play once on the good lesson after.
    window->stop_Click();
    window->List1->setListIndex(2);
    window->Label2_Click();
    EXPECT_TRUE(loaded("C-1"));
    EXPECT_TRUE(positionAdvances());
}

const MediaCase mediaCases[] = {
    {PictureKind::Missing, VideoKind::Missing},
    {PictureKind::ZeroBytes, VideoKind::ZeroBytes},
    {PictureKind::Truncated, VideoKind::Truncated},
    {PictureKind::NotAnImage, VideoKind::NotAVideo},
    {PictureKind::Folder, VideoKind::Folder},
    {PictureKind::Valid, VideoKind::SoundOnly},
    {PictureKind::Missing, VideoKind::Valid},
    {PictureKind::Valid, VideoKind::Missing},
    {PictureKind::Valid, VideoKind::Valid},
};

INSTANTIATE_TEST_SUITE_P(Media, BrokenLessonMedia, ::testing::ValuesIn(mediaCases),
                         [](const auto& info) { return caseName(info.param); });

}  // namespace
}  // namespace kelvo::test
