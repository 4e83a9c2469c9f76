#pragma once
// One 101-byte record of wd.ddt and wc.ddt: five fixed-length 8-bit text
// fields with nothing between them. Every assignment fills the field with
// blanks on the right and cuts what is longer, exactly as on disk.
#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace kelvo {

class LessonRecord {
public:
    static constexpr std::size_t length = 101;
    static constexpr std::size_t codeOffset = 0, codeLength = 12;
    static constexpr std::size_t spareOffset = 12, spareLength = 1;
    static constexpr std::size_t startFlagOffset = 13, startFlagLength = 4;
    static constexpr std::size_t listPosOffset = 17, listPosLength = 4;
    static constexpr std::size_t descriptionOffset = 21, descriptionLength = 80;
    // The part of the state record the main menu reads: code, spare, startFlag, listPos.
    static constexpr std::size_t headLength = 21;

    LessonRecord();  // all blanks
    static LessonRecord fromBytes(std::string_view bytes);  // short input: the rest stays blank

    std::string_view code() const { return field(codeOffset, codeLength); }
    std::string_view spare() const { return field(spareOffset, spareLength); }
    std::string_view startFlag() const { return field(startFlagOffset, startFlagLength); }
    std::string_view listPos() const { return field(listPosOffset, listPosLength); }
    std::string_view description() const { return field(descriptionOffset, descriptionLength); }

    void setCode(std::string_view value) { assign(codeOffset, codeLength, value); }
    void setSpare(std::string_view value) { assign(spareOffset, spareLength, value); }
    void setStartFlag(std::string_view value) { assign(startFlagOffset, startFlagLength, value); }
    void setListPos(std::string_view value) { assign(listPosOffset, listPosLength, value); }
    void setDescription(std::string_view value) { assign(descriptionOffset, descriptionLength, value); }

    std::string_view bytes() const { return {data_.data(), data_.size()}; }

    friend bool operator==(const LessonRecord&, const LessonRecord&) = default;

private:
    std::string_view field(std::size_t offset, std::size_t size) const { return {data_.data() + offset, size}; }
    void assign(std::size_t offset, std::size_t size, std::string_view value);

    std::array<char, length> data_;
};

// The record number of the state record, which holds startFlag and listPos.
constexpr int stateRecordNumber = 9999;
constexpr int lessonSlotCount = 999;

// The empty mark written into the code field of an empty slot.
constexpr std::string_view emptyMark = "1";

// Leading and trailing blanks (0x20 only) removed.
std::string_view trimCode(std::string_view code);

// The two emptiness tests; they agree because no lesson code begins with '1'.
bool isEmptyByTrimmedCode(std::string_view trimmedCode);   // trimmed code equals "1"
bool isEmptyByFirstCharacter(std::string_view codeField);  // first character is '1'

// Reads startFlag or listPos as a number: blanks skipped, an optional minus,
// decimal digits up to the first other character; no number gives 0. Values
// beyond the range of long saturate.
long readNumber(std::string_view field);

// listPos as stored: the decimal digits, a leading minus for a negative value,
// left-aligned in four characters ("5   ", "-1  ").
std::string formatListPos(int index);

}  // namespace kelvo
