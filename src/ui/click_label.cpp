/*
 * Emits one click for a left press followed by a left release inside the label.
 */
#include "ui/click_label.h"

#include <QMouseEvent>

namespace kelvo {

ClickLabel::ClickLabel(QWidget* parent) : QLabel(parent) {}

void ClickLabel::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        pressed_ = true;
    event->accept();
}

void ClickLabel::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    if (event->button() != Qt::LeftButton || !pressed_)
        return;
    // Cleared before the position test, so a release outside drops the click.
    pressed_ = false;
    if (rect().contains(event->position().toPoint()))
        emit clicked();
}

}  // namespace kelvo
