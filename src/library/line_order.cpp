#include "library/line_order.h"

#include <QCollator>
#include <QCollatorSortKey>
#include <QLocale>

#include "platform/code_page.h"

namespace kelvo {

struct LineOrder::Private {
    QCollator collator;
    // In the C locale QCollator compares by code point after case folding,
    // but its sort keys keep the case; fold the keys ourselves there.
    bool plainCodePoints = false;
};

LineOrder::LineOrder() : LineOrder(QLocale::system()) {}

LineOrder::LineOrder(const QLocale& locale) : d_(std::make_unique<Private>())
{
    d_->collator = QCollator(locale);
    d_->collator.setCaseSensitivity(Qt::CaseInsensitive);
    d_->collator.setNumericMode(false);
    d_->collator.setIgnorePunctuation(false);
    d_->plainCodePoints = locale.language() == QLocale::C;
}

LineOrder::~LineOrder() = default;

bool LineOrder::less(std::string_view a, std::string_view b) const
{
    return d_->collator.compare(fromAnsi(a), fromAnsi(b)) < 0;
}

std::vector<int> LineOrder::sortedOrder(const std::vector<std::string>& lines) const
{
    const int n = static_cast<int>(lines.size());
    // Keys are made once per line: the exchange sort compares the same lines
    // many times over.
    if (d_->plainCodePoints) {
        std::vector<QString> keys;
        keys.reserve(lines.size());
        for (const auto& line : lines)
            keys.push_back(fromAnsi(line).toCaseFolded());
        return diminishingGapOrder(n, [&](int a, int b) {
            return QString::compare(keys[static_cast<std::size_t>(a)], keys[static_cast<std::size_t>(b)], Qt::CaseSensitive) < 0;
        });
    }
    std::vector<QCollatorSortKey> keys;
    keys.reserve(lines.size());
    for (const auto& line : lines)
        keys.push_back(d_->collator.sortKey(fromAnsi(line)));
    return diminishingGapOrder(n, [&](int a, int b) {
        return keys[static_cast<std::size_t>(a)].compare(keys[static_cast<std::size_t>(b)]) < 0;
    });
}

}  // namespace kelvo
