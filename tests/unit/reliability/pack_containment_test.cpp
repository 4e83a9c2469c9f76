// Hostile lesson packs: names that climb out of av/, absolute names, links,
// folders, repeated entries, manifests naming other files and sizes far past
// the data or the free space are refused as a whole; nothing is written
// anywhere, in av/, wd/ or outside.
#include <gtest/gtest.h>

#include <archive.h>
#include <archive_entry.h>
#include <filesystem>
#include <functional>
#include <unistd.h>

#include "intake/lesson_pack.h"
#include "library/lesson_record.h"
#include "support/temp_install_root.h"
#include "unit/reliability/reliability_fixture.h"

namespace kelvo {
namespace {

// The cases fill this by position, so the order of the fields matters: a new field belongs at the
// end, with a default, or the existing cases change their meaning.
struct Entry {
    std::string name;
    std::string data;
    unsigned type = AE_IFREG;
    std::string link;  // symlink target or hard link source
    bool hardLink = false;
    la_int64_t declaredSize = -1;  // -1: the data's size
};

// Fields are parted by tabs and lines end in a newline. Each lesson line is followed by the file
// lines that belong to it.
std::string manifest(const std::string& lessons)
{
    return "kelvo lesson pack\nversion\t1\n" + lessons;
}

// Writes the entries into a tar of pax form; an entry declaring more than
// its data is cut off where the memory for it ends.
std::string tarOf(const std::vector<Entry>& entries)
{
    // libarchive writes straight into this 4 MiB buffer, so it must not be resized while the
    // archive is open. The largest pack with honest sizes here holds 1200 KiB of data.
    std::string bytes(4 << 20, '\0');
    size_t used = 0;
    archive* a = archive_write_new();
    archive_write_set_format_pax_restricted(a);
    archive_write_add_filter_none(a);
    // Keeps libarchive from padding the last block, so that the pack ends where the tar does.
    archive_write_set_bytes_in_last_block(a, 1);
    archive_write_open_memory(a, bytes.data(), bytes.size(), &used);
    for (const Entry& e : entries) {
        archive_entry* entry = archive_entry_new();
        archive_entry_set_pathname(entry, e.name.c_str());
        archive_entry_set_filetype(entry, e.type);
        archive_entry_set_perm(entry, 0644);
        if (e.type == AE_IFLNK)
            archive_entry_set_symlink(entry, e.link.c_str());
        if (e.hardLink)
            archive_entry_set_hardlink(entry, e.link.c_str());
        // The header's size may differ from the data's: the ten gigabyte case declares 10LL << 30
        // bytes and supplies the five of "short".
        archive_entry_set_size(entry, e.declaredSize >= 0 ? e.declaredSize : la_int64_t(e.data.size()));
        archive_write_header(a, entry);
        archive_write_data(a, e.data.data(), e.data.size());
        archive_entry_free(entry);
    }
    // Closing writes out what is still held back, so used is final only after it and the buffer
    // can then be cut to that length.
    archive_write_close(a);
    archive_write_free(a);
    bytes.resize(used);
    return bytes;
}

const std::string oneLesson = manifest("lesson\tA-1\tLesson\nfile\tA-1.mpg\nfile\tA-1.jpg\n");

// reasonPart has to occur in the refusal's text, so that a pack refused for some other reason
// fails its case. Rewording a reason in the importer means changing it here as well.
struct HostileCase {
    const char* name;
    std::vector<Entry> entries;
    const char* reasonPart;
};

// gtest prints a failing parameter through this; without it the case would show as raw bytes.
std::ostream& operator<<(std::ostream& out, const HostileCase& c) { return out << c.name; }

class HostilePacks : public ::testing::TestWithParam<HostileCase> {};

TEST_P(HostilePacks, AreRefusedAndWriteNothing)
{
    const HostileCase& c = GetParam();
    test::TempInstallRoot root;
    // The process id keeps test processes running side by side from sharing this path.
    const std::string outside = "/tmp/kelvo-outside-" + std::to_string(::getpid());
    std::vector<Entry> entries = c.entries;
    // The parameter is const, so the path known only at run time is put into a copy. The mark,
    // nine characters long, may stand in an entry's name (absolute_name) or its link target
    // (symbolic_link).
    for (Entry& entry : entries)
        for (std::string* text : {&entry.name, &entry.link})
            if (const auto at = text->find("@OUTSIDE@"); at != std::string::npos)
                text->replace(at, 9, outside);
    test::writeWholeFile(root.file("hostile.kelvo"), tarOf(entries));
    // Listed after the pack itself is written, so that the pack counts as present both before and
    // after the import.
    const auto before = test::filesIn(root.path());

    const ImportReport report =
        importPack(QString::fromStdString(root.file("hostile.kelvo")), test::libraryFilesUnder(root.path()));
    EXPECT_FALSE(report.pack.done());
    EXPECT_NE(report.pack.reason.find(c.reasonPart), std::string::npos) << report.pack.reason;
    EXPECT_TRUE(report.lessons.empty());
    EXPECT_TRUE(test::filesIn(root.file("av")).empty());
    EXPECT_TRUE(test::filesIn(root.file("wd")).empty());
    EXPECT_EQ(test::filesIn(root.path()), before);
    // symlink_status does not follow links, so even a link pointing nowhere would be noticed here.
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(outside)));
    // This place lies beside root, where the listing of root cannot see it. av/../../A-1.mpg leads
    // there from root, as does ../A-1.mpg.
    EXPECT_FALSE(test::fileExists(root.file("../A-1.mpg")));
}

// A case's name becomes part of its test's name, so it may hold only letters, digits and
// underscores and must be unique. not_a_tar has no entries, which leaves tarOf nothing to write
// but the end of an archive.
INSTANTIATE_TEST_SUITE_P(Table, HostilePacks, ::testing::Values(
    HostileCase{"parent_folder_name",
                {{"kelvo-pack.txt", oneLesson}, {"../A-1.mpg", "x"}}, "no lesson file of its manifest: ../A-1.mpg"},
    HostileCase{"climbing_out_of_av",
                {{"kelvo-pack.txt", oneLesson}, {"av/../../A-1.mpg", "x"}}, "no lesson file"},
    HostileCase{"absolute_name",
                {{"kelvo-pack.txt", oneLesson}, {"@OUTSIDE@", "x"}}, "no lesson file"},
    HostileCase{"symbolic_link",
                {{"kelvo-pack.txt", oneLesson}, {"av/A-1.mpg", "", AE_IFLNK, "@OUTSIDE@"}}, "no lesson file"},
    HostileCase{"hard_link",
                {{"kelvo-pack.txt", oneLesson}, {"av/A-1.jpg", "jpg"}, {"av/A-1.mpg", "", AE_IFREG, "av/A-1.jpg", true}},
                "no lesson file"},
    HostileCase{"folder_entry",
                {{"kelvo-pack.txt", oneLesson}, {"av/A-1.mpg", "", AE_IFDIR}}, "no lesson file"},
    HostileCase{"file_not_in_the_manifest",
                {{"kelvo-pack.txt", oneLesson}, {"av/B-1.mpg", "x"}}, "no lesson file"},
    HostileCase{"entry_twice",
                {{"kelvo-pack.txt", oneLesson}, {"av/A-1.mpg", "x"}, {"av/A-1.mpg", "y"}}, "twice"},
    HostileCase{"manifest_names_a_path",
                {{"kelvo-pack.txt", manifest("lesson\tA-1\tx\nfile\t../wd/wd.ddt\n")}}, "no lesson may have"},
    HostileCase{"manifest_code_is_a_path",
                {{"kelvo-pack.txt", manifest("lesson\t../wd/wd\tx\nfile\t../wd/wd.ddt\n")}}, "no lesson may have"},
    HostileCase{"manifest_names_another_lessons_file",
                {{"kelvo-pack.txt", manifest("lesson\tA-1\tx\nfile\tB-1.mpg\n")}}, "no lesson may have"},
    HostileCase{"ten_gigabytes_declared",
                {{"kelvo-pack.txt", oneLesson}, {"av/A-1.mpg", "short", AE_IFREG, "", false, 10LL << 30}},
                "Truncated"},
    HostileCase{"manifest_not_first", {{"av/A-1.mpg", "x"}, {"kelvo-pack.txt", oneLesson}}, "not a kelvo lesson pack"},
    HostileCase{"newer_format", {{"kelvo-pack.txt", "kelvo lesson pack\nversion\t7\n"}}, "newer kelvo"},
    HostileCase{"not_a_tar", {}, "Cannot import"}),
    [](const auto& info) { return std::string(info.param.name); });

// A pack's lesson B-9 may name its files "B-9.<anything>"; one of them,
// B-9.5.jpg, is the picture of the library's lesson B-9.5. The lesson is
// refused and B-9.5's picture stays as it was.
TEST(HostilePacks, AFileNamedForALongerCodeInTheLibraryRefusesItsLesson)
{
    test::TempInstallRoot root;
    LessonRecord record;
    record.setCode("B-9.5");
    record.setDescription("Spin, half a turn");
    // One record makes the whole database, and it is what makes B-9.5 a lesson of the library.
    test::writeWholeFile(root.file("wd/wd.ddt"), std::string(record.bytes()));
    test::writeWholeFile(root.file("av/B-9.5.jpg"), "B-9.5's own picture");
    // B-9.5.jpg begins with "B-9.", so by its name alone it could be a file of B-9. The pack
    // itself says nothing of a lesson B-9.5; that shows only in the library.
    test::writeWholeFile(root.file("evil.kelvo"),
                         tarOf({{"kelvo-pack.txt", manifest("lesson\tB-9\tSpin\nfile\tB-9.mpg\nfile\tB-9.5.jpg\n")},
                                {"av/B-9.mpg", "video"},
                                {"av/B-9.5.jpg", "a picture put over B-9.5's"}}));
    const std::string database = test::readWholeFile(root.file("wd/wd.ddt"));

    const ImportReport report =
        importPack(QString::fromStdString(root.file("evil.kelvo")), test::libraryFilesUnder(root.path()));
    // Unlike the packs in the table, this one is read and its lesson refused singly, so the report
    // holds an entry for it. The check must stop the test, as lessons[0] is used next.
    ASSERT_EQ(report.lessons.size(), 1u);
    EXPECT_FALSE(report.lessons[0].result.done());
    EXPECT_NE(report.lessons[0].result.reason.find("B-9.5.jpg is named for another lesson"), std::string::npos)
        << report.lessons[0].result.reason;
    EXPECT_EQ(test::readWholeFile(root.file("av/B-9.5.jpg")), "B-9.5's own picture");
    // B-9.mpg is missing too, though its own name is in order: one refused file keeps out the
    // whole lesson.
    EXPECT_EQ(test::filesIn(root.file("av")), std::vector<std::string>{"B-9.5.jpg"});
    EXPECT_EQ(test::readWholeFile(root.file("wd/wd.ddt")), database);
}

TEST(HostilePacksOnASmallDisk, DeclaredSizesPastTheFreeSpaceAreRefusedBeforeAnyWrite)
{
    test::TempInstallRoot root;
    // Only av/ lies on the 1 MiB disk; the pack is written beside it. Declared after root, the
    // disk is destroyed before the folder it sits in.
    test::RamDisk disk(root.file("av"), 1 << 20);
    if (!disk.mounted())
        GTEST_SKIP() << disk.reason();
    // Each file of 614400 bytes would fit the 1048576 of the disk, but the two together, 1228800,
    // do not. An importer weighing them one at a time would have written the video before it met
    // the shortage.
    test::writeWholeFile(root.file("big.kelvo"),
                         tarOf({{"kelvo-pack.txt", oneLesson}, {"av/A-1.mpg", std::string(600 << 10, 'v')},
                                {"av/A-1.jpg", std::string(600 << 10, 'j')}}));
    const ImportReport report =
        importPack(QString::fromStdString(root.file("big.kelvo")), test::libraryFilesUnder(root.path()));
    EXPECT_FALSE(report.pack.done());
    EXPECT_NE(report.pack.reason.find("free"), std::string::npos) << report.pack.reason;
    EXPECT_TRUE(test::filesIn(root.file("av")).empty());
    EXPECT_TRUE(test::filesIn(root.file("wd")).empty());
}

}  // namespace
}  // namespace kelvo
