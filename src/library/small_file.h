#pragma once
// Reading the small text files kept beside a lesson (its practice tools,
// beat grid, takes): the whole file at once, and numbers with one spelling.
#include <optional>
#include <string>
#include <string_view>

#include <QByteArray>

namespace kelvo {

// The whole file at path; nothing when it is missing, cannot be read, or
// holds more than largestBytes (then it is not the file its name says).
std::optional<QByteArray> readSmallFile(const std::string& path, qint64 largestBytes);

// A whole number written with digits only and no leading zero, so that each
// value has exactly one spelling; nothing for any other text.
std::optional<long> readWholeNumber(std::string_view text);

}  // namespace kelvo
