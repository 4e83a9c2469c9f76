// An install tree without its media folder av/ or its sound folder wv/: the
// lesson window opens and lists the lessons; without av/ nothing shows or
// plays, the notes box opens empty and a note that cannot be saved stays in
// the box; without wv/ the lessons play as usual.
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>

#include <QApplication>
#include <QPlainTextEdit>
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

struct FolderCase {
    const char* name;
    const char* missing;
    bool lessonsPlay;
};

void PrintTo(const FolderCase& c, std::ostream* out) { *out << c.name; }

class MissingFolder : public ::testing::TestWithParam<FolderCase> {
protected:
    void SetUp() override
    {
        database = databaseBytes({{"A-1", "First lesson"}, {"B-1", "Second lesson"}});
        writeWholeFile(root.file("wd/wd.ddt"), database);
        const std::string playable = lessonVideo(1.0);
        for (const char* code : {"A-1", "B-1"}) {
            writePicture(root.file(std::string("av/") + code + ".jpg"), PictureKind::Valid, code);
            writeVideo(root.file(std::string("av/") + code + ".mpg"), VideoKind::Valid, playable, "");
        }
        fs::remove_all(root.file(GetParam().missing));
        player = new MpvVideo(nullptr, {QStringLiteral("null")});
        window = std::make_unique<frmSpell>(kelvoProfile(), player);
        window->setRestartProgram([&] { ++restarts; });
        window->show();
        ASSERT_TRUE(waitUntil([&] { return window->List1->listIndex() == 0; }));
    }

    TempInstallRoot root;
    std::string database;
    MpvVideo* player = nullptr;
    std::unique_ptr<frmSpell> window;
    int restarts = 0;
};

TEST_P(MissingFolder, TheWindowOpensShowsWhatItCanAndLosesNothing)
{
    const FolderCase& c = GetParam();
    EXPECT_EQ(window->List1->listCount(), 2);
    window->List1->setListIndex(1);
    window->Label2_Click();
    EXPECT_EQ(window->Label1->caption(), " B-1 ");
    EXPECT_EQ(window->Label3->caption().trimmed(), "Second lesson");
    if (c.lessonsPlay) {
        EXPECT_FALSE(window->Image2->pixmap().isNull());
        ASSERT_TRUE(waitUntil([&] { return player->playerState() == VideoComponent::Playing; }, 3000));
        const double start = player->position();
        EXPECT_TRUE(waitUntil([&] { return player->position() > start + 10; }, 3000));
    } else {
        EXPECT_TRUE(window->Image2->pixmap().isNull()) << "no picture to show";
        EXPECT_TRUE(player->file().isEmpty());
        EXPECT_NE(player->playerState(), VideoComponent::Playing);
    }

    // A note: saved where av/ exists; kept in the open editor where it does not.
    window->Helptext_Click();
    EXPECT_TRUE(window->Text3->toPlainText().isEmpty());
    window->Text3->setPlainText("Left foot first");
    window->Command1_Click();
    if (c.lessonsPlay) {
        EXPECT_EQ(readWholeFile(root.file("av/B-1.txt")), "Left foot first\r\n");
        EXPECT_FALSE(isShown(window->Text3));
    } else {
        EXPECT_TRUE(isShown(window->Text3));
        EXPECT_EQ(window->Text3->toPlainText(), "Left foot first") << "the unsaved note stays in the box";
        window->Command2_Click();
    }
    EXPECT_EQ(readWholeFile(root.file("wd/wd.ddt")), database);

    // Sort and deletion still work on the database.
    window->Label8_Click();
    EXPECT_EQ(window->List1->listCount(), 2);
    window->List1->setListIndex(1);
    window->Label7_Click();
    window->Wordelyes_Click();
    EXPECT_EQ(window->List1->listCount(), 1);
    EXPECT_EQ(window->Label1->caption(), " A-1 ");
    EXPECT_EQ(restarts, 0);
}

INSTANTIATE_TEST_SUITE_P(Folders, MissingFolder,
                         ::testing::Values(FolderCase{"NoMediaFolder", "av", false},
                                           FolderCase{"NoSoundFolder", "wv", true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kelvo::test
