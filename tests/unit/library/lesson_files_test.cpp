// A lesson's files in av/: their names and paths, the lesson's video, and
// which files of av/ are the lesson's.
#include <algorithm>
#include <filesystem>
#include <vector>

#include <gtest/gtest.h>

#include "library/database_bytes.h"
#include "library/lesson_deletion.h"
#include "library/lesson_files.h"
#include "library_fixture.h"
#include "platform/install_paths.h"
#include "support/temp_install_root.h"

namespace kelvo {
namespace {

TEST(LessonFiles, MediaFilesLieInTheLibrarysAvFolder)
{
    // The program folder and QORVAST_ROOT name different places, so the expected path shows that
    // the environment variable wins.
    paths::setProgramFolderForTesting("/opt/qorvast");
    qputenv("QORVAST_ROOT", "/srv/lessons");
    EXPECT_EQ(mediaFile("A-0", ".mpg"), "/srv/lessons/av/A-0.mpg");
    qunsetenv("QORVAST_ROOT");
    paths::setProgramFolderForTesting(std::nullopt);

    // With the variable unset and the override cleared, the path has to follow the temporary root
    // instead of /srv/lessons.
    test::TempInstallRoot root;
    EXPECT_EQ(mediaFile("A-0", ".jpg"), root.file("av/A-0.jpg"));
}

// The code is a std::string rather than a C string because one case holds a NUL byte in the
// middle.
struct CodeCase {
    std::string code;
    bool safe;
};

std::ostream& operator<<(std::ostream& out, const CodeCase& c)
{
    out << '"';
    // Taken as unsigned char, the byte 0xe1 falls in the range from 0x7f up and prints as a
    // question mark, as control characters do. The failure text therefore stays plain ASCII.
    for (unsigned char ch : c.code)
        out << (ch < 0x20 || ch >= 0x7f ? '?' : char(ch));
    return out << '"';
}

class SafeMediaCode : public ::testing::TestWithParam<CodeCase> {};

// The two functions must agree: mediaFile gives no path exactly when isSafeMediaCode refuses the
// code.
TEST_P(SafeMediaCode, OnlyCodesThatStayInsideAvNameFiles)
{
    qputenv("QORVAST_ROOT", "/srv/lessons");
    // The checks below are EXPECT, not ASSERT, so a failing case still goes on to unset the
    // variable and later tests do not inherit this root.
    const auto& c = GetParam();
    EXPECT_EQ(isSafeMediaCode(c.code), c.safe);
    EXPECT_EQ(mediaFile(c.code, ".jpg").has_value(), c.safe);
    qunsetenv("QORVAST_ROOT");
}

// Only "." and ".." are refused as dot names; "..." and "a.b" are ordinary file names. The byte
// 0xe1 is accepted although 0x7f is not. The NUL case passes the length 3, since without it the
// string would end at the NUL and test plain "A".
INSTANTIATE_TEST_SUITE_P(Cases, SafeMediaCode,
    ::testing::Values(CodeCase{"A-0", true}, CodeCase{"B-2m", true}, CodeCase{"E 1 x", true},
                      CodeCase{"C\xe1-1", true}, CodeCase{"a.b", true}, CodeCase{"...", true},
                      CodeCase{"", false}, CodeCase{".", false}, CodeCase{"..", false},
                      CodeCase{"../wd/wd", false}, CodeCase{"A/1", false}, CodeCase{"A\\1", false},
                      CodeCase{"c:x", false}, CodeCase{std::string("A\0B", 3), false}, CodeCase{"A\tB", false},
                      CodeCase{"A\nB", false}, CodeCase{"A\x7f", false}));

// Which file of av/ a lesson's video is read from, given the files there.
struct VideoFileCase {
    // Also used as the test's name suffix, so it must be unique and hold only letters, digits and
    // underscores.
    const char* name;
    std::vector<std::string> files;    // in av/
    std::vector<std::string> folders;  // in av/
    // Always filled in, even when no candidate exists: the answer is then the .mpg name, not an
    // empty result.
    std::string chosen;                // file name in av/
};

// GoogleTest finds this overload through the namespace of the argument and prints the case name in
// its messages instead of the object's raw bytes.
void PrintTo(const VideoFileCase& c, std::ostream* out) { *out << c.name; }

class LessonVideoFile : public ::testing::TestWithParam<VideoFileCase> {};

TEST_P(LessonVideoFile, TheMpgFirstThenTheCommonContainersInTurn)
{
    const VideoFileCase& c = GetParam();
    test::TempInstallRoot root;
    // Every file gets the same content, so only names and file types can decide the choice.
    for (const auto& name : c.files)
        test::writeWholeFile(root.file("av/" + name), "video");
    // A folder that carries a video's name checks that existing is not enough to be chosen.
    for (const auto& name : c.folders)
        std::filesystem::create_directories(root.file("av/" + name));
    EXPECT_EQ(lessonVideoFile("B-2"), root.file("av/" + c.chosen));
}

// The rows rank neighbours pairwise, which together gives mpg, mp4, m4v, mkv, webm, mov, avi. Each
// pair lists the losing file first, so picking whichever was created first would fail. In the
// folder row, mpg and mp4 exist only as folders, so the search has to go on down to avi.
INSTANTIATE_TEST_SUITE_P(
    Cases, LessonVideoFile,
    ::testing::Values(
        VideoFileCase{"nothing_there_names_the_mpg", {}, {}, "B-2.mpg"},
        VideoFileCase{"the_mpg_wins_over_every_other", {"B-2.mp4", "B-2.mkv", "B-2.avi", "B-2.mpg"}, {}, "B-2.mpg"},
        VideoFileCase{"mp4", {"B-2.mp4", "B-2.jpg", "B-2.txt"}, {}, "B-2.mp4"},
        VideoFileCase{"mp4_before_m4v", {"B-2.m4v", "B-2.mp4"}, {}, "B-2.mp4"},
        VideoFileCase{"m4v_before_mkv", {"B-2.mkv", "B-2.m4v"}, {}, "B-2.m4v"},
        VideoFileCase{"mkv_before_webm", {"B-2.webm", "B-2.mkv"}, {}, "B-2.mkv"},
        VideoFileCase{"webm_before_mov", {"B-2.mov", "B-2.webm"}, {}, "B-2.webm"},
        VideoFileCase{"mov_before_avi", {"B-2.avi", "B-2.mov"}, {}, "B-2.mov"},
        VideoFileCase{"avi", {"B-2.avi"}, {}, "B-2.avi"},
        VideoFileCase{"a_folder_is_no_video", {"B-2.avi"}, {"B-2.mpg", "B-2.mp4"}, "B-2.avi"},
        VideoFileCase{"other_codes_and_extensions_do_not_count",
                      {"B-20.mp4", "B-2.mp4.part", "B-2.mpeg", "B-2mp4", "B-2.webm.txt"}, {}, "B-2.mpg"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LessonVideoFile, AnUnsafeCodeNamesNoFile)
{
    test::TempInstallRoot root;
    // The file exists where av/../wd/x.mp4 would lead, so an empty result comes from refusing the
    // code and not from failing to find a video.
    test::writeWholeFile(root.file("wd/x.mp4"), "video");
    EXPECT_EQ(lessonVideoFile("../wd/x"), std::nullopt);
    EXPECT_EQ(lessonVideoFile(""), std::nullopt);
}

// Which files of av/ a deletion takes when one lesson's code and a dot
// begin another lesson's code.
struct OwnershipCase {
    const char* name;
    std::vector<std::string> lessons;  // the codes in wd.ddt
    // Need not be among the lessons: one row deletes a code whose record is already gone.
    std::string deleted;
    std::vector<std::string> kept;     // of every lesson's .jpg .mpg .txt .practice
};

void PrintTo(const OwnershipCase& c, std::ostream* out) { *out << c.name; }

class LessonFileOwnership : public ::testing::TestWithParam<OwnershipCase> {};

TEST_P(LessonFileOwnership, ADeletionTakesTheLessonsOwnFilesAndNoOtherLessons)
{
    const OwnershipCase& c = GetParam();
    test::TempInstallRoot root;
    std::vector<test::SlotLesson> records;
    // The slot is taken from the size before the push, so the lessons fill slots 1, 2, 3 and so on
    // without gaps.
    for (const std::string& code : c.lessons)
        records.push_back({int(records.size()) + 1, code, "lesson " + code});
    test::writeWholeFile(root.file("wd/wd.ddt"), test::fixtureDatabase(records));
    std::vector<std::string> all;
    // All eight files are written in every case, even when no B-9.5 lesson exists. That is how a
    // row can show B-9.5.jpg going with B-9 once no longer code claims it.
    for (const std::string& code : {std::string("B-9"), std::string("B-9.5")})
        for (const char* extension : {".jpg", ".mpg", ".txt", ".practice"}) {
            test::writeWholeFile(root.file("av/" + code + extension), code);
            all.push_back(code + extension);
        }

    // The call receives only the code, so what it knows of the other lessons has to come from the
    // wd.ddt written above.
    const MediaDeletion deletion = deleteLessonMediaFiles(c.deleted);
    EXPECT_TRUE(deletion.result) << deletion.result.error;
    // The vectors are compared element by element, so the expected names are sorted first; the
    // parameter itself is const, hence the copy.
    std::vector<std::string> kept = c.kept;
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(test::filesIn(root.file("av")), kept);
    // Eight files minus the kept ones: four deletions when the other lesson's files stay, eight
    // when nothing is kept.
    EXPECT_EQ(deletion.deleted.size(), all.size() - kept.size());
    // The name rule, asked directly, must disown each file that the deletion left in place.
    for (const std::string& name : kept)
        EXPECT_FALSE(isLessonFileName(name, c.deleted, c.lessons)) << name;
}

// In the last row B-95 and B-9x.5 begin with B-9 but not with "B-9.", so they protect nothing and
// all eight files go. In the third row B-9.5 keeps its files although B-9 has no record any more.
INSTANTIATE_TEST_SUITE_P(
    Table, LessonFileOwnership,
    ::testing::Values(
        OwnershipCase{"shorter_code_keeps_the_longer_codes_files", {"B-9", "B-9.5"}, "B-9",
                      {"B-9.5.jpg", "B-9.5.mpg", "B-9.5.practice", "B-9.5.txt"}},
        OwnershipCase{"longer_code_takes_its_own_files", {"B-9", "B-9.5"}, "B-9.5",
                      {"B-9.jpg", "B-9.mpg", "B-9.practice", "B-9.txt"}},
        OwnershipCase{"already_removed_record_keeps_the_rule", {"B-9.5"}, "B-9",
                      {"B-9.5.jpg", "B-9.5.mpg", "B-9.5.practice", "B-9.5.txt"}},
        OwnershipCase{"no_longer_lesson_takes_every_code_dot_file", {"B-9"}, "B-9", {}},
        OwnershipCase{"other_lessons_do_not_claim", {"B-9", "B-95", "B-9x.5", "A-1"}, "B-9", {}}),
    [](const auto& info) { return std::string(info.param.name); });

// A name belongs to a code when it begins with the code and a dot, and no longer lesson code
// followed by a dot also fits. B-9.50.jpg begins with "B-9." but not with "B-9.5.", so it stays
// with B-9. Case counts, and an unsafe code owns nothing.
TEST(LessonFileOwnership, TheNameRuleWithoutFiles)
{
    const std::vector<std::string> lessons{"B-9", "B-9.5", "C-1"};
    EXPECT_TRUE(isLessonFileName("B-9.take1.mp4", "B-9", lessons));
    EXPECT_TRUE(isLessonFileName("B-9.50.jpg", "B-9", lessons)) << "B-9.5 claims B-9.5. only";
    EXPECT_FALSE(isLessonFileName("B-9.5.jpg", "B-9", lessons));
    EXPECT_TRUE(isLessonFileName("B-9.5.jpg", "B-9.5", lessons));
    EXPECT_FALSE(isLessonFileName("B-95.jpg", "B-9", lessons));
    EXPECT_FALSE(isLessonFileName("b-9.jpg", "B-9", lessons));
    EXPECT_FALSE(isLessonFileName("x.jpg", "../x", lessons));
}

}  // namespace
}  // namespace kelvo
