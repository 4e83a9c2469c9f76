#pragma once
// Every picture the windows show (backgrounds, button faces, splash, offer,
// icon) comes from here by name, rendered from the SVG sources in assets/ at
// the pixel size the layout asks for. A name without a source yet gives a
// plain placeholder of the right size, so windows never lack a picture.
#include <QPixmap>
#include <QSize>
#include <string_view>

namespace kelvo {

QPixmap artwork(std::string_view name, QSize pixels);
bool hasArtwork(std::string_view name);

}  // namespace kelvo
