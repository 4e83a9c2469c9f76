// The checks a new lesson's code and description pass before anything is
// written, the code and description offered for a file name, and the name a
// video takes in av/.
#include <gtest/gtest.h>

#include "intake/lesson_rules.h"

namespace kelvo {
namespace {

struct RuleCase {
    const char* name;
    QString code;
    QString description;
    const char* refusalPart;  // "" : accepted; else a part of the reason given
};

// GoogleTest prints a parameter through this operator, so a failure shows the row's name instead
// of raw bytes.
std::ostream& operator<<(std::ostream& out, const RuleCase& c) { return out << c.name; }

class NewLessonRules : public ::testing::TestWithParam<RuleCase> {};

// Codes are held as Windows-1252 bytes, where \xE9 is a small e with acute. The mixed-case entries
// serve the rows that look for a code taken in another case.
const std::vector<std::string> library = {"A-0", "B-1", "C-2m", "I-\xE9t\xE9"};

// The description is checked only once the code has passed, so a row with two bad fields would
// show the code's reason alone. Rows meant for the description therefore need a good, free code.
TEST_P(NewLessonRules, RefuseWithAReasonOrAccept)
{
    const RuleCase& c = GetParam();
    std::string refusal = codeRefusal(c.code, library);
    if (refusal.empty())
        refusal = descriptionRefusal(c.description);
    // An accepted row needs its own comparison: find("") succeeds in any string, so a refusal
    // would slip through the other branch.
    if (std::string_view(c.refusalPart).empty())
        EXPECT_EQ(refusal, "");
    else
        EXPECT_NE(refusal.find(c.refusalPart), std::string::npos) << refusal;
}

// The limits are tested on both sides: 12 characters pass and 13 fail for a code, 80 pass and 81
// fail for a description. A code is taken when the whole of it matches without regard to case, so
// "C-2M" collides with "C-2m" while "B-" is free beside "B-1". Byte 0x81 has no character in
// Windows-1252 and is refused like a letter outside the code page.
INSTANTIATE_TEST_SUITE_P(Table, NewLessonRules, ::testing::Values(
    RuleCase{"one_letter_code", "A", "", ""},
    RuleCase{"twelve_characters", "I-1234567890", QString(80, u'x'), ""},
    RuleCase{"thirteen_characters", "I-12345678901", "", "at most 12"},
    RuleCase{"empty_code", "", "", "empty"},
    RuleCase{"level_J", "J-1", "", "level letter A to I"},
    RuleCase{"lower_case_level", "b-7", "", "level letter A to I"},
    RuleCase{"digit_first_is_the_empty_mark", "1-1", "", "level letter A to I"},
    RuleCase{"blank_first", " A-1", "", "level letter A to I"},
    RuleCase{"blank_inside", "A 1", "", ""},
    RuleCase{"blank_at_the_end", "A-1 ", "", "ends in a blank"},
    RuleCase{"windows_1252_letters", QString::fromUtf8("E-caf\u00e9\u20ac"), QString::fromUtf8("\u00c0 la \u2018f\u00eate\u2019"), ""},
    RuleCase{"code_outside_the_code_page", QString::fromUtf8("A-\u0141"), "", "U+0141"},
    RuleCase{"code_with_emoji", QString::fromUtf8("A-\U0001F483"), "", "cannot show"},
    RuleCase{"unassigned_byte_of_the_code_page", QStringLiteral("A-") + QChar(0x81), "", "U+0081"},
    RuleCase{"slash", "A/1", "", "cannot name a file"},
    RuleCase{"backslash", "A\\1", "", "cannot name a file"},
    RuleCase{"colon", "A:1", "", "cannot name a file"},
    RuleCase{"tab_in_code", "A\t1", "", "cannot name a file"},
    RuleCase{"dots_after_the_letter", "A..", "", "holds a dot"},
    RuleCase{"dot_inside", "B-9.5", "", "holds a dot"},
    RuleCase{"taken_same_case", "B-1", "", "is taken by the lesson \"B-1\""},
    RuleCase{"taken_other_case", "C-2M", "", "is taken by the lesson \"C-2m\""},
    RuleCase{"taken_8_bit_other_case", QString::fromUtf8("I-\u00c9T\u00c9"), "", "is taken"},
    RuleCase{"protected_lesson_is_taken", "A-0", "", "is taken"},
    RuleCase{"prefix_of_a_code_is_free", "B-", "", ""},
    RuleCase{"eighty_one_characters", "D-1", QString(81, u'x'), "at most 80"},
    RuleCase{"line_feed", "D-1", "two\nlines", "line break"},
    RuleCase{"carriage_return", "D-1", "two\rlines", "line break"},
    RuleCase{"tab", "D-1", "a\tb", "TAB"},
    RuleCase{"description_outside_the_code_page", "D-1", QString::fromUtf8("\u65e5\u672c"), "U+65E5"},
    RuleCase{"empty_description", "D-1", "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

struct SuggestionCase {
    const char* name;
    QString fileName;
    QString code, description;
};

std::ostream& operator<<(std::ostream& out, const SuggestionCase& c) { return out << c.name; }

class Suggestions : public ::testing::TestWithParam<SuggestionCase> {};

// Suggestions are held to the same library as typed codes, so the form is not filled with
// something the checks would then refuse.
TEST_P(Suggestions, FillInOnlyWhatPassesTheChecks)
{
    const SuggestionCase& c = GetParam();
    const SuggestedLesson suggested = suggestLesson(c.fileName, library);
    EXPECT_EQ(suggested.code, c.code);
    EXPECT_EQ(suggested.description, c.description);
}

// When the leading word is a usable code, it is split off and the separators after it go. When it
// is taken, as "B-1" is, the code stays empty and the whole name becomes the description.
// Underscores turn into blanks, and 90 characters exceed the limit of 80, so that name offers
// nothing.
INSTANTIATE_TEST_SUITE_P(Table, Suggestions, ::testing::Values(
    SuggestionCase{"code_and_words", "/home/a/B-12 Waltz basics.mp4", "B-12", "Waltz basics"},
    SuggestionCase{"underscores", "C-3_slow_turns.MKV", "C-3", "slow turns"},
    SuggestionCase{"dash_between", "D-4 - Rumba walk.mpg", "D-4", "Rumba walk"},
    SuggestionCase{"code_alone", "E-5.mov", "E-5", ""},
    SuggestionCase{"taken_code_goes_to_the_description", "B-1 again.mp4", "", "B-1 again"},
    SuggestionCase{"phone_name", "VID_20240501_1812.mp4", "", "VID 20240501 1812"},
    SuggestionCase{"long_name", QString(90, u'x') + ".mp4", "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

// The last extension decides, without regard to case, and comes back in small letters: "a.M2TS"
// gives ".mpg" while "a.mp4.txt" gives "". An empty answer means the file is not accepted as a
// video, so callers must check for it before building a name.
TEST(StoredVideoExtension, MpegStreamsBecomeMpgAndTodaysContainersKeepTheirs)
{
    const std::pair<const char*, const char*> cases[] = {
        {"a.mpg", ".mpg"}, {"a.MPEG", ".mpg"}, {"a.vob", ".mpg"}, {"a.ts", ".mpg"}, {"a.mts", ".mpg"},
        {"a.M2TS", ".mpg"}, {"a.MP4", ".mp4"}, {"a.m4v", ".m4v"}, {"a.mkv", ".mkv"}, {"a.webm", ".webm"},
        {"a.mov", ".mov"}, {"a.Avi", ".avi"}, {"a.wmv", ""}, {"a.jpg", ""}, {"a", ""}, {"a.mp4.txt", ""},
    };
    for (const auto& [file, extension] : cases)
        EXPECT_EQ(storedVideoExtension(file), extension) << file;
}

}  // namespace
}  // namespace kelvo
