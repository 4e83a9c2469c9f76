/*
 * Draws an artwork picture into an image and reduces it to figures that the tests hold against
 * limits, such as a share of grey or a mean difference. imageOf comes first and gives the checks
 * one pixel format. rowOf and pixelRect lead from a control's name to its rectangle in pixels, so
 * a test can examine the background under that control. The functions are inline because several
 * test files include them.
 */
#pragma once
// Pixel checks shared by the artwork tests.
#include <algorithm>
#include <cmath>
#include <string_view>
#include <vector>

#include <QImage>
#include <QRect>

#include "builds/build_profile.h"
#include "builds/layout_column.h"
#include "platform/artwork.h"

namespace kelvo::test {

inline QImage imageOf(std::string_view name, QSize size)
{
    return artwork(name, size).toImage().convertToFormat(QImage::Format_ARGB32);
}

inline QRect pixelRect(const LayoutRow& c)
{
    return QRect(c.left / twipsPerPixel, c.top / twipsPerPixel, c.width / twipsPerPixel, c.height / twipsPerPixel);
}

// The pointer leads into rows and is valid only as long as that vector is unchanged; a missing
// name gives null, so callers check before use.
inline const LayoutRow* rowOf(const std::vector<LayoutRow>& rows, std::string_view name)
{
    for (const LayoutRow& c : rows)
        if (c.name == name)
            return &c;
    return nullptr;
}

// Share of the picture's pixels that have the placeholder's grey.
inline double placeholderGreyShare(const QImage& image)
{
    long grey = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) == qRgb(0xc0, 0xc0, 0xc0))
                ++grey;
    // An empty image gives 0 / 0, which is NaN and fails any limit.
    return double(grey) / (double(image.width()) * image.height());
}

inline int distinctColours(const QImage& image)
{
    std::vector<QRgb> colours;
    for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2)
            colours.push_back(image.pixel(x, y));
    // std::unique drops only neighbouring duplicates, so equal colours must be brought together
    // first.
    std::sort(colours.begin(), colours.end());
    return static_cast<int>(std::unique(colours.begin(), colours.end()) - colours.begin());
}

// The strongest colourfulness (max - min channel) of any opaque pixel.
inline int strongestChroma(const QImage& image)
{
    int best = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            // Pixels that are largely transparent, such as soft edges, do not count.
            if (qAlpha(p) < 200)
                continue;
            const int hi = std::max({qRed(p), qGreen(p), qBlue(p)});
            const int lo = std::min({qRed(p), qGreen(p), qBlue(p)});
            best = std::max(best, hi - lo);
        }
    return best;
}

inline double meanDifference(const QImage& a, const QImage& b)
{
    // Alpha is ignored. The loops follow a's size, so b must be at least as large.
    double sum = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q));
        }
    return sum / (3.0 * a.width() * a.height());
}

inline bool isRed(QRgb p) { return qRed(p) > 170 && qGreen(p) < 90 && qBlue(p) < 90; }
inline bool isBlack(QRgb p) { return qRed(p) < 8 && qGreen(p) < 8 && qBlue(p) < 8; }
// Blue must clearly lead: (60, 80, 120) passes, (90, 90, 100) does not.
inline bool isBlue(QRgb p) { return qBlue(p) > qRed(p) + 40 && qBlue(p) > qGreen(p) + 20; }
inline bool isYellow(QRgb p) { return qRed(p) > 200 && qGreen(p) > 150 && qBlue(p) < 130; }

inline const BuildProfile* const everyProfile[] = {&kelvoProfile(), &kelvo1Profile(), &kelvo2Profile()};

inline QSize backgroundSize(const BuildProfile& p) { return QSize(p.backgroundSize.width, p.backgroundSize.height); }

}  // namespace kelvo::test
