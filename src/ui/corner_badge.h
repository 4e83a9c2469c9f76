#pragma once
// A small label over the top-right corner of an area of its window, saying
// in one line what is switched on there. It shows only while it has text,
// draws over whatever lies in the area, and never takes a click.
#include <QLabel>
#include <QRect>

namespace kelvo {

class CornerBadge : public QLabel {
    Q_OBJECT

public:
    CornerBadge(const QString& name, QWidget* window);

    // The area whose corner the badge sits in, in the window's pixels.
    void setArea(const QRect& area);
    // "" hides the badge.
    void setBadgeText(const QString& text);

private:
    void place();

    QRect area_;
};

}  // namespace kelvo
