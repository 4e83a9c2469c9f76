#include "ui/corner_badge.h"

#include <QEvent>

namespace kelvo {

namespace {

// Away from the edge so the corner of the picture still shows around it.
constexpr int cornerGap = 6;

}  // namespace

CornerBadge::CornerBadge(const QString& name, QWidget* parent)
    : QLabel(parent)
{
    if (parent)
        parent->installEventFilter(this);  // its size, for a badge without an area
    setObjectName(name);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // Light text on a dark, half-clear ground reads on any picture.
    setStyleSheet(QStringLiteral("QLabel { background: rgba(0, 0, 0, 170); color: white; border-radius: 3px;"
                                 " padding: 2px 6px; }"));
    setTextFormat(Qt::PlainText);
    hide();
}

void CornerBadge::setArea(const QRect& area)
{
    area_ = area;
    place();
}

void CornerBadge::setBadgeText(const QString& text)
{
    if (text == this->text() && isHidden() == text.isEmpty())
        return;
    setText(text);
    setAccessibleName(text);
    if (text.isEmpty()) {
        hide();
        return;
    }
    adjustSize();
    place();
    show();
    raise();
}

bool CornerBadge::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Resize && watched == parentWidget() && area_.isNull())
        place();
    return QLabel::eventFilter(watched, event);
}

void CornerBadge::place()
{
    const QRect area = area_.isNull() && parentWidget() ? parentWidget()->rect() : area_;
    move(area.right() + 1 - cornerGap - width(), area.top() + cornerGap);
}

}  // namespace kelvo
