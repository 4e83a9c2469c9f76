#pragma once
// A picture of a window's layout table. A stretched picture scales its image
// to its box; an unstretched one draws the image at its own size from the top
// left corner. A picture with a border draws a single line around its box. A
// disabled picture (the button faces, the full-screen offer, the help page's
// picture buttons) never takes the pointer: clicks and tooltips go to the
// control beneath, and it still draws its image as it is.
#include <QImage>
#include <QPixmap>
#include <QWidget>

#include "builds/layout_row.h"

namespace kelvo {

class WindowPicture : public QWidget {
    Q_OBJECT

public:
    WindowPicture(const LayoutRow& controlRow, QWidget* parent);

    // Loads a picture file (JPEG and the other formats Qt reads). A file that
    // cannot be loaded leaves the picture showing what it showed.
    bool loadFile(const QString& path);
    void setImage(const QImage& image);
    void setPixmap(const QPixmap& pixmap);
    const QPixmap& pixmap() const { return pixmap_; }
    bool stretched() const { return stretch_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap pixmap_;
    QPixmap scaled_;  // pixmap_ at the box's size, made once per image and size
    bool stretch_ = false;
    bool border_ = false;
};

// Reads a picture file whole; a null image when it cannot be read.
QImage readPictureFile(const QString& path);

}  // namespace kelvo
