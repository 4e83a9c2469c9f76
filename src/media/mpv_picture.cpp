/*
 * Routes the engine's picture to one of two surfaces: the container, or a full-screen window while
 * that is visible. New frames and redraws both pass through drawInto, which lets the engine write
 * into the active surface's pixels and then tells that surface. A stored frame can stand in for
 * the engine's picture, and two flags track when it goes. Mirroring and picture area are
 * remembered here so that a full-screen window made later starts with them.
 */
#include "media/mpv_picture.h"

#include <utility>

#include <QGuiApplication>
#include <QScreen>

#include "media/mpv_handle.h"
#include "media/picture_overlay.h"
#include "media/mpv_video_surface.h"

namespace kelvo {

MpvPicture::MpvPicture(MpvHandle& engine, std::function<bool()> hasVideo)
    : engine_(engine), hasVideo_(std::move(hasVideo)), surface_(new MpvVideoSurface)
{
    surface_->setObjectName(QStringLiteral("MediaPlayer1"));
    connect(surface_, &MpvVideoSurface::resized, this, &MpvPicture::redraw);
    overlay_ = std::make_unique<PictureOverlay>(surface_.data());
}

MpvPicture::~MpvPicture()
{
    // First, while the surfaces it watches are whole.
    overlay_.reset();
    // Made without a parent, so nothing else in this class frees it; null if full screen was never
    // used.
    delete fullScreen_;
    // The window may hold the container as its child and have deleted it already.
    delete surface_.data();
}

QWidget* MpvPicture::container() const
{
    return surface_.data();
}

QWidget* MpvPicture::overlay()
{
    return overlay_->widget();
}

QWidget* MpvPicture::fullScreenWindow() const
{
    return fullScreen_ && fullScreen_->isVisible() ? fullScreen_ : nullptr;
}

// Null once the container has been deleted while full screen is not visible, so callers check the
// result.
MpvVideoSurface* MpvPicture::activeSurface() const
{
    if (fullScreen_ && fullScreen_->isVisible())
        return fullScreen_;
    return surface_.data();
}

void MpvPicture::drawOfferedFrame()
{
    // Every frame the engine offers is drawn, also while a load is under way:
    // the engine waits for it before it goes on.
    if (engine_.newFrameOffered())
        drawInto(activeSurface());
}

void MpvPicture::redraw()
{
    if (hasVideo_())
        drawInto(activeSurface());
}

void MpvPicture::drawInto(MpvVideoSurface* surface)
{
    if (!surface || !engine_.canRender())
        return;
    const MpvVideoSurface::Target target = surface->target();
    if (target.pixels && engine_.render(target.pixels, target.stride, target.width, target.height)) {
        // Counts successful draws, repeats from redraw included, not distinct video frames.
        ++framesRendered_;
        surface->frameRendered();
        // Reached only after a successful render, so a failed one leaves the stored frame up and
        // the return still pending.
        if (std::exchange(returnOnNextFrame_, false))
            dropStored();
    }
}

QSize MpvPicture::shownSize() const
{
    const MpvVideoSurface* surface = activeSurface();
    if (!surface)
        return {};
    // Scaled and rounded before the area is taken: 801 x 450 at ratio 1.25 becomes 1001 x 563.
    const qreal ratio = surface->devicePixelRatioF();
    // Side by side, only the lesson's half.
    return surface->areaIn(QSize(qRound(surface->width() * ratio), qRound(surface->height() * ratio))).size();
}

void MpvPicture::showStored(const QImage& frame)
{
    showsStored_ = true;
    // Cancels a return still pending, or the engine's next draw would drop this new frame.
    returnOnNextFrame_ = false;
    if (MpvVideoSurface* surface = activeSurface())
        surface->showStoredFrame(frame);
}

void MpvPicture::returnToEngine()
{
    if (showsStored_)
        returnOnNextFrame_ = true;
}

void MpvPicture::dropStored()
{
    // Both surfaces are emptied because the stored frame may have gone to one before the picture
    // switched to the other.
    showsStored_ = false;
    if (surface_)
        surface_->dropStoredFrame();
    if (fullScreen_)
        fullScreen_->dropStoredFrame();
}

void MpvPicture::clear()
{
    showsStored_ = returnOnNextFrame_ = false;
    if (surface_)
        surface_->clearFrame();
    if (fullScreen_)
        fullScreen_->clearFrame();
}

void MpvPicture::setMirrored(bool on)
{
    mirrored_ = on;
    if (surface_)
        surface_->setMirrored(on);
    if (fullScreen_)
        fullScreen_->setMirrored(on);
}

void MpvPicture::setPictureArea(const QRectF& part)
{
    if (part == area_)
        return;
    area_ = part;
    if (surface_)
        surface_->setPictureArea(part);
    if (fullScreen_)
        fullScreen_->setPictureArea(part);
    redraw();
}

void MpvPicture::showFullScreen()
{
    if (!fullScreen_) {
        fullScreen_ = new MpvVideoSurface;
        fullScreen_->setObjectName(QStringLiteral("MediaPlayer1FullScreen"));
        fullScreen_->setFocusPolicy(Qt::StrongFocus);
        connect(fullScreen_, &MpvVideoSurface::resized, this, &MpvPicture::redraw);
        connect(fullScreen_, &MpvVideoSurface::escapePressed, this, &MpvPicture::escapePressed);
        fullScreen_->setMirrored(mirrored_);
        fullScreen_->setPictureArea(area_);
    }
    // Keys other than Esc go on to the window the picture left.
    fullScreen_->setKeyTarget(surface_ ? surface_->window() : nullptr);
    // Looked up on each call, so full screen opens on the monitor the window is on now.
    QScreen* screen = surface_ && surface_->window() ? surface_->window()->screen() : QGuiApplication::primaryScreen();
    if (screen)
        fullScreen_->setGeometry(screen->geometry());
    overlay_->cover(fullScreen_);
    fullScreen_->showFullScreen();
    fullScreen_->raise();
    fullScreen_->activateWindow();
    fullScreen_->setFocus(Qt::OtherFocusReason);
    // Must follow the show: until the window is visible, activeSurface still picks the container.
    redraw();
}

void MpvPicture::hideFullScreen()
{
    if (!fullScreen_ || fullScreen_->isHidden())
        return;
    fullScreen_->hide();
    overlay_->cover(nullptr);
    // A container without a parent is its own window, and then there is no host to activate.
    if (surface_ && surface_->window() && surface_->window() != surface_)
        surface_->window()->activateWindow();
    // The container got no frames while full screen showed, so it needs the current one now.
    redraw();
}

}  // namespace kelvo
