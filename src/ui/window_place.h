#pragma once
// Where a window of the program goes on its screen: centred on the screen,
// its outer size the layout's window size, as the builds were laid out. Where
// a panel or a dock takes an edge of the screen and the window would then
// reach past the work area it leaves, the window is centred in the work area
// instead, with the frame the window manager gives it, and never starts
// above or left of that area.
#include <QPoint>
#include <QRect>
#include <QSize>

namespace kelvo {

// `screen` and `workArea` in the screen's coordinates; `laidOut`, the
// layout's outer size; `outer`, the client area with its frame. The place is
// the frame's top-left corner.
QPoint windowPlace(const QRect& screen, const QRect& workArea, QSize laidOut, QSize outer);

}  // namespace kelvo
