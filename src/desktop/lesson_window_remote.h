#pragma once
// What the desktop's media controls see of the lesson window and what they
// may do with it. Every action runs the handler of the matching button, and
// only when that button's face shows, exactly as a click on it would.
#include <optional>
#include <string>

#include <QString>

namespace kelvo {

class frmSpell;

enum class RemoteStatus { Playing, Paused, Stopped };

// Playing while the video plays or slow motion steps; Paused while the
// video holds its picture; Stopped otherwise.
RemoteStatus remoteStatus(const frmSpell& window);

struct RemoteLesson {
    std::string code;     // trimmed code, as the list shows it
    QString description;  // the description line
    QString picturePath;  // av/<code>.jpg when present, else ""
};

// The lesson the window shows; nothing when no lesson is selected.
std::optional<RemoteLesson> remoteLesson(const frmSpell& window);

// The buttons: play/pause (the pause place's face; play once when nothing
// plays), play, pause, stop, next and previous lesson.
void remotePlayPause(frmSpell& window);
void remotePlay(frmSpell& window);
void remotePause(frmSpell& window);
void remoteStop(frmSpell& window);
void remoteNext(frmSpell& window);
void remotePrevious(frmSpell& window);

}  // namespace kelvo
