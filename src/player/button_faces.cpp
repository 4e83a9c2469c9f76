#include "player/button_faces.h"

#include <initializer_list>

#include "player/lesson_window.h"
#include "ui/window_label.h"
#include "ui/window_picture.h"

namespace kelvo {

namespace {

// Hides the other faces first, then shows the chosen one, so no moment shows
// two faces of one button.
void showOnly(std::initializer_list<QWidget*> shown, std::initializer_list<QWidget*> hidden)
{
    for (QWidget* control : hidden)
        showControl(control, false);
    for (QWidget* control : shown)
        showControl(control, true);
}

}  // namespace

void showPauseFace(frmSpell& w, PauseFace face)
{
    switch (face) {
    case PauseFace::pause:
        showOnly({w.pause, w.Pauseimage}, {w.Pauseoff, w.Pauseoffimage, w.PauseNot, w.PauseNotimage});
        break;
    case PauseFace::resume:
        showOnly({w.Pauseoff, w.Pauseoffimage}, {w.pause, w.Pauseimage, w.PauseNot, w.PauseNotimage});
        break;
    case PauseFace::notAvailable:
        showOnly({w.PauseNot, w.PauseNotimage}, {w.pause, w.Pauseimage, w.Pauseoff, w.Pauseoffimage});
        break;
    }
}

void showSlowFace(frmSpell& w, SlowFace face)
{
    if (face == SlowFace::slow)
        showOnly({w.SlowMotion, w.Slowmotionimage}, {w.Slowoff, w.Slowoffimage});
    else
        showOnly({w.Slowoff, w.Slowoffimage}, {w.SlowMotion, w.Slowmotionimage});
}

void showMuteFace(frmSpell& w, MuteFace face)
{
    if (face == MuteFace::mute)
        showOnly({w.Videomute, w.VideomuteImage}, {w.videomuteoff, w.videomuteoffimage});
    else
        showOnly({w.videomuteoff, w.videomuteoffimage}, {w.Videomute, w.VideomuteImage});
}

void showFullScreenFace(frmSpell& w, FullScreenFace face)
{
    // The not-available face is a picture alone: nothing at the place takes a click.
    if (face == FullScreenFace::fullScreen)
        showOnly({w.FullScreenLabel, w.FullScreen}, {w.FullScreenNot});
    else
        showOnly({w.FullScreenNot}, {w.FullScreenLabel, w.FullScreen});
}

void showRotateFace(frmSpell& w, RotateFace face)
{
    if (face == RotateFace::rotate)
        showOnly({w.Arepeat, w.Arepeatimage}, {w.Arepeatoff, w.Arepeatoffimage});
    else
        showOnly({w.Arepeatoff, w.Arepeatoffimage}, {w.Arepeat, w.Arepeatimage});
}

void showRepeatOneFace(frmSpell& w, RepeatOneFace face)
{
    if (face == RepeatOneFace::repeat)
        showOnly({w.Videoauto, w.Videoautoimage}, {w.Videoautoff, w.videoautoffimage});
    else
        showOnly({w.Videoautoff, w.videoautoffimage}, {w.Videoauto, w.Videoautoimage});
}

void showFullScreenOffer(frmSpell& w)
{
    showControl(w.FullScreenEsc, true);
    showControl(w.FullScreenImage, true);
}

}  // namespace kelvo
