// The order SortFile puts quoted lines in: each input line becomes a record
// (its first 12 bytes the code, the rest the description) and its quoted
// line, as SortFile makes them. Checked in the C locale (code points after
// case folding) and in a language locale (collation).
// The comparison must be a strict weak order, or the exchange sort may
// never settle; the sort must give a permutation with no line after a
// smaller one, and the sort's keys must agree with the comparison.
#include <QLocale>

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_support.h"
#include "library/lesson_record.h"
#include "library/line_order.h"
#include "library/sort_file.h"

using namespace kelvo;

namespace {

void checkOrder(const LineOrder& order, const std::vector<std::string>& lines)
{
    const std::size_t n = lines.size();
    std::vector<std::vector<bool>> less(n, std::vector<bool>(n));
    for (std::size_t a = 0; a < n; ++a)
        for (std::size_t b = 0; b < n; ++b)
            less[a][b] = order.less(lines[a], lines[b]);
    for (std::size_t a = 0; a < n; ++a) {
        FUZZ_CHECK(!less[a][a]);
        for (std::size_t b = 0; b < n; ++b) {
            FUZZ_CHECK(!(less[a][b] && less[b][a]));
            // The sort of two lines puts the second first only when it is smaller.
            if (a != b) {
                const std::vector<int> two = order.sortedOrder({lines[a], lines[b]});
                FUZZ_CHECK(two[0] == (less[b][a] ? 1 : 0));
            }
            for (std::size_t c = 0; c < n; ++c) {
                if (less[a][b] && less[b][c])
                    FUZZ_CHECK(less[a][c]);
                // Incomparability is transitive too.
                if (!less[a][b] && !less[b][a] && !less[b][c] && !less[c][b])
                    FUZZ_CHECK(!less[a][c] && !less[c][a]);
            }
        }
    }
    const std::vector<int> sorted = order.sortedOrder(lines);
    std::vector<int> seen(sorted);
    std::sort(seen.begin(), seen.end());
    for (std::size_t i = 0; i < n; ++i)
        FUZZ_CHECK(seen[i] == static_cast<int>(i));
    for (std::size_t i = 1; i < n; ++i)
        FUZZ_CHECK(!less[static_cast<std::size_t>(sorted[i])][static_cast<std::size_t>(sorted[i - 1])]);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const LineOrder plain{QLocale::c()};
    static const LineOrder english{QLocale(QLocale::English, QLocale::UnitedStates)};
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start <= input.size() && lines.size() < 10) {
        const std::size_t end = std::min(input.find('\n', start), input.size());
        const std::string_view line = input.substr(start, end - start);
        LessonRecord record;
        record.setCode(line.substr(0, std::min<std::size_t>(line.size(), LessonRecord::codeLength)));
        if (line.size() > LessonRecord::codeLength)
            record.setDescription(line.substr(LessonRecord::codeLength));
        lines.push_back(quotedLine(record));
        start = end + 1;
    }
    checkOrder(plain, lines);
    checkOrder(english, lines);
    return 0;
}
