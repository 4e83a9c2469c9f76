#pragma once
// A label of a window's layout table: a caption in a font and colours, on an
// opaque or a transparent background, with or without a single border,
// wrapping at its width where the row says so. A row without a text colour
// draws its caption in the palette's. A transparent label without a caption
// is a hot spot: it draws nothing, carries a tooltip and takes clicks. A
// press and a release of the left button over the label make one click.
#include <string_view>

#include <QLabel>

#include "builds/layout_row.h"

namespace kelvo {

class WindowLabel : public QLabel {
    Q_OBJECT

public:
    WindowLabel(const LayoutRow& controlRow, QWidget* parent);

    // Sets the caption from 8-bit text in the system's code page.
    void setCaption(std::string_view ansiText);
    QString caption() const { return text(); }

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool pressed_ = false;
};

}  // namespace kelvo
