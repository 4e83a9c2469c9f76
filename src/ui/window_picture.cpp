#include "ui/window_picture.h"

#include <QImageReader>
#include <QPainter>

#include "platform/artwork.h"
#include "ui/window_controls.h"

namespace kelvo {

WindowPicture::WindowPicture(const LayoutRow& controlRow, QWidget* parent)
    : QWidget(parent)
    , stretch_(controlRow.stretch)
    , border_(controlRow.border)
{
    setObjectName(qtText(controlRow.name));
    setGeometry(layoutBox(controlRow));
    if (!controlRow.image.empty()) {
        const QSize size = controlRow.imageWidth > 0 ? QSize(controlRow.imageWidth, controlRow.imageHeight) : layoutBox(controlRow).size();
        setPixmap(artwork(controlRow.image, size));
    }
    setEnabled(controlRow.enabled);
    setAttribute(Qt::WA_TransparentForMouseEvents, !controlRow.enabled);
    setVisible(!controlRow.hidden);
}

QImage readPictureFile(const QString& path)
{
    QImageReader reader(path);
    return reader.read();
}

bool WindowPicture::loadFile(const QString& path)
{
    const QImage image = readPictureFile(path);
    if (image.isNull())
        return false;
    setImage(image);
    return true;
}

void WindowPicture::setImage(const QImage& image) { setPixmap(QPixmap::fromImage(image)); }

void WindowPicture::setPixmap(const QPixmap& pixmap)
{
    pixmap_ = pixmap;
    scaled_ = QPixmap();
    update();
}

void WindowPicture::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (!pixmap_.isNull()) {
        if (stretch_) {
            if (scaled_.size() != size())
                scaled_ = pixmap_.scaled(size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            painter.drawPixmap(0, 0, scaled_);
        } else {
            painter.drawPixmap(0, 0, pixmap_);
        }
    }
    if (border_) {
        painter.setPen(Qt::black);
        painter.drawRect(0, 0, width() - 1, height() - 1);
    }
}

}  // namespace kelvo
