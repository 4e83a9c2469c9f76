// The playback buttons, the repeat modes, the stepping timer Timer4, the video
// component's events, Repoff and the window's unload.
//
// Not written yet: every handler below is an empty slot, and
// connectPlaybackHandlers wires only Timer4 and the two media events to
// them. The controls, their faces and Timer4 exist already (layout tables);
// the handlers that call stop_Click and Repoff (sort, deletion, notes) work
// without their effects until these are filled in.
#include <QTimer>

#include "player/lesson_window.h"
#include "player/video_component.h"
#include "player/window_label.h"

namespace kelvo {

void frmSpell::connectPlaybackHandlers()
{
    connect(Timer4, &QTimer::timeout, this, &frmSpell::Timer4_Timer);
    connect(MediaPlayer1, &VideoComponent::endOfPlayback, this, &frmSpell::MediaPlayer1_EndOfStream);
    connect(MediaPlayer1, &VideoComponent::playStateChanged, this, &frmSpell::MediaPlayer1_PlayStateChange);
}

void frmSpell::Label2_Click() {}
void frmSpell::stop_Click() {}
void frmSpell::pause_Click() {}
void frmSpell::Pauseoff_Click() {}
void frmSpell::Rewind_Click() {}
void frmSpell::Forward_Click() {}
void frmSpell::Videomute_Click() {}
void frmSpell::videomuteoff_Click() {}
void frmSpell::SlowMotion_Click() {}
void frmSpell::Slowoff_Click() {}
void frmSpell::FullScreenLabel_Click() {}
void frmSpell::FullScreenEsc_Click() {}
void frmSpell::Videoauto_Click() {}
void frmSpell::Videoautoff_Click() {}
void frmSpell::Arepeat_Click() {}
void frmSpell::Arepeatoff_Click() {}
void frmSpell::Label4_Click() {}
void frmSpell::Timer4_Timer() {}
void frmSpell::MediaPlayer1_EndOfStream(int) {}
void frmSpell::MediaPlayer1_PlayStateChange(int, int) {}
void frmSpell::Repoff() {}
void frmSpell::Form_Unload() {}

}  // namespace kelvo
