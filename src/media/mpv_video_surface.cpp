/*
 * Lends a pixel buffer to a renderer and paints the result. target() allocates or reuses the
 * memory, frameRendered() marks it as holding a picture and schedules a repaint, and paintEvent()
 * draws it unless a stored frame takes precedence. A new size seen by target(), or a new picture
 * area, blanks the image and clears that mark, so black shows until the next frame is reported.
 */
#include "media/mpv_video_surface.h"

#include <cstdlib>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPainter>

namespace kelvo {

void MpvVideoSurface::FreeBuffer::operator()(unsigned char* p) const
{
    // The memory comes from std::aligned_alloc, so it must go back through free, not delete.
    std::free(p);
}

MpvVideoSurface::MpvVideoSurface(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::NoFocus);
    setAutoFillBackground(false);
}

MpvVideoSurface::~MpvVideoSurface() = default;

MpvVideoSurface::Target MpvVideoSurface::target()
{
    const qreal ratio = devicePixelRatioF();
    const int width = qRound(this->width() * ratio);
    const int height = qRound(this->height() * ratio);
    if (width <= 0 || height <= 0)
        return {};
    if (image_.width() != width || image_.height() != height) {
        constexpr std::size_t alignment = 64;
        // Rounds a row up to a multiple of 64 bytes: 100 pixels take 400 bytes and get a stride of
        // 448. This also makes the total a multiple of the alignment, as aligned_alloc expects.
        const std::size_t stride = (std::size_t(width) * 4 + alignment - 1) / alignment * alignment;
        // The old memory is freed here while image_ still wraps it, so both outcomes below must
        // replace image_. Pointers handed out earlier become invalid too.
        buffer_.reset(static_cast<unsigned char*>(std::aligned_alloc(alignment, stride * std::size_t(height))));
        if (!buffer_) {
            image_ = QImage();
            return {};
        }
        image_ = QImage(buffer_.get(), width, height, qsizetype(stride), QImage::Format_RGB32);
        image_.setDevicePixelRatio(ratio);
        image_.fill(Qt::black);
        hasFrame_ = false;
    }
    if (area_ == QRectF(0, 0, 1, 1))
        return {buffer_.get(), std::size_t(image_.bytesPerLine()), width, height};
    const QRect part = areaIn(image_.size());
    if (part.isEmpty())
        return {};
    // Starts at the part's top left pixel but keeps the whole image's stride, so each row written
    // lands inside the part.
    return {buffer_.get() + std::size_t(part.y()) * std::size_t(image_.bytesPerLine()) + std::size_t(part.x()) * 4,
            std::size_t(image_.bytesPerLine()), part.width(), part.height()};
}

QRect MpvVideoSurface::areaIn(QSize box) const
{
    // Rounds outward, then clips to the box: the right half of a width of 101 starts at 50.5 and
    // becomes pixels 50 to 100.
    return QRectF(area_.x() * box.width(), area_.y() * box.height(), area_.width() * box.width(),
                  area_.height() * box.height())
        .toAlignedRect()
        .intersected(QRect(QPoint(0, 0), box));
}

void MpvVideoSurface::setPictureArea(const QRectF& part)
{
    if (part == area_)
        return;
    area_ = part;
    // What was drawn outside the new part goes.
    if (!image_.isNull())
        image_.fill(Qt::black);
    hasFrame_ = false;
    update();
}

void MpvVideoSurface::frameRendered()
{
    hasFrame_ = true;
    update();
}

void MpvVideoSurface::clearFrame()
{
    hasFrame_ = false;
    stored_ = QImage();
    update();
}

void MpvVideoSurface::showStoredFrame(const QImage& frame)
{
    stored_ = frame;
    stored_.setDevicePixelRatio(devicePixelRatioF());
    update();
}

void MpvVideoSurface::dropStoredFrame()
{
    if (stored_.isNull())
        return;
    stored_ = QImage();
    update();
}

void MpvVideoSurface::setMirrored(bool on)
{
    if (on == mirrored_)
        return;
    mirrored_ = on;
    update();
}

void MpvVideoSurface::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QImage& shown = stored_.isNull() ? image_ : stored_;
    if (stored_.isNull() && (!hasFrame_ || image_.isNull())) {
        painter.fillRect(rect(), Qt::black);
        return;
    }
    if (area_ != QRectF(0, 0, 1, 1)) {
        // The part alone, flipped about its own middle when mirrored; the
        // rest of the buffer is black.
        const QRect part = areaIn(size());
        painter.fillRect(rect(), Qt::black);
        if (mirrored_) {
            // Maps x to 2 * part.x + width - x: for a part at 50, 100 wide, 50 and 150 change
            // places.
            painter.translate(2 * part.x() + part.width(), 0);
            painter.scale(-1, 1);
        }
        // A stored frame was made at the part's own size.
        if (stored_.isNull())
            painter.drawImage(part, image_, areaIn(image_.size()));
        else
            painter.drawImage(part, stored_, stored_.rect());
        return;
    }
    if (mirrored_) {
        // A plain scale by -1: the painter copies the pixels in reverse
        // order, line by line, without filtering.
        painter.translate(width(), 0);
        painter.scale(-1, 1);
    }
    painter.drawImage(rect(), shown);
}

void MpvVideoSurface::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    emit resized();
}

void MpvVideoSurface::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        emit escapePressed();
        return;
    }
    // The pointer turns null when the target is destroyed; the comparison with this prevents
    // endless resending.
    if (keyTarget_ && keyTarget_ != this) {
        // Sent as a separate event so that its accepted state tells whether the target took the
        // key; otherwise normal handling follows.
        QKeyEvent handed(event->type(), event->key(), event->modifiers(), event->text(), event->isAutoRepeat(),
                         event->count());
        QCoreApplication::sendEvent(keyTarget_, &handed);
        if (handed.isAccepted()) {
            event->accept();
            return;
        }
    }
    QWidget::keyPressEvent(event);
}

}  // namespace kelvo
