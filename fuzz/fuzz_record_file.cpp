// Field reading through RecordFile on a real file: the tail of the input is
// the file, its head chooses which records to read (within the file, past its
// end, before record 1) and one record to write. Every read is checked against
// the file's bytes, every write against the bytes the file must then hold.
// The same bytes also go through the Windows-1252 decoding and back.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_support.h"
#include "platform/code_page.h"
#include "library/lesson_record.h"
#include "library/record_file.h"

using namespace kelvo;

namespace {

// Record n of the file as bytes: blanks wherever the file has none.
LessonRecord modelRecord(std::string_view file, long long n)
{
    if (n < 1)
        return {};
    const auto at = static_cast<unsigned long long>(n - 1) * LessonRecord::length;
    if (at >= file.size())
        return {};
    return LessonRecord::fromBytes(file.substr(at, LessonRecord::length));
}

void checkCodePage(std::string_view bytes)
{
    const QString text = fromAnsi(bytes);
    FUZZ_CHECK(text.size() == static_cast<qsizetype>(bytes.size()));
    FUZZ_CHECK(toAnsi(text) == bytes);
}

// Any UTF-16 text: encoding keeps one byte per character, '?' for those the
// code page lacks, and decoding gives back every character it has.
void checkEncoding(std::string_view raw)
{
    QString text;
    for (std::size_t i = 0; i + 1 < raw.size(); i += 2)
        text.append(QChar(static_cast<char16_t>(static_cast<unsigned char>(raw[i]) | static_cast<unsigned char>(raw[i + 1]) << 8)));
    const std::string bytes = toAnsi(text);
    FUZZ_CHECK(bytes.size() == static_cast<std::size_t>(text.size()));
    const QString back = fromAnsi(bytes);
    for (qsizetype i = 0; i < text.size(); ++i)
        FUZZ_CHECK(back[i] == text[i] || (bytes[static_cast<std::size_t>(i)] == '?'));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider provider(data, size);
    struct Query {
        int first, count;
    };
    std::vector<Query> queries;
    const int queryCount = provider.ConsumeIntegralInRange(0, 4);
    for (int i = 0; i < queryCount; ++i) {
        const int first = provider.ConsumeIntegralInRange(-3, 1200);
        const int count = provider.ConsumeIntegralInRange(-3, 1100);
        queries.push_back({first, count});
    }
    const int writeAt = provider.ConsumeIntegralInRange(-1, 1100);
    const std::string written = provider.ConsumeBytesAsString(provider.ConsumeIntegralInRange<std::size_t>(0, 101));
    const std::string file = provider.ConsumeRemainingBytesAsString();

    const std::string path = fuzz::scratchFolder() + "wd.ddt";
    fuzz::writeFile(path, file);
    RecordFile records;
    FUZZ_CHECK(records.open(path).ok);
    FUZZ_CHECK(records.recordCount() == static_cast<int>((file.size() + LessonRecord::length - 1) / LessonRecord::length));

    for (const Query& query : queries) {
        const std::vector<LessonRecord> range = records.readRange(query.first, query.count);
        FUZZ_CHECK(range.size() == static_cast<std::size_t>(query.count > 0 ? query.count : 0));
        for (std::size_t i = 0; i < range.size(); ++i)
            FUZZ_CHECK(range[i] == modelRecord(file, static_cast<long long>(query.first) + static_cast<long long>(i)));
        const LessonRecord one = records.read(query.first);
        FUZZ_CHECK(one == modelRecord(file, query.first));
        const auto headLength = static_cast<std::size_t>(query.count < 0 ? 0 : query.count % 120);
        const std::string head = records.readHead(query.first, headLength);
        FUZZ_CHECK(head == one.bytes().substr(0, headLength));
        checkCodePage(one.bytes());
    }

    // Writing a record: beyond the end the gap fills with blanks; the other
    // records keep their bytes; record numbers below 1 are refused.
    const LessonRecord record = LessonRecord::fromBytes(written);
    const FileResult result = records.write(writeAt, record);
    records.close();
    const std::string after = fuzz::readFile(path);
    if (writeAt < 1) {
        FUZZ_CHECK(!result.ok);
        FUZZ_CHECK(after == file);
    } else {
        FUZZ_CHECK(result.ok);
        const std::size_t at = static_cast<std::size_t>(writeAt - 1) * LessonRecord::length;
        std::string expected = file;
        if (expected.size() < at)
            expected.resize(at, ' ');
        const std::size_t tail = at + LessonRecord::length;
        expected = expected.substr(0, at) + std::string(record.bytes()) +
                   (file.size() > tail ? file.substr(tail) : std::string());
        FUZZ_CHECK(after == expected);
    }

    checkCodePage(file);
    checkEncoding(file);
    return 0;
}
