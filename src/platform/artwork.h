#pragma once
// Every picture the windows show (backgrounds, button faces, splash, offer,
// icon) comes from here by name, rendered from the SVG sources in assets/ at
// the pixel size the layout asks for, in the screen's own pixels. A name
// without a source yet gives a plain placeholder of the right size, so
// windows never lack a picture.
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

// The picture for a box of the given size in the window's pixels, drawn at
// the device pixels of a screen with the given device pixel ratio (the
// window's devicePixelRatioF()) and carrying that ratio, so it is painted one
// to one and stays sharp on a scaled window.
QPixmap artwork(std::string_view name, QSize pixels, qreal devicePixelRatio = 1);
bool hasArtwork(std::string_view name);

// The whole device pixels that cover a box of the window's pixels; a fraction
// more is cut off by the box the picture is drawn into.
QSize devicePixelsCovering(QSize pixels, qreal devicePixelRatio);

// The program's icon at the usual sizes, for every window of every build.
QIcon programIcon();

}  // namespace kelvo
