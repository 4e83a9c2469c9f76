#pragma once
// A small label over the top-right corner of an area of its parent, saying
// in one line what is switched on there. It shows only while it has text,
// draws over whatever lies in the area, and never takes a click. Without an
// area of its own it sits in the corner of its parent's whole area and keeps
// there as the parent is resized (an overlay over a picture, say).
#include <QLabel>
#include <QRect>

namespace kelvo {

class CornerBadge : public QLabel {
    Q_OBJECT

public:
    CornerBadge(const QString& name, QWidget* parent);

    // The area whose corner the badge sits in, in the parent's pixels.
    void setArea(const QRect& area);
    // "" hides the badge.
    void setBadgeText(const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void place();

    QRect area_;
};

}  // namespace kelvo
