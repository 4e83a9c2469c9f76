/*
 * Deletes a lesson in steps and checks what each step leaves on disk: media files in av/ go by the
 * code, the lesson's slot is found and emptied, the remaining records are packed to the front and
 * then sorted. The path functions point into a temporary root built for each test, so that root
 * must exist before they are called. Records are 101 bytes, slots 1 to 999 hold lessons, and the
 * bytes behind them must survive each rewrite. Failing rewrites must leave the database as it was,
 * and removeLessonRecord must match find, empty and pack done one by one.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "library/lesson_deletion.h"
#include "library/sort_file.h"
#include "library_fixture.h"
#include "platform/atomic_file.h"
#include "platform/install_paths.h"
#include "support/temp_install_root.h"

namespace kelvo {
namespace {

struct MediaCase {
    const char* name;
    std::string code;
    std::vector<std::string> filesBefore;  // in av/
    std::vector<std::string> filesAfter;
};

std::ostream& operator<<(std::ostream& out, const MediaCase& c) { return out << c.name; }

class MediaDeletionCases : public ::testing::TestWithParam<MediaCase> {
protected:
    test::TempInstallRoot root;
};

// Each file holds its own name as content. The database and outside.jpg lie where the codes
// "../wd/wd" and "../outside" would lead if the code were pasted into a path, since "../wd/wd"
// plus ".ddt" is the database itself.
TEST_P(MediaDeletionCases, DeletesTheCodesOwnFilesOnly)
{
    const MediaCase& c = GetParam();
    for (const std::string& name : c.filesBefore)
        test::writeWholeFile(root.file("av/" + name), name);
    test::writeWholeFile(root.file("wd/wd.ddt"), "database");
    test::writeWholeFile(root.file("outside.jpg"), "outside");

    const MediaDeletion deletion = deleteLessonMediaFiles(c.code);
    EXPECT_TRUE(deletion.result) << deletion.result.error;
    EXPECT_EQ(test::filesIn(root.file("av")), c.filesAfter);
    // The reported list has to agree with the folder: the first row starts with 12 files and keeps
    // 6, so 6 must be reported.
    EXPECT_EQ(deletion.deleted.size(), c.filesBefore.size() - c.filesAfter.size());
    EXPECT_EQ(test::readWholeFile(root.file("wd/wd.ddt")), "database");
    EXPECT_EQ(test::readWholeFile(root.file("outside.jpg")), "outside");
}

// A file belongs to a code when its name is the code, a dot and anything, even nothing, with case
// respected. Wildcard characters stand for themselves. An empty code, ".." and codes with a slash
// or backslash match no file, even where the name would fit, as "...jpg" does for "..", and that
// is still a success. filesAfter is in byte order, capitals before small letters, because vectors
// compare element by element.
INSTANTIATE_TEST_SUITE_P(Table, MediaDeletionCases, ::testing::Values(
    MediaCase{"code_dot_anything",
              "A-1",
              {"A-1.jpg", "A-1.mpg", "A-1.txt", "A-1.xyz", "A-1.", "A-1.tar.gz", "A-10.jpg", "A-1", "A-1x.jpg",
               "a-1.jpg", "B-1.jpg", "xA-1.jpg"},
              {"A-1", "A-10.jpg", "A-1x.jpg", "B-1.jpg", "a-1.jpg", "xA-1.jpg"}},
    MediaCase{"no_media_files", "C-3", {"A-1.jpg"}, {"A-1.jpg"}},
    MediaCase{"star_is_no_wildcard", "A*", {"A*.jpg", "A-1.jpg", "AB.jpg"}, {"A-1.jpg", "AB.jpg"}},
    MediaCase{"question_mark_is_no_wildcard", "?-1", {"?-1.mpg", "A-1.mpg"}, {"A-1.mpg"}},
    MediaCase{"brackets_are_literal", "[A]-1", {"[A]-1.jpg", "A-1.jpg"}, {"A-1.jpg"}},
    MediaCase{"parent_folder_code", "..", {"...jpg", "A-1.jpg"}, {"...jpg", "A-1.jpg"}},
    MediaCase{"path_in_code", "../wd/wd", {"A-1.jpg"}, {"A-1.jpg"}},
    MediaCase{"path_to_outside", "../outside", {"A-1.jpg"}, {"A-1.jpg"}},
    MediaCase{"backslash_in_code", "..\\wd", {"..\\wd.jpg"}, {"..\\wd.jpg"}},
    MediaCase{"empty_code", "", {".jpg", "A-1.jpg"}, {".jpg", "A-1.jpg"}}),
    [](const auto& info) { return std::string(info.param.name); });

// The folder A-1.d and the link A-1.lnk both fit the name pattern of A-1, so it is their file type
// that spares them.
TEST(MediaDeletion, FoldersAndLinksAreNotTaken)
{
    test::TempInstallRoot root;
    std::filesystem::create_directory(root.file("av/A-1.d"));
    test::writeWholeFile(root.file("av/A-1.d/inner.jpg"), "inner");
    test::writeWholeFile(root.file("target.jpg"), "target");
    std::filesystem::create_symlink(root.file("target.jpg"), root.file("av/A-1.lnk"));
    test::writeWholeFile(root.file("av/A-1.jpg"), "picture");

    EXPECT_EQ(lessonMediaFiles("A-1"), std::vector<std::string>{paths::mediaFolder() + "A-1.jpg"});
    const MediaDeletion deletion = deleteLessonMediaFiles("A-1");
    EXPECT_EQ(deletion.deleted, std::vector<std::string>{paths::mediaFolder() + "A-1.jpg"});
    EXPECT_TRUE(test::fileExists(root.file("av/A-1.d/inner.jpg")));
    // is_symlink looks at the link itself; following it would hide a deleted link behind a target
    // that still exists.
    EXPECT_TRUE(std::filesystem::is_symlink(root.file("av/A-1.lnk")));
    EXPECT_EQ(test::readWholeFile(root.file("target.jpg")), "target");
}

// With no folder there is nothing to delete, which counts as success, unlike the slot search
// below, where a missing folder is an error.
TEST(MediaDeletion, AMissingMediaFolderDeletesNothing)
{
    test::TempInstallRoot root(false);
    const MediaDeletion deletion = deleteLessonMediaFiles("A-1");
    EXPECT_TRUE(deletion.deleted.empty());
    EXPECT_TRUE(deletion.result);
}

// The comparison is exact, trailing blanks included. A code taken straight from a record is padded
// to 12 characters and has to be trimmed before it is passed in.
TEST(ProtectedLesson, IsExactlyA0)
{
    EXPECT_TRUE(isProtectedLesson("A-0"));
    EXPECT_FALSE(isProtectedLesson("a-0"));
    EXPECT_FALSE(isProtectedLesson("A-0 "));
    EXPECT_FALSE(isProtectedLesson("A-01"));
}

class SlotSearchCases : public ::testing::Test {
protected:
    test::TempInstallRoot root;
};

TEST_F(SlotSearchCases, FindsTheFirstSlotWhoseCodeMatches)
{
    test::writeWholeFile(paths::databaseFile(),
                         test::fixtureDatabase({{1, "A-10", "ten"}, {2, "  B-1", "leading blanks"}, {3, "A-1", "one"},
                                                {4, "C-1", "first C-1"}, {5, "C-1", "second C-1"}}));
    // Padding behind a code is ignored but leading blanks are part of it, so "B-1" misses slot 2
    // and "  B-1" finds it. Of two equal codes the lower slot wins, here 4. The code "1" is the
    // empty mark and finds slot 6, the first one the fixture left empty.
    const std::pair<const char*, int> cases[] = {{"A-1", 3}, {"A-10", 1}, {"C-1", 4}, {"a-1", 0}, {"Z-9", 0},
                                                 {"A-", 0},  {"B-1", 0},  {"  B-1", 2}, {"1", 6}};
    for (const auto& [code, slot] : cases) {
        const SlotSearch search = findLessonSlot(code);
        // A code that is nowhere still gives a good result with slot 0; result turns false when
        // the file cannot be searched.
        ASSERT_TRUE(search.result) << search.result.error;
        EXPECT_EQ(search.slot, slot) << code;
        EXPECT_EQ(search.found(), slot != 0) << code;
    }
}

TEST_F(SlotSearchCases, AMissingFolderIsAnError)
{
    // This second root takes over from the fixture's, so the path functions now lead to a place
    // without folders.
    test::TempInstallRoot bare(false);
    const SlotSearch search = findLessonSlot("A-1");
    EXPECT_FALSE(search.result);
    EXPECT_FALSE(search.found());
}

class DeletionFiles : public ::testing::Test {
protected:
    // The limit outlives a test, so it is lifted here too in case a failed assertion left the test
    // before its own reset. Otherwise later rewrites would fail.
    void TearDown() override { setReplaceWriteLimitForTesting(std::nullopt); }
    // Declared before database because members are built in this order and databaseFile() must
    // already see the temporary root.
    test::TempInstallRoot root;
    std::string database = paths::databaseFile();
};

TEST_F(DeletionFiles, EmptyingASlotKeepsEveryOtherByte)
{
    const std::string before = test::fixtureDatabase({{1, "A-1", "one"}, {2, "B-1", "bee"}});
    test::writeWholeFile(database, before);
    ASSERT_TRUE(emptyLessonSlot(2));
    const std::string after = test::readWholeFile(database);
    ASSERT_EQ(after.size(), before.size());
    // The expected record is the old one with two fields changed, so spare, startFlag and listPos
    // must stay in the emptied slot.
    LessonRecord expected = test::recordAt(before, 2);
    expected.setCode("1");
    expected.setDescription("");
    EXPECT_EQ(test::recordAt(after, 2), expected);
    // Slot 2 covers bytes 101 to 201; what lies before and behind must be identical.
    EXPECT_EQ(after.substr(0, 101), before.substr(0, 101));
    EXPECT_EQ(after.substr(202), before.substr(202));
    // Slots run from 1 to 999, and the numbers just outside are refused. Slot 0 is also what a
    // failed search returns, so passing that on does nothing.
    EXPECT_FALSE(emptyLessonSlot(0));
    EXPECT_FALSE(emptyLessonSlot(1000));
}

// Slots 2, 5, 6 and 9 move to 1, 2, 3 and 4. The code "1x" begins like the empty mark but is a
// lesson, so it must be moved and not dropped.
TEST_F(DeletionFiles, PackMovesWholeRecordsIntoTheFirstSlots)
{
    const std::string before = test::fixtureDatabase({{2, "C-1", "cee"}, {5, "A-1", "ay"}, {6, "1x", "not the mark"},
                                                      {9, "B-1", "bee"}});
    test::writeWholeFile(database, before);
    ASSERT_TRUE(PackFile());
    const std::string after = test::readWholeFile(database);
    ASSERT_EQ(after.size(), before.size());
    // Slot order kept; each record moves whole, its spare, startFlag and listPos with it.
    EXPECT_EQ(test::recordAt(after, 1), test::recordAt(before, 2));
    EXPECT_EQ(test::recordAt(after, 2), test::recordAt(before, 5));
    EXPECT_EQ(test::recordAt(after, 3), test::recordAt(before, 6)) << "only the exact empty mark is no lesson";
    EXPECT_EQ(test::recordAt(after, 4), test::recordAt(before, 9));
    // Slots behind the packed lessons get the mark and a blank description but keep their own
    // other fields. Slot 9, for example, keeps its old listPos after its lesson moved to slot 4.
    for (int slot = 5; slot <= lessonSlotCount; ++slot) {
        LessonRecord expected = test::recordAt(before, slot);
        expected.setCode("1");
        expected.setDescription("");
        ASSERT_EQ(test::recordAt(after, slot), expected) << slot;
    }
    // The 999 slots end at byte 100899; packing must not touch what follows, the state record
    // among it.
    EXPECT_EQ(after.substr(999u * 101u), before.substr(999u * 101u));
    // Packing leaves the scratch copy with the same bytes as the new database.
    EXPECT_EQ(test::readWholeFile(paths::scratchCopyFile()), after);
}

TEST_F(DeletionFiles, RewritesFailCleanly)
{
    const std::string before = test::fixtureDatabase({{2, "C-1", "cee"}, {5, "A-1", "ay"}});
    struct Step {
        const char* name;
        std::function<FileResult()> run;
    };
    const Step steps[] = {{"PackFile", [] { return PackFile(); }},
                          {"emptyLessonSlot", [] { return emptyLessonSlot(2); }},
                          {"removeLessonRecord", [] { return removeLessonRecord("A-1").result; }}};
    for (const Step& step : steps) {
        // The limits stop the write at the start, partway through, and one byte short of 9999
        // records of 101 bytes (1009899). The last would expose a rewrite that puts a nearly
        // complete file in place.
        for (std::size_t limit : {std::size_t(0), std::size_t(4096), std::size_t(1009898)}) {
            test::writeWholeFile(database, before);
            setReplaceWriteLimitForTesting(limit);
            const FileResult result = step.run();
            // Lifted right after the step, before any check, so that it affects nothing else.
            setReplaceWriteLimitForTesting(std::nullopt);
            EXPECT_FALSE(result) << step.name << " " << limit;
            EXPECT_NE(result.error.find(".ddt"), std::string::npos) << result.error;
            EXPECT_EQ(test::readWholeFile(database), before) << step.name << " " << limit;
        }
        // A read-only folder bars creating and renaming files in it, so a rewrite that works by
        // replacement fails there even if the database itself could be written.
        const FileResult readOnly = test::runWithReadOnlyFolder(root.path(), root.file("wd"), step.run);
        EXPECT_FALSE(readOnly) << step.name;
        EXPECT_NE(readOnly.error.find("Permission denied"), std::string::npos) << readOnly.error;
        EXPECT_EQ(test::readWholeFile(database), before) << step.name;
    }
    // None of the three may bring back a missing database; an empty one made here would hide the
    // loss.
    std::filesystem::remove(database);
    EXPECT_FALSE(PackFile());
    EXPECT_FALSE(removeLessonRecord("A-1").result);
    EXPECT_FALSE(emptyLessonSlot(1));
    EXPECT_FALSE(test::fileExists(database));
}

// The whole deletion as the lesson window runs it: media files, find the
// slot, empty it, pack, sort.
struct DeletionCase {
    const char* name;
    // Slots not listed are empty, so a row can leave gaps for packing to close.
    std::vector<test::SlotLesson> before;
    std::string code;
    std::vector<std::string> mediaBefore;
    std::vector<std::string> codesAfter;  // slots 1 .. n
    std::vector<std::string> mediaAfter;
};

std::ostream& operator<<(std::ostream& out, const DeletionCase& c) { return out << c.name; }

class WholeDeletion : public ::testing::TestWithParam<DeletionCase> {
protected:
    test::TempInstallRoot root;
};

TEST_P(WholeDeletion, LeavesTheRemainingLessonsSortedAndPacked)
{
    const DeletionCase& c = GetParam();
    const std::string before = test::fixtureDatabase(c.before);
    test::writeWholeFile(paths::databaseFile(), before);
    for (const std::string& name : c.mediaBefore)
        test::writeWholeFile(root.file("av/" + name), name);

    // Its result is not checked here, because the comparison with mediaAfter at the end would show
    // a file left behind.
    deleteLessonMediaFiles(c.code);
    const SlotSearch search = findLessonSlot(c.code);
    ASSERT_TRUE(search.found());
    // The slot number holds only until PackFile moves records, so emptying comes first. Packing
    // then drops the marked slot, and a slot not yet marked would be kept as a lesson.
    ASSERT_TRUE(emptyLessonSlot(search.slot));
    ASSERT_TRUE(PackFile());
    ASSERT_TRUE(SortFile());

    const std::string after = test::readWholeFile(paths::databaseFile());
    ASSERT_EQ(after.size(), before.size());
    for (int slot = 1; slot <= lessonSlotCount; ++slot) {
        const LessonRecord now = test::recordAt(after, slot);
        if (slot <= static_cast<int>(c.codesAfter.size())) {
            EXPECT_EQ(std::string(trimCode(now.code())), c.codesAfter[static_cast<std::size_t>(slot - 1)]) << slot;
        } else {
            // The mark is "1" padded with 11 blanks to the 12 characters of a code.
            EXPECT_EQ(now.code(), "1           ") << slot;
            EXPECT_EQ(now.description(), std::string(80, ' ')) << slot;
        }
    }
    EXPECT_EQ(after.substr(999u * 101u), before.substr(999u * 101u)) << "the state record";
    EXPECT_EQ(test::filesIn(root.file("av")), c.mediaAfter);
}

// In "no_media_files", emptying slot 4 leaves C-1 in slot 1 and A-3 in slot 7; packing puts them
// in 1 and 2, and sorting swaps them. "last_lesson" ends with no lesson at all, so the 999 slots
// must all carry the mark. A-1 beside A-10 and "A*" beside A-1 check that a similar code loses
// neither its record nor its files.
INSTANTIATE_TEST_SUITE_P(Table, WholeDeletion, ::testing::Values(
    DeletionCase{"A1_after_A10",
                 {{1, "A-10", "ten"}, {2, "B-1", "bee"}, {3, "A-1", "one"}},
                 "A-1",
                 {"A-1.jpg", "A-1.mpg", "A-1.txt", "A-10.jpg", "A-10.mpg", "A-10.txt"},
                 {"A-10", "B-1"},
                 {"A-10.jpg", "A-10.mpg", "A-10.txt"}},
    DeletionCase{"no_media_files",
                 {{1, "C-1", "cee"}, {4, "B-2", "bee"}, {7, "A-3", "ay"}},
                 "B-2",
                 {},
                 {"A-3", "C-1"},
                 {}},
    DeletionCase{"notes_go_with_the_lesson",
                 {{1, "D-1", "dee"}, {2, "D-2", "dee two"}},
                 "D-1",
                 {"D-1.txt", "D-2.txt"},
                 {"D-2"},
                 {"D-2.txt"}},
    DeletionCase{"last_lesson",
                 {{3, "E-1", "only"}},
                 "E-1",
                 {"E-1.jpg"},
                 {},
                 {}},
    DeletionCase{"star_code_touches_only_its_files",
                 {{1, "A*", "star"}, {2, "A-1", "one"}},
                 "A*",
                 {"A*.jpg", "A-1.jpg", "A-1.mpg"},
                 {"A-1"},
                 {"A-1.jpg", "A-1.mpg"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Finding, emptying and packing in one rewrite leaves the bytes the three
// steps leave one after the other.
TEST_P(WholeDeletion, RemoveLessonRecordMatchesTheSplitSteps)
{
    const DeletionCase& c = GetParam();
    const std::string before = test::fixtureDatabase(c.before);
    test::writeWholeFile(paths::databaseFile(), before);
    const SlotSearch split = findLessonSlot(c.code);
    ASSERT_TRUE(split.found());
    ASSERT_TRUE(emptyLessonSlot(split.slot));
    ASSERT_TRUE(PackFile());
    // Both files are kept as the reference before the root changes. Sorting is left out on both
    // sides, since removeLessonRecord does not sort.
    const std::string splitDatabase = test::readWholeFile(paths::databaseFile());
    const std::string splitCopy = test::readWholeFile(paths::scratchCopyFile());

    // From here the path functions lead to a fresh folder, so the scratch copy compared below
    // cannot be the one left by PackFile above.
    test::TempInstallRoot other;
    test::writeWholeFile(paths::databaseFile(), before);
    const SlotSearch combined = removeLessonRecord(c.code);
    ASSERT_TRUE(combined.found()) << combined.result.error;
    // The returned slot is where the lesson was before packing, 3 for A-1 in the first row, and
    // not a place in the new file.
    EXPECT_EQ(combined.slot, split.slot);
    EXPECT_EQ(test::readWholeFile(paths::databaseFile()), splitDatabase);
    EXPECT_EQ(test::readWholeFile(paths::scratchCopyFile()), splitCopy);
}

// "A-1" is the start of a stored code and "a-10" differs from one by case; neither may match.
// Finding nothing is a success with slot 0, so callers have to ask found() as well as result.
TEST_F(DeletionFiles, RemovingALessonNoSlotHoldsChangesNoFile)
{
    const std::string before = test::fixtureDatabase({{1, "A-10", "ten"}, {2, "B-1", "bee"}});
    test::writeWholeFile(database, before);
    for (const char* code : {"A-1", "a-10", "Z-9"}) {
        const SlotSearch search = removeLessonRecord(code);
        EXPECT_TRUE(search.result) << code;
        EXPECT_FALSE(search.found()) << code;
        EXPECT_EQ(search.slot, 0) << code;
        EXPECT_EQ(test::readWholeFile(database), before) << code;
        // No scratch copy may appear either, which shows that the rewrite is not even begun when
        // the code is not found.
        EXPECT_EQ(test::filesIn(root.file("wd")), std::vector<std::string>{"wd.ddt"}) << code;
    }
}

}  // namespace
}  // namespace kelvo
