/*
 * Keeps one transparent widget over the picture: place() chooses its parent and box, and runs
 * again whenever the container or the full-screen window changes. The overlay is a child of its
 * current host and dies with it; the guarded pointer then turns null, and widget() makes a new
 * one.
 */
#include "media/picture_overlay.h"

#include <QEvent>
#include <QWidget>

namespace kelvo {

PictureOverlay::PictureOverlay(QWidget* container) : container_(container) {}

PictureOverlay::~PictureOverlay()
{
    if (container_)
        container_->removeEventFilter(this);
    if (fullScreen_)
        fullScreen_->removeEventFilter(this);
    // What the window hung on it goes with it.
    delete widget_.data();
}

QWidget* PictureOverlay::widget()
{
    if (!widget_) {
        widget_ = new QWidget;
        widget_->setObjectName(QStringLiteral("MediaPlayer1Overlay"));
        // Clear: no background of its own, so that empty it draws nothing.
        widget_->setAutoFillBackground(false);
        widget_->setAttribute(Qt::WA_NoSystemBackground);
        widget_->setAttribute(Qt::WA_TransparentForMouseEvents);
        widget_->setFocusPolicy(Qt::NoFocus);
        // It follows the container wherever the window puts it.
        if (container_)
            container_->installEventFilter(this);
    }
    place();
    return widget_.data();
}

void PictureOverlay::cover(QWidget* surface)
{
    if (fullScreen_ == surface)
        return;
    if (fullScreen_)
        fullScreen_->removeEventFilter(this);
    fullScreen_ = surface;
    if (fullScreen_)
        fullScreen_->installEventFilter(this);
    place();
}

bool PictureOverlay::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::ParentChange:
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::ZOrderChange:
        // place() moves and raises the overlay alone, which is not watched, so it cannot set off
        // this filter again.
        if (widget_ && (watched == container_ || watched == fullScreen_))
            place();
        break;
    default:
        break;
    }
    // The base class returns false, so the watched widget still gets its event.
    return QObject::eventFilter(watched, event);
}

void PictureOverlay::place()
{
    if (!widget_)
        return;
    QWidget* host = nullptr;
    QRect box;
    if (fullScreen_) {
        host = fullScreen_;
        box = fullScreen_->rect();
    } else if (container_ && container_->parentWidget()) {
        host = container_->parentWidget();
        // A sibling needs the box in the parent's coordinates: a container at (20, 10) gives (20,
        // 10), where rect() would give (0, 0).
        box = container_->geometry();
    } else if (container_) {
        host = container_;
        box = container_->rect();
    } else {
        return;
    }
    if (widget_->parentWidget() != host)
        widget_->setParent(host);
    widget_->setGeometry(box);
    // setParent() hides a widget, so after a change of host it must be shown again.
    widget_->show();
    widget_->raise();
}

}  // namespace kelvo
