/*
 * Sets up a window of fixed client size from a build profile and a frame, then routes its events
 * to two hooks. Key presses reach Form_KeyPress only when the frame asks for typed keys, and a
 * close reaches closeStep after it has been accepted. The background is fetched once in the
 * constructor and merely drawn on each paint.
 */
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

namespace kelvo {

namespace {

// Centres the window's outer size (the layout's window size) on the screen.
void centreOnScreen(QWidget& window, const BuildProfile& profile)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->geometry();
    const int outerWidth = twipsToPixels(profile.windowSize.width);
    const int outerHeight = twipsToPixels(profile.windowSize.height);
    // The screen's own origin is added because the primary screen need not start at 0,0. On a 1920
    // pixel wide screen at x 0, an outer width of 800 puts the window at x 560.
    window.move(area.x() + (area.width() - outerWidth) / 2, area.y() + (area.height() - outerHeight) / 2);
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
    setFixedSize(profile.clientSize.width, profile.clientSize.height);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, Qt::white);
    setPalette(colours);
    setAutoFillBackground(true);
    centreOnScreen(*this, profile);
    // A window that takes typed keys takes every key while it is active; none of its controls takes the keyboard.
    if (typedKeys_)
        setFocusPolicy(Qt::StrongFocus);
    // Without a background name the pixmap stays null, and paintEvent leaves the white ground
    // alone.
    if (!frame.background.empty())
        background_ = artwork(std::string(frame.background) + "_" + std::string(profile.name),
                              QSize(profile.backgroundSize.width, profile.backgroundSize.height), devicePixelRatioF());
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
