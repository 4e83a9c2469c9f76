#include "ui/corner_badge.h"

namespace kelvo {

namespace {

// Away from the edge so the corner of the picture still shows around it.
constexpr int cornerGap = 6;

}  // namespace

CornerBadge::CornerBadge(const QString& name, QWidget* window)
    : QLabel(window)
{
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

void CornerBadge::place()
{
    move(area_.right() + 1 - cornerGap - width(), area_.top() + cornerGap);
}

}  // namespace kelvo
