#pragma once
// Every picture the windows show (backgrounds, button faces, splash, offer,
// icon) comes from here by name, rendered from the SVG sources in assets/ at
// the pixel size the layout asks for. A name without a source yet gives a
// plain placeholder of the right size, so windows never lack a picture.
//
// A picture whose shape differs between sizes may have a drawing of its own
// for one size, "<name>@<width>x<height>.svg"; it is used at exactly that
// size and the plain "<name>.svg" everywhere else. The text "{siteHost}" in a
// source is replaced with the site's host name before the picture is drawn.
#include <QIcon>
#include <QPixmap>
#include <QSize>
#include <string_view>

namespace kelvo {

QPixmap artwork(std::string_view name, QSize pixels);
bool hasArtwork(std::string_view name);

// The program's icon at the usual sizes, for every window of every build.
QIcon programIcon();

}  // namespace kelvo
