// The lesson window with the real video component: a selection in play-once
// mode loads and plays the new lesson's video; a lesson whose video is
// missing still shows its code, description and picture.
#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

#include "builds/build_profile.h"
#include "demo_library.h"
#include "media_fixture.h"
#include "platform/fonts.h"
#include "ui/lesson_list_box.h"
#include "player/lesson_window.h"
#include "media/mpv_video.h"
#include "ui/window_label.h"
#include "ui/window_picture.h"
#include "support/temp_install_root.h"

namespace kelvo::test {
namespace {

// Drives the lesson window with a real MpvVideo and checks what a selection in the list loads,
// shows and plays. SetUp writes a demo library of three lessons without videos, then copies one
// generated 2 s video into av/ for A-1 and B-1, which leaves C-1 without any. Only then is the
// window made and shown. The tests set PlayOn, change the list index and read the player, the
// labels and the pictures, running the event loop wherever playback needs time.
class LessonWindowMedia : public ::testing::Test {
protected:
    void SetUp() override
    {
        installFontSubstitutions();
        demo::DemoOptions options;
        options.lessons = {{1, "A-1", "First lesson", 2.0, ""}, {2, "B-1", "Second lesson", 2.0, ""},
                           {3, "C-1", "Lesson without a video", 2.0, ""}};
        options.videos = false;
        options.listPos = 0;
        ASSERT_TRUE(demo::writeDemoLibrary(root.path(), options));
        const std::string video = lessonVideo(2.0);
        for (const char* code : {"A-1", "B-1"})
            std::filesystem::copy_file(video, root.file(std::string("av/") + code + ".mpg"));
        mpv = new MpvVideo(nullptr, {QStringLiteral("null")});
        window = std::make_unique<frmSpell>(kelvoProfile(), mpv);
        // An empty action, so a restart asked for by the window does nothing to the test process.
        window->setRestartProgram([] {});
        window->show();
        QApplication::processEvents();
    }

    // Declared before the window, so it is destroyed after it.
    TempInstallRoot root;
    MpvVideo* mpv = nullptr;
    std::unique_ptr<frmSpell> window;
};

TEST_F(LessonWindowMedia, ASelectionInPlayOnceModeLoadsAndPlaysTheNewLesson)
{
    // The selection below has to be a change, so the list must start on another row.
    ASSERT_EQ(window->List1->listIndex(), 0);
    window->PlayOn = 1;
    window->List1->setListIndex(1);

    EXPECT_EQ(mpv->file().toStdString(), root.file("av/B-1.mpg"));
    EXPECT_TRUE(mpv->containerVisible());
    // Twips to pixels at 15 per pixel, in whole numbers: 7820 / 15 is 521 and 6490 / 15 is 432.
    EXPECT_EQ(mpv->container()->size(), QSize(7820 / 15, 6490 / 15));
    EXPECT_TRUE(waitUntil([&] { return mpv->playerState() == VideoComponent::Playing; }, 5000));
    // The video really plays: the frames shown advance.
    std::optional<int> first;
    // The assignment inside the condition keeps the first readable frame as the mark to beat: if
    // it is 3, frame 9 or later passes.
    ASSERT_TRUE(waitUntil([&] { return (first = frameShownBy(mpv->container())).has_value(); }, 5000));
    EXPECT_TRUE(waitUntil([&] {
        const auto now = frameShownBy(mpv->container());
        return now && *now > *first + 5;
    }, 5000));
    EXPECT_EQ(window->Label1->text(), " B-1 ");
}

TEST_F(LessonWindowMedia, ALessonWithoutAVideoStillShowsItsCodeDescriptionAndPicture)
{
    window->PlayOn = 1;
    window->List1->setListIndex(2);

    EXPECT_TRUE(mpv->file().isEmpty());
    EXPECT_FALSE(mpv->containerVisible());
    EXPECT_NE(mpv->playerState(), VideoComponent::Playing);
    EXPECT_EQ(window->Label1->text(), " C-1 ");
    EXPECT_EQ(window->Label3->text().trimmed(), "Lesson without a video");
    // Both images go to one pixel format, so the comparison rests on size and colours and not on
    // how each was stored.
    const QImage expected = readPictureFile(QString::fromStdString(root.file("av/C-1.jpg"))).convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(window->Image2->pixmap().toImage().convertToFormat(QImage::Format_RGB32), expected);
    EXPECT_TRUE(isShown(window->Image1));

    // The next selection plays again.
    window->List1->setListIndex(0);
    EXPECT_TRUE(waitUntil([&] { return mpv->playerState() == VideoComponent::Playing; }, 5000));
}

}  // namespace
}  // namespace kelvo::test
