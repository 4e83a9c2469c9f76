#pragma once
// Reading back the frame number that generated lesson videos carry as a row
// of black and white cells at the bottom of every frame.
#include <optional>

#include <QImage>

namespace kelvo::test {

// The frame number drawn in a picture of a whole 352 x 288 frame fitted into
// `image` (aspect kept, black bars). Empty when the cells cannot be read
// (black picture, no frame).
std::optional<int> frameNumberIn(const QImage& image);

}  // namespace kelvo::test
