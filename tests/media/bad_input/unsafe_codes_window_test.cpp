// Lesson codes that look like paths or wildcards ("/", "\", "..", "*", "?"):
// a code that cannot name a file inside av/ has no picture and no video, and
// reaches nothing outside av/; a code that can ("*", "?") names exactly its
// own files. Deleting such a lesson removes its record and its own files only.
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>

#include <QApplication>
#include <QPlainTextEdit>
#include <gtest/gtest.h>

#include "builds/build_profile.h"
#include "library/lesson_record.h"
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

// One lesson code to try. ownFiles steers both sides of a test: whether SetUp writes media under
// the code and which outcome is expected.
struct CodeCase {
    const char* name;
    const char* code;
    bool ownFiles;  // the code names files inside av/
};

// GoogleTest finds this by argument-dependent lookup and prints the case name instead of the
// struct's raw bytes.
void PrintTo(const CodeCase& c, std::ostream* out) { *out << c.name; }

// The false rows hold a separator or a colon, or are nothing but dots. "A..B" is true because dots
// inside a longer name do not climb: "av/../x.jpg" is x.jpg in the root, while "av/A..B.jpg" stays
// in av/.
const CodeCase codeCases[] = {
    {"ParentFolder", "../x", false},
    {"TwoDots", "..", false},
    {"OneDot", ".", false},
    {"AbsolutePath", "/tmp/x", false},
    {"Backslash", "..\\x", false},
    {"DriveColon", "c:x", false},
    {"Star", "*", true},
    {"QuestionMark", "?", true},
    {"StarAndQuestionMark", "A*B?", true},
    {"DotsInside", "A..B", true},
};

// Files that a code reaching outside av/ or matching as a wildcard would hit.
const char* const bystanders[] = {"x.jpg", "x.mpg", "x.txt", "av/A-1.jpg", "av/A-1.mpg", "av/A-1.txt",
                                  "av/B-2.jpg", "av/AxBy.jpg", "wd/x.jpg"};

// Members are destroyed in reverse order, so window goes before root; keep root declared first.
class UnsafeCode : public ::testing::TestWithParam<CodeCase> {
protected:
    void SetUp() override
    {
        const CodeCase& c = GetParam();
        // The strange code takes slot 2, list entry 1, with a good lesson on either side to show
        // damage to neighbours.
        writeWholeFile(root.file("wd/wd.ddt"), databaseBytes({{"A-1", "Good lesson"}, {c.code, "Strange code"}, {"B-2", "Last"}}));
        const std::string playable = lessonVideo(1.0);
        // These three loops must write every path in bystanders, since the deletion test expects
        // each one to exist afterwards.
        for (const char* trap : {"x", "av/A-1", "wd/x", "av/AxBy", "av/B-2"})
            writePicture(root.file(std::string(trap) + ".jpg"), PictureKind::Valid, "T");
        for (const char* trap : {"x", "av/A-1"})
            writeVideo(root.file(std::string(trap) + ".mpg"), VideoKind::Valid, playable, "");
        for (const char* trap : {"x", "av/A-1"})
            writeWholeFile(root.file(std::string(trap) + ".txt"), "Notes\r\n");
        // Other codes get no media here: writing "av/../x.jpg" would overwrite the trap x.jpg.
        if (c.ownFiles) {
            writePicture(root.file(std::string("av/") + c.code + ".jpg"), PictureKind::Valid, c.code);
            writeVideo(root.file(std::string("av/") + c.code + ".mpg"), VideoKind::Valid, playable, "");
        }
        player = new MpvVideo(nullptr, {QStringLiteral("null")});
        window = std::make_unique<frmSpell>(kelvoProfile(), player);
        // A restart request is only counted, so the tests can require zero.
        window->setRestartProgram([&] { ++restarts; });
        window->show();
        // Entry 0 must be selected first: its picture is the one expected to stay when the strange
        // code has none. A failure here skips the test body.
        ASSERT_TRUE(waitUntil([&] { return window->List1->listIndex() == 0; }));
    }
    // QImage equality also compares formats, so both helpers convert to RGB32 before pixels are
    // compared.
    QImage smallPicture() const { return window->Image2->pixmap().toImage().convertToFormat(QImage::Format_RGB32); }
    QImage pictureFile(const std::string& relative) const
    {
        return readPictureFile(QString::fromStdString(root.file(relative))).convertToFormat(QImage::Format_RGB32);
    }

    TempInstallRoot root;
    MpvVideo* player = nullptr;
    std::unique_ptr<frmSpell> window;
    int restarts = 0;
};

TEST_P(UnsafeCode, ShowsAndPlaysOnlyItsOwnFiles)
{
    const CodeCase& c = GetParam();
    window->List1->setListIndex(1);
    window->Label2_Click();
    EXPECT_EQ(window->Label1->caption(), QString(" ") + c.code + " ");
    EXPECT_EQ(window->Label3->caption().trimmed(), "Strange code");
    if (c.ownFiles) {
        EXPECT_EQ(smallPicture(), pictureFile(std::string("av/") + c.code + ".jpg"));
        // Normalising works on the text of the path alone, so "*" and "?" stay literal, and "A..B"
        // is kept because only a whole ".." component is folded.
        EXPECT_EQ(fs::path(player->file().toStdString()).lexically_normal(),
                  fs::path(root.file(std::string("av/") + c.code + ".mpg")).lexically_normal());
        EXPECT_TRUE(waitUntil([&] { return player->playerState() == VideoComponent::Playing; }, 3000));
    } else {
        EXPECT_EQ(smallPicture(), pictureFile("av/A-1.jpg")) << "the previous lesson's picture stays";
        EXPECT_TRUE(player->file().isEmpty()) << player->file().toStdString();
        EXPECT_NE(player->playerState(), VideoComponent::Playing);
    }
    // The notes box opens empty (no notes file of its own).
    window->Helptext_Click();
    // The traps' text files hold "Notes", so reading x.txt through "../x", or A-1.txt through "*",
    // would fill the box.
    EXPECT_TRUE(window->Text3->toPlainText().isEmpty());
    window->Command2_Click();
    EXPECT_EQ(restarts, 0);
}

TEST_P(UnsafeCode, DeletionRemovesTheRecordAndOnlyItsOwnFiles)
{
    const CodeCase& c = GetParam();
    window->List1->setListIndex(1);
    // Deletion takes two steps: this click brings up the confirmation, and Wordelyes_Click carries
    // it out.
    window->Label7_Click();
    ASSERT_TRUE(isShown(window->Wordelyes));
    window->Wordelyes_Click();
    EXPECT_EQ(restarts, 0);

    // Read back from disk, so the check covers the stored records and not just the list.
    const std::string database = readWholeFile(root.file("wd/wd.ddt"));
    EXPECT_EQ(trimCode(std::string_view(database).substr(0, 12)), "A-1");
    EXPECT_EQ(trimCode(std::string_view(database).substr(LessonRecord::length, 12)), "B-2");
    // B-2 has moved from slot 3 to slot 2, and the slot it left carries the empty mark "1".
    EXPECT_EQ(trimCode(std::string_view(database).substr(2 * LessonRecord::length, 12)), "1");
    EXPECT_EQ(window->List1->listCount(), 2);
    // For "A*B?" a wildcard delete would take av/AxBy.jpg; for "../x" a path followed out of av/
    // would take x.jpg.
    for (const char* file : bystanders)
        EXPECT_TRUE(fs::exists(root.file(file))) << file << " was deleted";
    if (c.ownFiles) {
        EXPECT_FALSE(fs::exists(root.file(std::string("av/") + c.code + ".jpg")));
        EXPECT_FALSE(fs::exists(root.file(std::string("av/") + c.code + ".mpg")));
    }
}

// Test names may hold only letters, digits and underscores and must be unique, so the suffix comes
// from name, not from the code.
INSTANTIATE_TEST_SUITE_P(Codes, UnsafeCode, ::testing::ValuesIn(codeCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kelvo::test
