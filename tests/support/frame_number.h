#pragma once
// Reading back the frame number that generated lesson videos carry as a row
// of black and white cells at the bottom of every frame.
#include <optional>

#include <QImage>
#include <QSize>

namespace kelvo::test {

// The frame number drawn in a picture of a whole `frame` (the video's upright
// size, or just its shape) fitted into `image` with its aspect kept and black
// bars. Empty when the cells cannot be read (black picture, no frame, a
// picture stretched or turned).
std::optional<int> frameNumberIn(const QImage& image, QSize frame);

// The same for the demo's 352 x 288 MPEG-1 lessons.
std::optional<int> frameNumberIn(const QImage& image);

}  // namespace kelvo::test
