/*
 * Computes a window's top-left corner, trying the screen's centre first and the work area's
 * second.
 */
#include "ui/window_place.h"

#include <algorithm>

namespace kelvo {

QPoint windowPlace(const QRect& screen, const QRect& workArea, QSize laidOut, QSize outer)
{
    const QPoint centred(screen.x() + (screen.width() - laidOut.width()) / 2,
                         screen.y() + (screen.height() - laidOut.height()) / 2);
    if (workArea.isEmpty() || workArea.contains(screen) || workArea.contains(QRect(centred, outer)))
        return centred;
    // In a work area 1000 wide at x 0, a 1200 wide frame gives -100, raised to 0.
    return {std::max(workArea.x(), workArea.x() + (workArea.width() - outer.width()) / 2),
            std::max(workArea.y(), workArea.y() + (workArea.height() - outer.height()) / 2)};
}

}  // namespace kelvo
