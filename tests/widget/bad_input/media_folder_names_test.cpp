// Folders named like a lesson's files (A-1.txt, A-1.jpg, A-1.mpg): the notes
// box opens empty, a note that cannot be saved over the folder stays in the
// box, and deleting the lesson removes its record but leaves the folders and
// what they hold.
#include <filesystem>
#include <memory>
#include <string>

#include <QPlainTextEdit>
#include <gtest/gtest.h>

#include "builds/build_profile.h"
#include "library/lesson_record.h"
#include "ui/lesson_list_box.h"
#include "player/lesson_window.h"
#include "support/scripted_video.h"
#include "support/broken_library.h"
#include "support/temp_install_root.h"

namespace kelvo::test {
namespace {

namespace fs = std::filesystem;

class FoldersNamedLikeLessonFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        writeWholeFile(root.file("wd/wd.ddt"), databaseBytes({{"A-1", "First"}, {"B-1", "Second"}}));
        for (const char* extension : {".txt", ".jpg", ".mpg"}) {
            fs::create_directories(root.file(std::string("av/A-1") + extension));
            writeWholeFile(root.file(std::string("av/A-1") + extension + "/keep.txt"), "keep");
        }
        window = std::make_unique<frmSpell>(kelvoProfile(), new ScriptedVideo);
        window->setRestartProgram([&] { ++restarts; });
        window->show();
        ASSERT_EQ(window->List1->listIndex(), 0);
    }

    TempInstallRoot root;
    std::unique_ptr<frmSpell> window;
    int restarts = 0;
};

TEST_F(FoldersNamedLikeLessonFiles, NotesOpenEmptyAndAnUnsavedNoteStaysInTheBox)
{
    window->Helptext_Click();
    EXPECT_TRUE(window->Text3->toPlainText().isEmpty());
    window->Text3->setPlainText("Left foot");
    window->Command1_Click();
    EXPECT_TRUE(isShown(window->Text3));
    EXPECT_EQ(window->Text3->toPlainText(), "Left foot");
    EXPECT_EQ(readWholeFile(root.file("av/A-1.txt/keep.txt")), "keep");
    EXPECT_EQ(filesIn(root.file("av")), (std::vector<std::string>{"A-1.jpg", "A-1.mpg", "A-1.txt"}))
        << "no temporary file is left";
}

TEST_F(FoldersNamedLikeLessonFiles, DeletionRemovesTheRecordAndLeavesTheFolders)
{
    window->Label7_Click();
    window->Wordelyes_Click();
    EXPECT_EQ(restarts, 0);
    EXPECT_EQ(window->List1->listCount(), 1);
    EXPECT_EQ(trimCode(std::string_view(readWholeFile(root.file("wd/wd.ddt"))).substr(0, 12)), "B-1");
    for (const char* extension : {".txt", ".jpg", ".mpg"})
        EXPECT_EQ(readWholeFile(root.file(std::string("av/A-1") + extension + "/keep.txt")), "keep") << extension;
}

}  // namespace
}  // namespace kelvo::test
