// Record and number reading in memory: a 101-byte record made from any bytes,
// its five fields, the number reading of startFlag and listPos, listPos
// written and read back, and the list position restored from a saved number.
#include <climits>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "fuzz_support.h"
#include "library/lesson_record.h"
#include "library/list_position.h"

using namespace kelvo;

namespace {

// The number reading written out plainly: blanks, an optional minus, digits,
// with the value held wide enough never to overflow before it saturates.
long modelNumber(std::string_view field)
{
    std::size_t i = 0;
    while (i < field.size() && field[i] == ' ')
        ++i;
    const bool negative = i < field.size() && field[i] == '-';
    if (negative)
        ++i;
    __int128 value = 0;
    bool saturated = false;
    for (; i < field.size() && field[i] >= '0' && field[i] <= '9'; ++i) {
        value = value * 10 + (field[i] - '0');
        if (value > LONG_MAX) {
            saturated = true;
            break;
        }
    }
    if (saturated)
        return negative ? LONG_MIN : LONG_MAX;
    return static_cast<long>(negative ? -value : value);
}

std::string padded(std::string_view bytes, std::size_t length)
{
    std::string text(bytes.substr(0, length));
    text.resize(length, ' ');
    return text;
}

void checkField(std::string_view field, std::string_view record, std::size_t offset, std::size_t length)
{
    FUZZ_CHECK(field.size() == length);
    FUZZ_CHECK(field == record.substr(offset, length));
}

// The list position restored at load, written out case by case.
RestoredListPosition modelRestore(long long p, long long n)
{
    if (n == 0)
        return {-1, -1};
    if (p == 0)
        return {-1, 0};
    if (p >= 1 && p <= n - 1)
        return {static_cast<int>(p - 1), static_cast<int>(p)};
    if (p == n)
        return {static_cast<int>(n - 1), static_cast<int>(n - 1)};
    return {-1, 0};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const LessonRecord record = LessonRecord::fromBytes(input);
    const std::string expected = padded(input, LessonRecord::length);

    // The record holds the first 101 bytes, blanks after a short input.
    FUZZ_CHECK(record.bytes() == expected);
    checkField(record.code(), expected, LessonRecord::codeOffset, LessonRecord::codeLength);
    checkField(record.spare(), expected, LessonRecord::spareOffset, LessonRecord::spareLength);
    checkField(record.startFlag(), expected, LessonRecord::startFlagOffset, LessonRecord::startFlagLength);
    checkField(record.listPos(), expected, LessonRecord::listPosOffset, LessonRecord::listPosLength);
    checkField(record.description(), expected, LessonRecord::descriptionOffset, LessonRecord::descriptionLength);
    FUZZ_CHECK(LessonRecord::fromBytes(record.bytes()) == record);

    // Numbers: the two fields, the head of the state record and the whole input.
    FUZZ_CHECK(readNumber(record.startFlag()) == modelNumber(record.startFlag()));
    FUZZ_CHECK(readNumber(record.listPos()) == modelNumber(record.listPos()));
    FUZZ_CHECK(readNumber(input) == modelNumber(input));
    const std::string head(record.bytes().substr(0, LessonRecord::headLength));
    FUZZ_CHECK(LessonRecord::fromBytes(head).startFlag() == record.startFlag());
    FUZZ_CHECK(LessonRecord::fromBytes(head).listPos() == record.listPos());

    // Field assignment: the field is the value cut or padded; no other byte moves.
    const std::string_view rest = size > LessonRecord::length ? input.substr(LessonRecord::length) : input;
    struct Setter {
        void (LessonRecord::*set)(std::string_view);
        std::size_t offset, length;
    };
    const Setter setters[] = {
        {&LessonRecord::setCode, LessonRecord::codeOffset, LessonRecord::codeLength},
        {&LessonRecord::setSpare, LessonRecord::spareOffset, LessonRecord::spareLength},
        {&LessonRecord::setStartFlag, LessonRecord::startFlagOffset, LessonRecord::startFlagLength},
        {&LessonRecord::setListPos, LessonRecord::listPosOffset, LessonRecord::listPosLength},
        {&LessonRecord::setDescription, LessonRecord::descriptionOffset, LessonRecord::descriptionLength},
    };
    for (const Setter& setter : setters) {
        LessonRecord changed = record;
        (changed.*setter.set)(rest);
        std::string want = expected;
        want.replace(setter.offset, setter.length, padded(rest, setter.length));
        FUZZ_CHECK(changed.bytes() == want);
    }

    // The trimmed code has no blank at either end and lies inside the field.
    const std::string_view trimmed = trimCode(record.code());
    FUZZ_CHECK(trimmed.empty() || (trimmed.front() != ' ' && trimmed.back() != ' '));
    FUZZ_CHECK(record.code().find(trimmed) != std::string_view::npos);
    FUZZ_CHECK(isEmptyByFirstCharacter(record.code()) == (record.code().front() == '1'));
    if (isEmptyByTrimmedCode(trimmed))
        FUZZ_CHECK(trimmed == emptyMark);

    // listPos as written reads back as the same number for every index a
    // list of up to 999 entries can have (and -1 for no selection).
    int index = static_cast<int>(modelNumber(record.listPos()) % 1000);
    if (size >= LessonRecord::length + sizeof(std::int16_t)) {
        std::int16_t raw;
        std::memcpy(&raw, data + LessonRecord::length, sizeof raw);
        index = raw % 1000;
    }
    if (index < -1)
        index = -1;
    const std::string stored = formatListPos(index);
    FUZZ_CHECK(stored.size() == LessonRecord::listPosLength);
    LessonRecord withListPos = record;
    withListPos.setListPos(stored);
    FUZZ_CHECK(readNumber(withListPos.listPos()) == index);

    // The saved position restored into a list of n entries, with n from the
    // record and the saved number taken as the program takes it (16 bits).
    const long saved = readNumber(record.listPos());
    const int p = (saved < INT16_MIN || saved > INT16_MAX) ? 0 : static_cast<int>(saved);
    const int n = static_cast<int>(static_cast<unsigned long>(modelNumber(record.startFlag())) % 1000);
    const RestoredListPosition restored = restoreListPosition(p, n);
    const RestoredListPosition model = modelRestore(p, n);
    FUZZ_CHECK(restored.afterFirstStep == model.afterFirstStep);
    FUZZ_CHECK(restored.afterSecondStep == model.afterSecondStep);
    FUZZ_CHECK(restored.afterSecondStep >= -1 && restored.afterSecondStep <= n - 1);
    // Any int, however far out, lands within the list.
    const long wide = modelNumber(input);
    const int anyP = wide < INT_MIN ? INT_MIN : wide > INT_MAX ? INT_MAX : static_cast<int>(wide);
    const RestoredListPosition far = restoreListPosition(anyP, n);
    FUZZ_CHECK(far.afterSecondStep >= -1 && far.afterSecondStep <= n - 1);
    FUZZ_CHECK(requestSelectedIndex(far.afterFirstStep, anyP, n) >= -1);
    return 0;
}
