#pragma once
// The one place where the window hangs what it draws over the video's
// picture (a badge today; counts and a second picture later): a clear widget
// the size of the picture as shown, in the window and in full screen alike.
// In the window it lies over the container's box as the container's sibling,
// so that what it holds shows there also while the container is hidden (no
// video loaded), as anything the window drew over its video area always did;
// a container without a parent holds it itself. For full screen it moves into
// the full-screen window and covers it whole, and comes back with the picture.
// It takes neither the mouse nor the keys: clicks, right-clicks, drops and
// keys go to what lies under it. Empty, it changes no pixel; the picture's
// mirror flips only the frame drawn under it, never what lies on it.
#include <QObject>
#include <QPointer>

class QWidget;

namespace kelvo {

class PictureOverlay final : public QObject {
    Q_OBJECT

public:
    explicit PictureOverlay(QWidget* container);
    ~PictureOverlay() override;
    PictureOverlay(const PictureOverlay&) = delete;
    PictureOverlay& operator=(const PictureOverlay&) = delete;

    // The overlay, made on first use; asked for, it comes to the top of what
    // lies over the picture.
    QWidget* widget();
    // Over the whole of `surface` (the full-screen window); null: back over the container.
    void cover(QWidget* surface);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void place();

    QPointer<QWidget> container_;
    QPointer<QWidget> fullScreen_;
    QPointer<QWidget> widget_;
};

}  // namespace kelvo
