// Lesson codes with bytes above 127 (Windows-1252 letters such as 0xE1 "á"):
// each lesson's picture, video and notes file is the file named by the code's
// text, and two codes that differ only in such a byte never share a file, so
// saving the notes of one never overwrites the notes of the other, and
// deleting one leaves the other's files.
#include <filesystem>
#include <memory>
#include <string>

#include <QPlainTextEdit>
#include <gtest/gtest.h>

#include "builds/build_profile.h"
#include "ui/lesson_list_box.h"
#include "player/lesson_window.h"
#include "support/scripted_video.h"
#include "ui/window_label.h"
#include "ui/window_picture.h"
#include "support/broken_library.h"
#include "support/temp_install_root.h"

namespace kelvo::test {
namespace {

namespace fs = std::filesystem;

// Codes as stored (Windows-1252) and their files' names (the same text in UTF-8).
struct Lesson {
    std::string code;
    std::string fileName;
};
// 0xE1 and 0xE9 become the two-byte letters C3 A1 and C3 A9 in UTF-8. 0x80 is the euro sign in
// Windows-1252 but a control character in Latin-1, so the third lesson fails if the codes are read
// as Latin-1.
const Lesson lessons[] = {{"Pas \xE1", "Pas \xC3\xA1"}, {"Pas \xE9", "Pas \xC3\xA9"}, {"\x80-1", "\xE2\x82\xAC-1"}};

class NonAsciiCodes : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::vector<RawLesson> raw;
        for (const Lesson& lesson : lessons)
            raw.push_back({lesson.code, "Lesson " + lesson.code});
        writeWholeFile(root.file("wd/wd.ddt"), databaseBytes(raw));
        // Each lesson gets a picture and a video but no notes, so av/ starts with six files and
        // any .txt in it was saved by a test.
        for (const Lesson& lesson : lessons) {
            writePicture(file(lesson, ".jpg"), PictureKind::Valid, lesson.code);
            writeWholeFile(file(lesson, ".mpg"), "video");
        }
        // The pointer is kept so that a test can ask which file was played; the fixture itself
        // does not delete the object.
        video = new ScriptedVideo;
        window = std::make_unique<frmSpell>(kelvoProfile(), video);
        window->setRestartProgram([&] { ++restarts; });
        window->show();
        ASSERT_EQ(window->List1->listCount(), 3);
    }
    std::string file(const Lesson& lesson, const std::string& extension) const
    {
        return root.file("av/" + lesson.fileName + extension);
    }
    // Both this picture and the one read from the file are converted to the same format, so that
    // comparing them compares pixels.
    QImage smallPicture() const { return window->Image2->pixmap().toImage().convertToFormat(QImage::Format_RGB32); }
    QImage pictureFile(const std::string& path) const
    {
        return readPictureFile(QString::fromStdString(path)).convertToFormat(QImage::Format_RGB32);
    }
    // The entry is chosen before the notes are opened, because the notes belong to the selected
    // lesson; Command1_Click then saves the text.
    void saveNotes(int entry, const QString& text)
    {
        window->List1->setListIndex(entry);
        window->Helptext_Click();
        window->Text3->setPlainText(text);
        window->Command1_Click();
    }
    QString openNotes(int entry)
    {
        window->List1->setListIndex(entry);
        window->Helptext_Click();
        // The text is taken before Command2_Click leaves the notes.
        const QString text = window->Text3->toPlainText();
        window->Command2_Click();
        return text;
    }

    // Members are destroyed in reverse order, so the window goes before the folder it works in.
    TempInstallRoot root;
    ScriptedVideo* video = nullptr;
    std::unique_ptr<frmSpell> window;
    int restarts = 0;
};

TEST_F(NonAsciiCodes, EachLessonShowsAndPlaysItsOwnFiles)
{
    for (int entry = 0; entry < 3; ++entry) {
        // List entries are expected in the order of the database, which is that of lessons, so one
        // index serves both.
        const Lesson& lesson = lessons[entry];
        window->List1->setListIndex(entry);
        window->Label2_Click();
        EXPECT_EQ(smallPicture(), pictureFile(file(lesson, ".jpg"))) << "entry " << entry;
        EXPECT_EQ(video->file(), QString::fromStdString(file(lesson, ".mpg"))) << "entry " << entry;
        window->stop_Click();
    }
}

TEST_F(NonAsciiCodes, NotesOfOneLessonNeverOverwriteAnother)
{
    // All three notes are saved before one is read back. If the first two codes shared a file,
    // entry 0 would show "Notes on e".
    saveNotes(0, "Notes on a");
    saveNotes(1, "Notes on e");
    saveNotes(2, "Notes on euro");
    EXPECT_EQ(openNotes(0), "Notes on a");
    EXPECT_EQ(openNotes(1), "Notes on e");
    EXPECT_EQ(openNotes(2), "Notes on euro");
    // The file ends its line with CR LF, while the notes box gives the text back without it.
    EXPECT_EQ(readWholeFile(file(lessons[0], ".txt")), "Notes on a\r\n");
    EXPECT_EQ(readWholeFile(file(lessons[1], ".txt")), "Notes on e\r\n");
    std::string names;
    for (const std::string& name : filesIn(root.file("av")))
        names += "[" + name + "] ";
    // Three lessons with three files each make nine; a shared notes file or a leftover would
    // change the count.
    EXPECT_EQ(filesIn(root.file("av")).size(), 9u) << "one notes file per lesson, no other: " << names;
}

TEST_F(NonAsciiCodes, DeletingOneLessonLeavesTheOthersFiles)
{
    // Both lessons need notes, since the loop below expects a .txt file to vanish for one and to
    // remain for the other.
    saveNotes(0, "Notes on a");
    saveNotes(1, "Notes on e");
    window->List1->setListIndex(0);
    window->Label7_Click();
    window->Wordelyes_Click();
    EXPECT_EQ(restarts, 0);
    EXPECT_EQ(window->List1->listCount(), 2);
    // The files are found through lessons, not through the list, whose entries move up by one
    // after the deletion.
    for (const char* extension : {".jpg", ".mpg", ".txt"}) {
        EXPECT_FALSE(fs::exists(file(lessons[0], extension))) << extension;
        EXPECT_TRUE(fs::exists(file(lessons[1], extension))) << extension;
    }
    EXPECT_EQ(readWholeFile(file(lessons[1], ".txt")), "Notes on e\r\n");
}

}  // namespace
}  // namespace kelvo::test
