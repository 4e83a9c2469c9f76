// The lesson window's keys. Each runs the handler its button runs, or a
// practice tool; none takes what the list uses (Up, Down, Page Up, Page
// Down, Home, End, Enter and the jump by first letter, so no letter from A
// to I) nor what is typed into the notes editor.
#include <QKeyEvent>
#include <QPlainTextEdit>

#include "media/video_component.h"
#include "player/lesson_window.h"
#include "player/playback_steps.h"
#include "ui/key_sheet.h"
#include "ui/lesson_list_box.h"
#include "ui/window_label.h"

namespace kelvo {

namespace {

const KeySheet::Rows& keyRows()
{
    static const KeySheet::Rows rows = {
        {QStringLiteral("Space"), QStringLiteral("Pause or continue; plays the lesson when none is loaded")},
        {QStringLiteral("Left / Right"), QStringLiteral("Rewind / forward a little")},
        {QStringLiteral(", / ."), QStringLiteral("Pause, then one frame back / forward")},
        {QStringLiteral("S"), QStringLiteral("Slow motion / normal speed")},
        {QStringLiteral("[ / ]"), QStringLiteral("Practice speed one step slower / faster (0.5\u00d7 to 1.25\u00d7)")},
        {QStringLiteral("Backspace"), QStringLiteral("Practice speed back to 1\u00d7")},
        {QStringLiteral("M"), QStringLiteral("Mirror the picture on / off")},
        {QStringLiteral("L"), QStringLiteral("Loop: start A here, then end B here, then loop off")},
        {QStringLiteral("K"), QStringLiteral("Counts over the video on / off (loops then run in whole cycles)")},
        {QStringLiteral("T"), QStringLiteral("Tap the beat: four taps or more, the first on a 1")},
        // One row for both, so that the sheet still fits the smallest build's video area.
        {QStringLiteral("Y, < / >"), QStringLiteral("Your take's view; a frame back / on")},
        {QStringLiteral("? or F1"), QStringLiteral("This sheet")},
        {QStringLiteral("Up, Down, Home, End"), QStringLiteral("Move in the lesson list; a letter jumps to its level")},
        {QStringLiteral("Right-click the video"), QStringLiteral("The practice tools, and resuming where you left off")},
    };
    return rows;
}

}  // namespace

void frmSpell::showKeySheet()
{
    // The sheet is drawn over the window's video area, which the full-screen
    // picture covers.
    if (MediaPlayer1->pictureMode() == VideoComponent::FullScreenMode)
        return;
    if (!keySheet)
        keySheet = new KeySheet(QStringLiteral("keySheet"), keyRows(), this);
    keySheet->open(videoArea());
}

// Space: a click on the face shown at the pause place.
void frmSpell::spaceKey()
{
    if (!videoLoaded(*MediaPlayer1)) {
        Label2_Click();
        return;
    }
    if (isShown(pause))
        pause_Click();
    else if (isShown(Pauseoff))
        Pauseoff_Click();
    // The not-available face answers no click.
}

// S: a click on the face shown at the slow-motion place.
void frmSpell::slowKey()
{
    if (isShown(Slowoff))
        Slowoff_Click();
    else
        SlowMotion_Click();
}

bool frmSpell::windowKey(int key, Qt::KeyboardModifiers modifiers)
{
    // Keys with Ctrl, Alt or Meta belong to the system and the controls; Shift
    // makes "?" on most keyboards.
    if (modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    if (Text3->hasFocus())
        return false;
    switch (key) {
    case Qt::Key_Space: spaceKey(); return true;
    case Qt::Key_Left: Rewind_Click(); return true;
    case Qt::Key_Right: Forward_Click(); return true;
    case Qt::Key_Comma: stepOneFrame(-1); return true;
    case Qt::Key_Period: stepOneFrame(+1); return true;
    case Qt::Key_S: slowKey(); return true;
    case Qt::Key_BracketLeft: stepPracticeSpeed(-1); return true;
    case Qt::Key_BracketRight: stepPracticeSpeed(+1); return true;
    case Qt::Key_Backspace: setPracticeSpeed(normalPracticeSpeed); return true;
    case Qt::Key_M: toggleMirror(); return true;
    case Qt::Key_L: loopKey(); return true;
    case Qt::Key_K: countsKey(); return true;
    case Qt::Key_T: tapKey(); return true;
    case Qt::Key_Y: takeViewKey(); return true;
    case Qt::Key_Less: shiftTake(-1); return true;
    case Qt::Key_Greater: shiftTake(+1); return true;
    case Qt::Key_Question:
    case Qt::Key_F1: showKeySheet(); return true;
    default: return false;
    }
}

void frmSpell::keyPressEvent(QKeyEvent* event)
{
    // Keys no control took: the window's own, whatever has the focus.
    if (windowKey(event->key(), event->modifiers())) {
        event->accept();
        return;
    }
    FixedWindow::keyPressEvent(event);
}

bool frmSpell::eventFilter(QObject* watched, QEvent* event)
{
    // The list would take Space, Left, Right and the punctuation keys for its
    // own search; the window's keys go to the window first and the rest on to
    // the list.
    if (watched == List1 && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (windowKey(key->key(), key->modifiers()))
            return true;
    }
    return FixedWindow::eventFilter(watched, event);
}

}  // namespace kelvo
