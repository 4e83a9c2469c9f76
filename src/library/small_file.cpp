/*
 * Reads a file in one bounded read and parses numbers strictly, each answering with nothing where
 * a partial result would be possible.
 */
#include "library/small_file.h"

#include <charconv>

#include <QFile>
#include <QString>

namespace kelvo {

std::optional<QByteArray> readSmallFile(const std::string& path, qint64 largestBytes)
{
    QFile file(QString::fromLocal8Bit(path.c_str()));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // One byte more than the limit is asked for, so a file of exactly largestBytes passes and a
    // longer one shows itself.
    QByteArray bytes = file.read(largestBytes + 1);
    if (bytes.size() > largestBytes)
        return std::nullopt;
    return bytes;
}

std::optional<long> readWholeNumber(std::string_view text)
{
    long value = 0;
    if (text.empty() || text.front() < '0' || text.front() > '9' || (text.front() == '0' && text.size() > 1))
        return std::nullopt;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

}  // namespace kelvo
