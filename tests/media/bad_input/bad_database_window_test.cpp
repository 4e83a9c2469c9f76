// The lesson window on databases that are empty, cut short, 10 MB of noise or
// zeros, full to the last slot, or whose codes and descriptions hold NUL,
// bytes above 127, TABs, double quotes, commas, CR and LF: the window loads
// and lists every lesson the records hold, every entry can be selected,
// the good lesson among them plays, and a sort keeps every lesson byte for
// byte. Every wait has a deadline; a hang fails the test.
#include <algorithm>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <QApplication>
#include <gtest/gtest.h>

#include "builds/build_profile.h"
#include "platform/code_page.h"
#include "library/lesson_record.h"
#include "media/media_fixture.h"
#include "ui/lesson_list_box.h"
#include "player/lesson_window.h"
#include "media/mpv_video.h"
#include "ui/window_label.h"
#include "support/broken_library.h"
#include "support/temp_install_root.h"

namespace kelvo::test {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t recordLength = LessonRecord::length;
constexpr std::size_t tenMegabytes = 10 * 1024 * 1024;

// Written out here rather than taken from the product: the slot's fields as
// the window must see them. A record cut short reads with blanks for what is
// missing; a slot past the end of the file is empty.
struct SlotView {
    std::string codeField;    // 12 bytes as stored
    std::string description;  // 80 bytes as stored
};

std::vector<SlotView> slotsOf(const std::string& database)
{
    std::vector<SlotView> views;
    for (std::size_t slot = 0; slot < 999; ++slot) {
        const std::size_t at = slot * recordLength;
        std::string record = at < database.size() ? database.substr(at, recordLength) : std::string();
        const bool pastEnd = record.empty();
        record.resize(recordLength, ' ');
        std::string code = record.substr(0, 12);
        if (pastEnd)
            code = "1";
        const auto first = code.find_first_not_of(' ');
        code = first == std::string::npos ? std::string() : code.substr(first, code.find_last_not_of(' ') - first + 1);
        code.resize(12, ' ');
        views.push_back({code, record.substr(21, 80)});
    }
    return views;
}

bool listed(const SlotView& slot) { return slot.codeField[0] != '1'; }

std::string trimmed(const std::string& codeField) { return codeField.substr(0, codeField.find_last_not_of(' ') + 1); }

std::string expectedEntry(const SlotView& slot)
{
    const std::string head = slot.codeField.substr(0, slot.codeField.find(' '));
    const bool oneTab = (!head.empty() && head.back() == 'm') || head.size() > 5;
    return slot.codeField + (oneTab ? "\t" : "\t\t") + "- " + slot.description;
}

// Every lesson's code and description, whatever slots they lie in.
std::vector<std::string> lessonsOf(const std::string& database)
{
    std::vector<std::string> lessons;
    for (const SlotView& slot : slotsOf(database))
        if (listed(slot))
            lessons.push_back(slot.codeField + slot.description);
    std::sort(lessons.begin(), lessons.end());
    return lessons;
}

std::string withSize(std::string bytes, std::size_t size)
{
    if (bytes.size() < size)
        bytes += noiseBytes(size - bytes.size(), 7);
    bytes.resize(size);
    return bytes;
}

const std::vector<RawLesson> threeLessons = {
    {"A-1", "The good lesson"}, {"B-1", "Second lesson"}, {"C-1", "Third lesson"}};

std::vector<RawLesson> strangeLessons()
{
    using namespace std::string_literals;
    return {
        {"B-\0nul"s, "A NUL \0 in the description"s},
        {"C-\xE9\xFC\xFF", "Bytes above 127: \x80 \x9D \xA0 \xE1 \xFF"},
        {"D\t1", "TABs\tinside\tthe\tdescription"},
        {"E\"1\"", "Double \"quotes\" and \"\"doubled\"\" ones"},
        {"F,1", "Commas, everywhere, at the end,"},
        {"G\r1", "A CR\rinside"},
        {"H\n1", "A LF\ninside and CR LF\r\nat the end\r\n"},
        {"\"I,\r\n\t", "\",\",\"\r\n"},
        {"A-1", "The good lesson"},
    };
}

std::vector<RawLesson> fullLessons()
{
    std::vector<RawLesson> lessons = {{"A-1", "The good lesson"}};
    for (int slot = 2; slot <= 999; ++slot)
        lessons.push_back({std::string(1, char('A' + slot % 9)) + "-" + std::to_string(slot),
                           "Lesson in slot " + std::to_string(slot)});
    return lessons;
}

struct DatabaseCase {
    const char* name;
    std::string (*bytes)();
    bool hasGoodLesson;  // A-1 with a picture and a video that plays
};

void PrintTo(const DatabaseCase& c, std::ostream* out) { *out << c.name; }

const DatabaseCase databaseCases[] = {
    {"EmptyFile", [] { return std::string(); }, false},
    {"CutInsideACode", [] { return databaseBytes(threeLessons).substr(0, 2 * recordLength + 5); }, true},
    {"CutInsideADescription", [] { return databaseBytes(threeLessons).substr(0, 2 * recordLength + 50); }, true},
    {"CutInsideTheStateRecord", [] { return databaseBytes(threeLessons, 2).substr(0, 9998 * recordLength + 19); }, true},
    {"OneByteOverWholeRecords", [] { return databaseBytes(threeLessons) + "X"; }, true},
    {"TenMegabytesOfNoise", [] { return noiseBytes(tenMegabytes); }, false},
    {"TenMegabytesOfZeros", [] { return std::string(tenMegabytes, '\0'); }, false},
    {"TenMegabytesBehindAGoodDatabase", [] { return withSize(databaseBytes(threeLessons, 1), tenMegabytes); }, true},
    {"StrangeBytesInCodesAndDescriptions", [] { return databaseBytes(strangeLessons(), 3); }, true},
    {"NineHundredNinetyNineLessons", [] { return databaseBytes(fullLessons(), 998); }, true},
};

class BadDatabase : public ::testing::TestWithParam<DatabaseCase> {
protected:
    void SetUp() override
    {
        original = GetParam().bytes();
        writeWholeFile(root.file("wd/wd.ddt"), original);
        if (GetParam().hasGoodLesson) {
            writePicture(root.file("av/A-1.jpg"), PictureKind::Valid, "A-1");
            writeVideo(root.file("av/A-1.mpg"), VideoKind::Valid, lessonVideo(1.0), "");
        }
        player = new MpvVideo(nullptr, {QStringLiteral("null")});
        window = std::make_unique<frmSpell>(kelvoProfile(), player);
        window->setRestartProgram([&] { ++restarts; });
        window->show();
        QApplication::processEvents();
    }

    std::vector<SlotView> listedSlots() const
    {
        std::vector<SlotView> views;
        for (const SlotView& slot : slotsOf(original))
            if (listed(slot))
                views.push_back(slot);
        return views;
    }

    TempInstallRoot root;
    std::string original;
    MpvVideo* player = nullptr;
    std::unique_ptr<frmSpell> window;
    int restarts = 0;
};

TEST_P(BadDatabase, ListsEveryLessonAndEveryEntryCanBeChosen)
{
    const std::vector<SlotView> expected = listedSlots();
    ASSERT_EQ(window->List1->listCount(), int(expected.size()));
    for (std::size_t i = 0; i < expected.size(); ++i)
        ASSERT_EQ(window->List1->item(int(i))->text(), fromAnsi(expectedEntry(expected[i]))) << "entry " << i;
    const auto views = slotsOf(original);
    // The notice looks for a slot whose trimmed code is the empty mark itself;
    // a code that merely begins with "1" is not listed but does not count as free.
    const bool full = std::none_of(views.begin() + 1, views.end(), [](const SlotView& s) { return trimmed(s.codeField) == "1"; });
    EXPECT_EQ(isShown(window->datafull), full);

    // The list holds the slots in order without a gap only after a rewrite;
    // until then entry i shows slot i + 1, whatever that slot holds.
    for (int i = 0; i < window->List1->listCount(); ++i) {
        window->List1->setListIndex(i);
        ASSERT_EQ(window->CurrentSlot, i + 1);
        const SlotView& slot = views[std::size_t(i)];
        if (listed(slot))
            ASSERT_EQ(window->Label1->caption(), fromAnsi(" " + trimmed(slot.codeField) + " ")) << "entry " << i;
        ASSERT_EQ(window->Label3->caption(), fromAnsi(slot.description)) << "entry " << i;
    }
    // Next on the last entry stays there; previous on the first stays there
    // (with a single entry it clears the selection).
    const int last = window->List1->listCount() - 1;
    window->Label6_Click();
    EXPECT_EQ(window->List1->listIndex(), last);
    window->List1->setListIndex(std::min(0, last));
    window->Label5_Click();
    window->Label5_Click();
    EXPECT_EQ(window->List1->listIndex(), last > 0 ? 0 : -1);
    EXPECT_EQ(restarts, 0);
    EXPECT_EQ(readWholeFile(root.file("wd/wd.ddt")), original) << "showing the lessons changed the database";
}

TEST_P(BadDatabase, TheGoodLessonPlays)
{
    if (!GetParam().hasGoodLesson) {
        // Nothing to play: play once, slow motion and rotate-all end quietly.
        window->Label2_Click();
        window->SlowMotion_Click();
        window->Arepeat_Click();
        waitUntil([] { return false; }, 300);
        window->stop_Click();
        EXPECT_NE(player->playerState(), VideoComponent::Playing);
        EXPECT_EQ(restarts, 0);
        return;
    }
    const auto views = slotsOf(original);
    const auto good = std::find_if(views.begin(), views.end(), [](const SlotView& s) { return trimmed(s.codeField) == "A-1"; });
    ASSERT_NE(good, views.end());
    window->List1->setListIndex(int(good - views.begin()));
    window->Label2_Click();
    EXPECT_EQ(window->Label1->caption(), " A-1 ");
    ASSERT_TRUE(waitUntil([&] { return player->playerState() == VideoComponent::Playing; }, 3000));
    const double start = player->position();
    EXPECT_TRUE(waitUntil([&] { return player->position() > start + 10; }, 3000)) << "the position does not advance";
    // Rotate-all from here runs to the end of the list and stops.
    window->Arepeat_Click();
    EXPECT_TRUE(waitUntil([&] { return player->playerState() != VideoComponent::Playing && player->file().isEmpty(); }, 8000));
}

TEST_P(BadDatabase, SortKeepsEveryLessonByteForByte)
{
    window->Label8_Click();
    const std::string sorted = readWholeFile(root.file("wd/wd.ddt"));
    EXPECT_EQ(lessonsOf(sorted), lessonsOf(original));
    EXPECT_GE(sorted.size(), original.size()) << "the database got shorter";
    // Everything after the lesson slots stays as it was.
    if (original.size() > 999 * recordLength)
        EXPECT_TRUE(sorted.compare(999 * recordLength, std::string::npos, original, 999 * recordLength) == 0);
    EXPECT_EQ(window->List1->listCount(), int(lessonsOf(original).size()));
    EXPECT_EQ(restarts, 0);
}

INSTANTIATE_TEST_SUITE_P(Databases, BadDatabase, ::testing::ValuesIn(databaseCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kelvo::test
