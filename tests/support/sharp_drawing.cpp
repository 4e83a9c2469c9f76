/*
 * Measures how closely a shown image follows artwork or text drawn at the device pixels, and how
 * closely it follows the same thing drawn at the laid-out size and scaled up. Both comparisons
 * build the two references themselves, put them through one measure and return the raw numbers, so
 * the caller decides what counts as sharp. Artwork is judged by colour distance at a place, text
 * by its share of solid ink, which needs no pixel alignment.
 */
#include "support/sharp_drawing.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

#include <QPainter>

#include "platform/artwork.h"

namespace kelvo::test {

double meanDifference(const QImage& picture, const QImage& shown, QPoint at)
{
    double sum = 0;
    long count = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb p = picture.pixel(x, y);
            // Partly transparent pixels mix with whatever lies behind them, and pixels beyond the
            // shown image have no counterpart, so both stay out of the sum and the count.
            if (qAlpha(p) != 255 || !shown.rect().contains(at.x() + x, at.y() + y))
                continue;
            const QRgb s = shown.pixel(at.x() + x, at.y() + y);
            sum += std::abs(qRed(p) - qRed(s)) + std::abs(qGreen(p) - qGreen(s)) + std::abs(qBlue(p) - qBlue(s));
            ++count;
        }
    // A single counted pixel that is off by 30, 0 and 0 gives 10. With nothing counted the result
    // is infinity, so a place without overlap loses to every real match in closest().
    return count ? sum / (3.0 * double(count)) : std::numeric_limits<double>::infinity();
}

namespace {

double closest(const QImage& picture, const QImage& shown, QPoint at, int slack)
{
    double best = std::numeric_limits<double>::infinity();
    // A slack of 1 tries 9 places, a slack of 0 just `at` itself.
    for (int dy = -slack; dy <= slack; ++dy)
        for (int dx = -slack; dx <= slack; ++dx)
            best = std::min(best, meanDifference(picture, shown, at + QPoint(dx, dy)));
    return best;
}

}  // namespace

DrawnFace compareDrawnFace(std::string_view name, QSize laidOut, double ratio, const QImage& shown, QPoint at, int slack)
{
    const QImage drawing = artwork(name, laidOut, ratio).toImage().convertToFormat(QImage::Format_ARGB32);
    // Stretched to the exact size of the drawing, so that both references are laid over the same
    // pixels of the screen.
    const QImage enlarged = artwork(name, laidOut)
                                .toImage()
                                .scaled(drawing.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                                .convertToFormat(QImage::Format_ARGB32);
    const QImage screen = shown.convertToFormat(QImage::Format_RGB32);
    return {closest(drawing, screen, at, slack), closest(enlarged, screen, at, slack)};
}

double solidInkShare(const QImage& image, const QRect& box, QRgb ground, QRgb ink)
{
    const auto distance = [](QRgb a, QRgb b) {
        return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b));
    };
    const double full = distance(ground, ink);
    long inked = 0, solid = 0;
    const QRect inside = box.intersected(image.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x) {
            // Black ink on white ground makes `full` 765; a grey of 100 is then 465 / 765, about
            // 0.61 of the way, and counts as inked but not as solid. Ground and ink must differ,
            // since their distance is the divisor.
            const double towardsInk = distance(image.pixel(x, y), ground) / full;
            inked += towardsInk > 1.0 / 6;
            solid += towardsInk > 5.0 / 6;
        }
    return inked ? double(solid) / double(inked) : 0;
}

namespace {

QImage textOnGround(const QString& text, const QFont& font, QSize laidOut, double ratio, QRgb ground, QRgb ink)
{
    QImage image(devicePixelsCovering(laidOut, ratio), QImage::Format_RGB32);
    // With the ratio set on the image the painter works in laid-out units: font and rectangle stay
    // the same for every ratio, while the glyphs are drawn at the device pixels.
    image.setDevicePixelRatio(ratio);
    image.fill(ground);
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(QColor::fromRgb(ink));
    painter.drawText(QRect(QPoint(0, 0), laidOut), Qt::AlignLeft | Qt::AlignTop, text);
    return image;
}

}  // namespace

DrawnText compareDrawnText(const QString& text, const QFont& font, QSize laidOut, double ratio, QRgb ground, QRgb ink,
                           const QImage& shown, const QRect& box)
{
    const QImage drawn = textOnGround(text, font, laidOut, ratio, ground, ink);
    const QImage enlarged = textOnGround(text, font, laidOut, 1, ground, ink)
                                .scaled(drawn.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return {solidInkShare(shown.convertToFormat(QImage::Format_RGB32), box, ground, ink),
            solidInkShare(drawn, drawn.rect(), ground, ink), solidInkShare(enlarged, enlarged.rect(), ground, ink)};
}

}  // namespace kelvo::test
