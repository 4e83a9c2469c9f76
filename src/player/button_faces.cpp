#include "player/button_faces.h"

#include <initializer_list>

#include "player/lesson_window.h"
#include "ui/screen_reader.h"
#include "ui/window_label.h"
#include "ui/window_picture.h"

namespace kelvo {

namespace {

// Hides the other faces first, then shows the chosen one, so no moment shows
// two faces of one button. True when the chosen face was not showing before.
bool showOnly(std::initializer_list<QWidget*> shown, std::initializer_list<QWidget*> hidden)
{
    const bool changed = !isShown(*shown.begin());
    for (QWidget* control : hidden)
        showControl(control, false);
    for (QWidget* control : shown)
        showControl(control, true);
    return changed;
}

// Screen readers hear the mode a face change stands for.
void announceWhen(bool changed, frmSpell& w, const char* mode)
{
    if (changed)
        announceToScreenReaders(w, QString::fromLatin1(mode));
}

}  // namespace

void showPauseFace(frmSpell& w, PauseFace face)
{
    switch (face) {
    case PauseFace::pause: {
        // Back from paused is playing again; back from not available is no news.
        const bool wasPaused = isShown(w.Pauseoff);
        showOnly({w.pause, w.Pauseimage}, {w.Pauseoff, w.Pauseoffimage, w.PauseNot, w.PauseNotimage});
        announceWhen(wasPaused, w, "Playing");
        break;
    }
    case PauseFace::resume:
        announceWhen(showOnly({w.Pauseoff, w.Pauseoffimage}, {w.pause, w.Pauseimage, w.PauseNot, w.PauseNotimage}), w,
                     "Paused");
        break;
    case PauseFace::notAvailable:
        showOnly({w.PauseNot, w.PauseNotimage}, {w.pause, w.Pauseimage, w.Pauseoff, w.Pauseoffimage});
        break;
    }
}

void showSlowFace(frmSpell& w, SlowFace face)
{
    if (face == SlowFace::slow)
        announceWhen(showOnly({w.SlowMotion, w.Slowmotionimage}, {w.Slowoff, w.Slowoffimage}), w, "Normal speed");
    else
        announceWhen(showOnly({w.Slowoff, w.Slowoffimage}, {w.SlowMotion, w.Slowmotionimage}), w, "Slow motion");
}

void showMuteFace(frmSpell& w, MuteFace face)
{
    if (face == MuteFace::mute)
        announceWhen(showOnly({w.Videomute, w.VideomuteImage}, {w.videomuteoff, w.videomuteoffimage}), w, "Sound on");
    else
        announceWhen(showOnly({w.videomuteoff, w.videomuteoffimage}, {w.Videomute, w.VideomuteImage}), w, "Sound off");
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
    const bool wasOn = isShown(w.Arepeatoff);
    if (face == RotateFace::rotate)
        showOnly({w.Arepeat, w.Arepeatimage}, {w.Arepeatoff, w.Arepeatoffimage});
    else
        showOnly({w.Arepeatoff, w.Arepeatoffimage}, {w.Arepeat, w.Arepeatimage});
    announceWhen(wasOn != (face == RotateFace::exit), w, wasOn ? "Rotate all lessons off" : "Rotate all lessons on");
}

void showRepeatOneFace(frmSpell& w, RepeatOneFace face)
{
    const bool wasOn = isShown(w.Videoautoff);
    if (face == RepeatOneFace::repeat)
        showOnly({w.Videoauto, w.Videoautoimage}, {w.Videoautoff, w.videoautoffimage});
    else
        showOnly({w.Videoautoff, w.videoautoffimage}, {w.Videoauto, w.Videoautoimage});
    announceWhen(wasOn != (face == RepeatOneFace::exit), w, wasOn ? "Repeat one lesson off" : "Repeat one lesson on");
}

void showFullScreenOffer(frmSpell& w)
{
    showControl(w.FullScreenEsc, true);
    showControl(w.FullScreenImage, true);
}

}  // namespace kelvo
