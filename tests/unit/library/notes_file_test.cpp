/*
 * Checks how lesson notes travel between a text file in the av folder and the string the notes box
 * shows. Table rows are read from disk and saved unchanged, and the file must come back byte for
 * byte. The two converters are then called without a disk, and the fixture tests cover a missing
 * file, lesson A-0, failed writes and codes that cannot name a file. Disk tests need their
 * temporary install root in place before the first call, because the library finds its folders
 * under it.
 */
#include <gtest/gtest.h>

#include "library/notes_file.h"
#include "library_fixture.h"
#include "platform/atomic_file.h"
#include "platform/install_paths.h"
#include "support/temp_install_root.h"

namespace kelvo {
namespace {

struct NotesCase {
    const char* name;
    std::string file;   // bytes on disk
    QString text;       // what the notes box shows
};

// gtest prints a failing row through this operator, which gives its name instead of a dump of the
// object's bytes.
std::ostream& operator<<(std::ostream& out, const NotesCase& c) { return out << c.name; }

class NotesRoundTrip : public ::testing::TestWithParam<NotesCase> {
protected:
    test::TempInstallRoot root;
};

TEST_P(NotesRoundTrip, OpenShowsTheTextAndSavingUnchangedKeepsEveryByte)
{
    const NotesCase& c = GetParam();
    const std::string path = root.file("av/B-1.txt");
    test::writeWholeFile(path, c.file);

    const QString shown = readLessonNotes("B-1");
    EXPECT_EQ(shown, c.text);
    const NotesSave save = writeLessonNotes("B-1", shown);
    ASSERT_TRUE(save.result) << save.result.error;
    EXPECT_TRUE(save.written);
    EXPECT_EQ(test::readWholeFile(path), c.file);
    // The folder listing also catches a temporary file that a save leaves behind.
    EXPECT_EQ(test::filesIn(root.file("av")), std::vector<std::string>{"B-1.txt"});
}

// The last CR LF closes the text and is not shown, while an earlier one becomes a line feed. So
// empty_lines_kept holds four line ends on disk and three line feeds in the box. The 8-bit row is
// Windows-1252, where byte 0x80 is the euro sign. Row names become test names, so they must be
// unique and use letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Table, NotesRoundTrip, ::testing::Values(
    NotesCase{"empty_note", "\r\n", ""},
    NotesCase{"one_line", "Turn left\r\n", "Turn left"},
    NotesCase{"two_lines", "first\r\nsecond\r\n", "first\nsecond"},
    NotesCase{"commas_quotes_leading_blanks", "step, then turn\r\n\"quoted\", rest\r\n   indented\r\n",
              "step, then turn\n\"quoted\", rest\n   indented"},
    NotesCase{"empty_lines_kept", "\r\n\r\nafter two empty lines\r\n\r\n", "\n\nafter two empty lines\n"},
    NotesCase{"trailing_blanks", "end   \r\n", "end   "},
    NotesCase{"eight_bit_text", "Caf\xe9 cr\xe8me \x80 \x93quoted\x94\r\n",
              QString::fromUtf8("Caf\u00e9 cr\u00e8me \u20ac \u201cquoted\u201d")},
    NotesCase{"lone_cr_stays", "a\rb\r\n", "a\rb"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(NotesText, LineEnds)
{
    EXPECT_EQ(notesTextFromBytes(""), "");
    EXPECT_EQ(notesTextFromBytes("no final line end"), "no final line end");
    EXPECT_EQ(notesTextFromBytes("x\r\n\r\n"), "x\n");
    EXPECT_EQ(notesBytesFromText(""), "\r\n");
    EXPECT_EQ(notesBytesFromText("a\nb"), "a\r\nb\r\n");
    // A CR LF already in the text is not doubled, and the line feed at its end opens an empty last
    // line, hence two line ends in a row.
    EXPECT_EQ(notesBytesFromText("a\r\nb\n"), "a\r\nb\r\n\r\n");
    // A character outside the 8-bit code page is stored as a question mark, so it is lost on the
    // next read.
    EXPECT_EQ(notesBytesFromText(QString::fromUtf8("\u4e2d")), "?\r\n");
}

class NotesFiles : public ::testing::Test {
protected:
    // The limit outlives a test, and a failed ASSERT leaves the body early, so it is cleared here.
    void TearDown() override { setReplaceWriteLimitForTesting(std::nullopt); }
    test::TempInstallRoot root;
};

TEST_F(NotesFiles, AMissingFileReadsEmptyAndSaveCreatesIt)
{
    EXPECT_EQ(readLessonNotes("C-2"), "");
    EXPECT_FALSE(test::fileExists(root.file("av/C-2.txt")));
    ASSERT_TRUE(writeLessonNotes("C-2", "").result);
    EXPECT_EQ(test::readWholeFile(root.file("av/C-2.txt")), "\r\n");
    ASSERT_TRUE(writeLessonNotes("C-2", "line one\nline two").result);
    EXPECT_EQ(test::readWholeFile(root.file("av/C-2.txt")), "line one\r\nline two\r\n");
}

TEST_F(NotesFiles, TheNotesOfA0AreNeverWritten)
{
    NotesSave save = writeLessonNotes("A-0", "new text");
    // A-0 reports success although nothing is stored; written is what tells a caller whether the
    // text reached the disk.
    EXPECT_TRUE(save.result);
    EXPECT_FALSE(save.written);
    EXPECT_FALSE(test::fileExists(root.file("av/A-0.txt")));

    test::writeWholeFile(root.file("av/A-0.txt"), "shipped notes\r\n");
    EXPECT_EQ(readLessonNotes("A-0"), "shipped notes");
    save = writeLessonNotes("A-0", "");
    EXPECT_FALSE(save.written);
    EXPECT_EQ(test::readWholeFile(root.file("av/A-0.txt")), "shipped notes\r\n");

    ASSERT_TRUE(writeLessonNotes("a-0", "lower case is another lesson").written);
}

TEST_F(NotesFiles, AFailedSaveLeavesTheOldNotes)
{
    const std::string path = root.file("av/D-1.txt");
    const std::string old = "my old notes\r\nsecond line\r\n";
    test::writeWholeFile(path, old);
    // The new text needs 102 bytes, so every limit stops it. The last one lies past the 27 bytes
    // of the old notes, where writing in place would already have destroyed them.
    for (std::size_t limit : {std::size_t(0), std::size_t(5), std::size_t(30)}) {
        setReplaceWriteLimitForTesting(limit);
        const NotesSave save = writeLessonNotes("D-1", QString(100, QChar(u'x')));
        EXPECT_FALSE(save.result) << limit;
        EXPECT_FALSE(save.written);
        EXPECT_NE(save.result.error.find("D-1.txt"), std::string::npos) << save.result.error;
        EXPECT_EQ(test::readWholeFile(path), old) << limit;
    }
    // Without this the next failure could come from the limit and not from the folder's
    // permissions.
    setReplaceWriteLimitForTesting(std::nullopt);

    const FileResult readOnly = test::runWithReadOnlyFolder(root.path(), root.file("av"), [] {
        return writeLessonNotes("D-1", "replacement").result;
    });
    EXPECT_FALSE(readOnly);
    EXPECT_NE(readOnly.error.find("Permission denied"), std::string::npos) << readOnly.error;
    EXPECT_EQ(test::readWholeFile(path), old);
    EXPECT_EQ(test::filesIn(root.file("av")), std::vector<std::string>{"D-1.txt"});
}

TEST_F(NotesFiles, ACodeThatCannotNameAFileInAvWritesNothing)
{
    // This is the file that ../wd/x would reach, so a code that got out of av would show its text
    // below.
    test::writeWholeFile(root.file("wd/x.txt"), "database folder file\r\n");
    for (const char* code : {"../wd/x", "..", "", "a/b", "c:d"}) {
        EXPECT_FALSE(notesFilePath(code)) << code;
        EXPECT_EQ(readLessonNotes(code), "") << code;
        const NotesSave save = writeLessonNotes(code, "text");
        EXPECT_FALSE(save.result) << code;
        EXPECT_FALSE(save.written) << code;
    }
    EXPECT_EQ(test::readWholeFile(root.file("wd/x.txt")), "database folder file\r\n");
    EXPECT_TRUE(test::filesIn(root.file("av")).empty());
    EXPECT_EQ(notesFilePath("E-1"), paths::mediaFolder() + "E-1.txt");
}

}  // namespace
}  // namespace kelvo
