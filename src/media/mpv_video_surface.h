#pragma once
// The plain widget that shows the video: libmpv's software renderer draws each
// frame into this widget's own memory buffer, and paintEvent copies that buffer
// to the screen. It works with or without a display, and grab() returns the
// frame shown. The same class serves as the full-screen window, which takes
// one key of its own, Esc, and hands every other key to the window the video
// came from, so that the lesson window's keys work in full screen too.
#include <cstddef>
#include <memory>

#include <QImage>
#include <QPointer>
#include <QRectF>
#include <QWidget>

namespace kelvo {

class MpvVideoSurface final : public QWidget {
    Q_OBJECT

public:
    // The part of a box of this size the picture is fitted into.
    QRect areaIn(QSize box) const;
    explicit MpvVideoSurface(QWidget* parent = nullptr);
    ~MpvVideoSurface() override;

    // The memory the renderer draws into: the widget's size in device pixels,
    // lines aligned to 64 bytes as the software renderer prefers them, pixels
    // as QImage::Format_RGB32 (the format Qt paints from without converting).
    struct Target {
        void* pixels = nullptr;
        std::size_t stride = 0;
        int width = 0, height = 0;
    };
    Target target();
    void frameRendered();  // the target holds a new frame: repaint
    void clearFrame();     // nothing loaded: black
    // A frame from the frame store, painted instead of the renderer's until
    // dropped; the renderer goes on drawing into the widget's memory meanwhile.
    void showStoredFrame(const QImage& frame);
    void dropStoredFrame();
    bool showsStoredFrame() const { return !stored_.isNull(); }
    // Draws the frame flipped left to right: the same frame, only drawn the
    // other way round, so nothing is decoded or rendered again.
    void setMirrored(bool on);
    bool mirrored() const { return mirrored_; }
    // The renderer draws into this part of the widget (fractions of its
    // size); the rest stays black. The mirror flips within the part.
    void setPictureArea(const QRectF& part);
    // The widget that gets the keys this one does not take (none: they go
    // the usual way, to the parents).
    void setKeyTarget(QWidget* target) { keyTarget_ = target; }

signals:
    void resized();
    void escapePressed();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // The part in pixels of a box of this size.

    struct FreeBuffer {
        void operator()(unsigned char* p) const;
    };
    std::unique_ptr<unsigned char, FreeBuffer> buffer_;
    QImage image_;  // wraps buffer_
    QImage stored_;
    bool hasFrame_ = false;
    bool mirrored_ = false;
    QRectF area_{0, 0, 1, 1};
    QPointer<QWidget> keyTarget_;
};

}  // namespace kelvo
