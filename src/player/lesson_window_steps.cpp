// Steps the lesson window's handlers share.
#include <QPlainTextEdit>
#include <QPushButton>

#include "player/lesson_window.h"
#include "media/video_component.h"
#include "ui/window_label.h"
#include "ui/window_picture.h"

namespace kelvo {

// Handlers call these steps to put groups of controls, or the video, back to rest. This one only
// hides the offer; FullScreenOn keeps its value.
void frmSpell::withdrawFullScreenOffer()
{
    showControl(FullScreenEsc, false);
    showControl(FullScreenImage, false);
}

void frmSpell::closeNotesEditor()
{
    // Whatever was typed is dropped here without being saved.
    Text3->clear();
    showControl(Text3, false);
    showControl(Command1, false);
    showControl(Command2, false);
    showControl(Helptext, true);
    showControl(HelpTextimage, true);
    showControl(Label8, true);
    showControl(Label8image, true);
}

void frmSpell::hideDeletionPrompt()
{
    showControl(Wordel, false);
    showControl(Wordelyes, false);
    showControl(Wordelno, false);
    showControl(WordNo, false);
}

// List1_Click uses releaseVideo alone and hides the container itself, after pics.
void frmSpell::unloadVideo()
{
    releaseVideo();
    MediaPlayer1->setContainerVisible(false);
}

void frmSpell::releaseVideo()
{
    cancelCountIn();
    MediaPlayer1->setFile(QString());
    MediaPlayer1->close();
    for (const int feature : VideoComponent::featuresOffAtUnload)
        MediaPlayer1->setFeature(feature, false);
    // These come after the close: showTake asks whether a video is loaded, and before it could
    // still show the take.
    showCounts();
    showTake();
}

}  // namespace kelvo
