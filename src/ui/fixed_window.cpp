#include "ui/fixed_window.h"

#include <QGuiApplication>
#include <QPalette>
#include <QScreen>
#include <QWidget>

#include "ui/window_caption.h"
#include "builds/build_profile.h"
#include "builds/layout_row.h"
#include "platform/artwork.h"

namespace kelvo {

void setUpFixedWindow(QWidget& window, const BuildProfile& profile)
{
    window.setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                          | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    window.setWindowTitle(windowCaption());
    window.setWindowIcon(programIcon());
    window.setFixedSize(profile.clientSize.width, profile.clientSize.height);
    QPalette palette = window.palette();
    palette.setColor(QPalette::Window, Qt::white);
    window.setPalette(palette);
    window.setAutoFillBackground(true);
    centreOnScreen(window, profile);
}

void centreOnScreen(QWidget& window, const BuildProfile& profile)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->geometry();
    const int outerWidth = twipsToPixels(profile.windowSize.width);
    const int outerHeight = twipsToPixels(profile.windowSize.height);
    window.move(area.x() + (area.width() - outerWidth) / 2, area.y() + (area.height() - outerHeight) / 2);
}

}  // namespace kelvo
