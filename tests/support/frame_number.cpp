#include "support/frame_number.h"

#include <algorithm>

#include "lesson_video.h"

namespace kelvo::test {

std::optional<int> frameNumberIn(const QImage& picture, QSize frame)
{
    if (picture.isNull() || frame.isEmpty())
        return std::nullopt;
    const QImage image = picture.convertToFormat(QImage::Format_RGB32);
    const double width = frame.width(), height = frame.height();
    const double scale = std::min(image.width() / width, image.height() / height);
    const double left = (image.width() - width * scale) / 2;
    const double top = (image.height() - height * scale) / 2;
    // x and y in the frame's own pixels.
    const auto brightness = [&](double x, double y) {
        const QRgb pixel = image.pixel(int(left + x * scale), int(top + y * scale));
        return (qRed(pixel) + qGreen(pixel) + qBlue(pixel)) / 3;
    };
    // Cells as drawn: the bottom twelfth cut into equal cells.
    const int count = kelvo::demo::CounterCells::count;
    const double cellWidth = width / count, cellHeight = height / 12;
    // The bar's own edge is black, and a cell is either clearly white or clearly black.
    const double middle = height - cellHeight / 2;
    int number = 0;
    for (int bit = 0; bit < count; ++bit) {
        const int level = brightness(bit * cellWidth + cellWidth / 2, middle);
        if (level > 60 && level < 190)
            return std::nullopt;  // neither: no frame-numbered picture here
        if (level >= 190)
            number |= 1 << bit;
    }
    // A fully black bar at the top of the picture as well means nothing is shown.
    if (number == 0 && brightness(width / 2, height * 100 / 288) < 8 && brightness(width * 40 / 352, height * 200 / 288) < 8)
        return std::nullopt;
    return number;
}

std::optional<int> frameNumberIn(const QImage& picture)
{
    using Cells = kelvo::demo::FrameCells;
    return frameNumberIn(picture, QSize(Cells::width, Cells::height));
}

}  // namespace kelvo::test
