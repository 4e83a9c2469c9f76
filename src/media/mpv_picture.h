#pragma once
// Where the video's picture goes: the container the window shows, and for
// full screen a top-level window of its own over the whole screen (with the
// software renderer a plain widget can move freely; nothing is reparented).
// Frames the engine offers are drawn into whichever of the two shows.
#include <functional>
#include <memory>

#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QSize>

class QImage;
class QWidget;

namespace kelvo {

class MpvHandle;
class MpvVideoSurface;
class PictureOverlay;

class MpvPicture final : public QObject {
    Q_OBJECT

public:
    // hasVideo: whether a file is loaded, so that a redraw has a frame to draw.
    MpvPicture(MpvHandle& engine, std::function<bool()> hasVideo);
    ~MpvPicture() override;

    QWidget* container() const;
    // What the window draws over the picture: over the container, or over
    // the full-screen window while that shows.
    QWidget* overlay();
    // The full-screen window while it shows, else null.
    QWidget* fullScreenWindow() const;
    int framesRendered() const { return framesRendered_; }

    void drawOfferedFrame();  // draws the frame the engine offers, if it has a new one
    void redraw();            // draws the current frame again: after a resize or a move
    void clear();             // nothing loaded: black
    void showFullScreen();
    void hideFullScreen();
    // The picture as shown, in device pixels: what the frame store stores.
    QSize shownSize() const;
    // Shows a stored frame instead of the engine's, until returnToEngine.
    void showStored(const QImage& frame);
    // The engine's frames show again from the next one it draws (the one it
    // holds now may be from before the stored frames).
    void returnToEngine();
    // Both surfaces draw the picture flipped left to right.
    void setMirrored(bool on);
    // Both surfaces fit the picture into this part of themselves (fractions).
    void setPictureArea(const QRectF& part);
    QRectF pictureArea() const { return area_; }

signals:
    void escapePressed();  // Esc in the full-screen window

private:
    MpvVideoSurface* activeSurface() const;
    void drawInto(MpvVideoSurface* surface);
    void dropStored();

    MpvHandle& engine_;
    std::function<bool()> hasVideo_;
    QPointer<MpvVideoSurface> surface_;      // the container; its window may delete it
    std::unique_ptr<PictureOverlay> overlay_;
    MpvVideoSurface* fullScreen_ = nullptr;  // made on first use
    int framesRendered_ = 0;
    bool showsStored_ = false;
    bool returnOnNextFrame_ = false;
    bool mirrored_ = false;
    QRectF area_{0, 0, 1, 1};
};

}  // namespace kelvo
