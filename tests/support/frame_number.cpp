#include "support/frame_number.h"

#include <algorithm>

#include "demo_library.h"

namespace kelvo::test {

std::optional<int> frameNumberIn(const QImage& picture)
{
    using Cells = kelvo::demo::FrameCells;
    if (picture.isNull())
        return std::nullopt;
    const QImage image = picture.convertToFormat(QImage::Format_RGB32);
    const double scale = std::min(double(image.width()) / Cells::width, double(image.height()) / Cells::height);
    const double left = (image.width() - Cells::width * scale) / 2;
    const double top = (image.height() - Cells::height * scale) / 2;
    const auto brightness = [&](double x, double y) {
        const QRgb pixel = image.pixel(int(left + x * scale), int(top + y * scale));
        return (qRed(pixel) + qGreen(pixel) + qBlue(pixel)) / 3;
    };
    // The bar's own edge is black, and a cell is either clearly white or clearly black.
    const double middle = Cells::top + Cells::cellHeight / 2.0;
    int number = 0;
    for (int bit = 0; bit < Cells::count; ++bit) {
        const int level = brightness(bit * Cells::cellWidth + Cells::cellWidth / 2.0, middle);
        if (level > 60 && level < 190)
            return std::nullopt;  // neither: no frame-numbered picture here
        if (level >= 190)
            number |= 1 << bit;
    }
    // A fully black bar at the top of the picture as well means nothing is shown.
    if (number == 0 && brightness(Cells::width / 2.0, 100) < 8 && brightness(40, 200) < 8)
        return std::nullopt;
    return number;
}

}  // namespace kelvo::test
