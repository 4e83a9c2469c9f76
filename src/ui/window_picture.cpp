/*
 * Draws an image and an optional border in a fixed box. Images from the layout row, a file or a
 * caller all go through setPixmap, which stores the image, drops the scaled copy and asks for a
 * repaint. paintEvent makes that copy for a stretched picture when it is first needed and keeps it
 * for later paints.
 */
#include "ui/window_picture.h"

#include <QImageReader>
#include <QPainter>

#include "platform/artwork.h"
#include "platform/layout_scale.h"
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
        // Without an image width in the row, the artwork is requested at the size of the whole
        // box.
        const QSize size = controlRow.imageWidth > 0
                               ? QSize(scaledPixels(controlRow.imageWidth), scaledPixels(controlRow.imageHeight))
                               : layoutBox(controlRow).size();
        setPixmap(artwork(controlRow.image, size, devicePixelRatioF()));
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
        const qreal ratio = devicePixelRatioF();
        if (stretch_) {
            // Scaled once to the box's device pixels, so it is painted one to one.
            const QSize device = devicePixelsCovering(size(), ratio);
            // An empty scaled_, a resized box or a move to a screen of another ratio fails this
            // test and rebuilds the copy from pixmap_, so repeated scaling never adds blur.
            if (scaled_.size() != device || scaled_.devicePixelRatio() != ratio) {
                scaled_ = pixmap_.size() == device
                              ? pixmap_
                              : pixmap_.scaled(device, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
                // scaled_ may share its data with pixmap_; setting the ratio detaches it, so
                // pixmap_ keeps its own.
                scaled_.setDevicePixelRatio(ratio);
            }
            painter.drawPixmap(0, 0, scaled_);
        } else {
            // A picture file has no ratio of its own: on a scaled window it is
            // enlarged smoothly rather than in blocks.
            if (pixmap_.devicePixelRatio() != ratio)
                painter.setRenderHint(QPainter::SmoothPixmapTransform);
            painter.drawPixmap(0, 0, pixmap_);
        }
    }
    if (border_) {
        painter.setPen(Qt::black);
        // The outline reaches one pixel past the given width: for a 100 pixel box, 99 puts the
        // right edge on column 99, the last visible one.
        painter.drawRect(0, 0, width() - 1, height() - 1);
    }
}

}  // namespace kelvo
