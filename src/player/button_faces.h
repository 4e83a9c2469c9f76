#pragma once
// The faces of the lesson window's multi-face buttons. A button shows one face
// at a time: showing a face shows its hot spot and its picture and hides the
// hot spots and pictures of the button's other faces. The repeat modes and
// slow motion are read back from the faces shown (frmSpell::rotateAllOn and
// friends), so these functions are the only place that switches them.
namespace kelvo {

class frmSpell;

enum class PauseFace { pause, resume, notAvailable };    // pause, Pauseoff, PauseNot
enum class SlowFace { slow, normalSpeed };                // SlowMotion, Slowoff
enum class MuteFace { mute, soundOn };                    // Videomute, videomuteoff
enum class FullScreenFace { fullScreen, notAvailable };  // FullScreenLabel + FullScreen, FullScreenNot
enum class RotateFace { rotate, exit };                   // Arepeat, Arepeatoff
enum class RepeatOneFace { repeat, exit };                // Videoauto, Videoautoff

void showPauseFace(frmSpell& w, PauseFace face);
void showSlowFace(frmSpell& w, SlowFace face);
void showMuteFace(frmSpell& w, MuteFace face);
void showFullScreenFace(frmSpell& w, FullScreenFace face);
void showRotateFace(frmSpell& w, RotateFace face);
void showRepeatOneFace(frmSpell& w, RepeatOneFace face);

// The full-screen offer: FullScreenEsc over its picture FullScreenImage.
void showFullScreenOffer(frmSpell& w);

}  // namespace kelvo
