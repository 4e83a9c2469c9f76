#include "ui/fixed_window.h"

#include <string>

#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QPalette>
#include <QScreen>

#include "ui/window_caption.h"
#include "builds/build_profile.h"
#include "builds/layout_row.h"
#include "platform/artwork.h"
#include "platform/layout_scale.h"
#include "platform/window_scale.h"
#include "ui/window_place.h"

namespace kelvo {

namespace {

// Centres the window's outer size (the layout's window size) on the screen,
// or in the work area where panels leave too little room for it there. The
// frame the window manager gives is counted in the screen's device pixels.
void centreOnScreen(QWidget& window, const BuildProfile& profile)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const FrameMargins frame = expectedWindowFrame();
    const double ratio = screen->devicePixelRatio();
    const QSize outer(scaledPixels(profile.clientSize.width) + qRound((frame.left + frame.right) / ratio),
                      scaledPixels(profile.clientSize.height) + qRound((frame.top + frame.bottom) / ratio));
    const QSize laidOut(layoutPixels(profile.windowSize.width), layoutPixels(profile.windowSize.height));
    window.move(windowPlace(screen->geometry(), screen->availableGeometry(), laidOut, outer));
}

}  // namespace

FixedWindow::FixedWindow(const BuildProfile& profile, const Frame& frame, QWidget* parent)
    : QWidget(parent)
    , typedKeys_(frame.typedKeys)
{
    setObjectName(frame.name);
    setWindowRole(frame.name);
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setWindowTitle(windowCaption());
    setWindowIcon(programIcon());
    setFixedSize(scaledPixels(profile.clientSize.width), scaledPixels(profile.clientSize.height));
    QPalette colours = palette();
    colours.setColor(QPalette::Window, Qt::white);
    setPalette(colours);
    setAutoFillBackground(true);
    centreOnScreen(*this, profile);
    // A window that takes typed keys takes every key while it is active; none of its controls takes the keyboard.
    if (typedKeys_)
        setFocusPolicy(Qt::StrongFocus);
    if (!frame.background.empty())
        background_ = artwork(std::string(frame.background) + "_" + std::string(profile.name),
                              QSize(scaledPixels(profile.backgroundSize.width), scaledPixels(profile.backgroundSize.height)),
                              devicePixelRatioF());
}

void FixedWindow::Form_KeyPress(int) {}

void FixedWindow::closeStep() {}

void FixedWindow::paintEvent(QPaintEvent*)
{
    if (background_.isNull())
        return;
    QPainter painter(this);
    painter.drawPixmap(0, 0, background_);
}

void FixedWindow::keyPressEvent(QKeyEvent* event)
{
    if (!typedKeys_) {
        QWidget::keyPressEvent(event);
        return;
    }
    const QString typed = event->text();
    // Keys without text, such as the arrows, do not reach Form_KeyPress, yet they are accepted too
    // and so go no further to a parent.
    if (typed.size() == 1)
        Form_KeyPress(typed.at(0).unicode());
    event->accept();
}

void FixedWindow::closeEvent(QCloseEvent* event)
{
    // Set before closeStep runs, so an override already sees isClosed() as true.
    closed_ = true;
    event->accept();
    closeStep();
}

}  // namespace kelvo
