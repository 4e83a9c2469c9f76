#pragma once
// The order of the quoted lines: whole lines compared in the user's locale
// without regard to letter case (QCollator on the system locale, case
// insensitive, numbers compared digit by digit, punctuation and blanks not
// ignored, so a blank sorts before any digit or letter). A line is smaller
// only when the comparison says strictly less.
//
// The lines are put in order by a diminishing-gap exchange sort: gap starts
// at (n - 1) div 2 (at least 1); passes over j = 0 .. n - 1 - gap exchange
// lines j and j + gap when line j + gap is smaller; passes repeat with the
// same gap until one makes no exchange; then gap = gap div 2 until it is 0.
// Lines that compare equal end where these steps leave them.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class QLocale;

namespace kelvo {

class LineOrder {
public:
    LineOrder();                        // the system locale
    explicit LineOrder(const QLocale& locale);
    ~LineOrder();
    LineOrder(const LineOrder&) = delete;
    LineOrder& operator=(const LineOrder&) = delete;

    // Lines are 8-bit bytes in the Windows-1252 code page.
    bool less(std::string_view a, std::string_view b) const;

    // The permutation the exchange sort makes of `lines`: result[i] is the
    // index in `lines` of the line that ends at position i.
    std::vector<int> sortedOrder(const std::vector<std::string>& lines) const;

private:
    struct Private;
    std::unique_ptr<Private> d_;
};

// The exchange sort over indices 0 .. n - 1 with any strict comparison of
// two indices (less(a, b): the item at index a is smaller than the one at b).
template <class Less>
std::vector<int> diminishingGapOrder(int n, Less less)
{
    std::vector<int> order(static_cast<std::size_t>(n < 0 ? 0 : n));
    for (int i = 0; i < n; ++i)
        order[static_cast<std::size_t>(i)] = i;
    if (n < 2)
        return order;
    int gap = (n - 1) / 2;
    if (gap == 0)
        gap = 1;
    while (gap > 0) {
        bool exchanged = true;
        while (exchanged) {
            exchanged = false;
            for (int j = 0; j <= n - 1 - gap; ++j) {
                auto& lower = order[static_cast<std::size_t>(j)];
                auto& upper = order[static_cast<std::size_t>(j + gap)];
                if (less(upper, lower)) {
                    std::swap(lower, upper);
                    exchanged = true;
                }
            }
        }
        gap /= 2;
    }
    return order;
}

}  // namespace kelvo
