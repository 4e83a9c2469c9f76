/*
 * Keeps a record as one flat, blank-filled array and converts between its fields and text or
 * numbers. The setters go through assign, which overwrites the whole field so that nothing of a
 * longer old value remains. The getters return views into the array, valid only as long as the
 * record lives.
 */
#include "library/lesson_record.h"

#include <algorithm>
#include <climits>

namespace kelvo {

LessonRecord::LessonRecord() { data_.fill(' '); }

LessonRecord LessonRecord::fromBytes(std::string_view bytes)
{
    LessonRecord record;
    std::copy_n(bytes.begin(), std::min(bytes.size(), length), record.data_.begin());
    return record;
}

void LessonRecord::assign(std::size_t offset, std::size_t size, std::string_view value)
{
    const std::size_t kept = std::min(value.size(), size);
    std::copy_n(value.begin(), kept, data_.begin() + static_cast<std::ptrdiff_t>(offset));
    std::fill_n(data_.begin() + static_cast<std::ptrdiff_t>(offset + kept), size - kept, ' ');
}

std::string_view trimCode(std::string_view code)
{
    const auto first = code.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return {};
    const auto last = code.find_last_not_of(' ');
    return code.substr(first, last - first + 1);
}

bool isEmptyByTrimmedCode(std::string_view trimmedCode) { return trimmedCode == emptyMark; }

bool isEmptyByFirstCharacter(std::string_view codeField) { return !codeField.empty() && codeField.front() == '1'; }

long readNumber(std::string_view field)
{
    std::size_t i = 0;
    while (i < field.size() && field[i] == ' ')
        ++i;
    bool negative = false;
    if (i < field.size() && field[i] == '-') {
        negative = true;
        ++i;
    }
    long value = 0;
    for (; i < field.size() && field[i] >= '0' && field[i] <= '9'; ++i) {
        const int digit = field[i] - '0';
        // The test runs before the multiplication to avoid signed overflow: with a 32-bit long,
        // 214748364 followed by 8 exceeds (2147483647 - 8) / 10 = 214748363 and saturates.
        if (value > (LONG_MAX - digit) / 10)
            return negative ? LONG_MIN : LONG_MAX;
        value = value * 10 + digit;
    }
    return negative ? -value : value;
}

std::string formatListPos(int index)
{
    std::string text = std::to_string(index);
    // Without this test the unsigned subtraction would wrap for longer text.
    if (text.size() < LessonRecord::listPosLength)
        text.append(LessonRecord::listPosLength - text.size(), ' ');
    return text;
}

}  // namespace kelvo
