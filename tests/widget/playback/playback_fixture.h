#pragma once
// A lesson window on the scripted video component, opened on numbered
// lessons, with the faces of its multi-face buttons read back as one value.
#include <memory>
#include <ostream>
#include <string>

#include "player/button_faces.h"
#include "widget/lesson_window/lesson_window_fixture.h"

namespace kelvo::test {

// The face each multi-face button shows; "?" when none or more than one shows.
struct Faces {
    std::string pause, slow, mute, fullScreen, rotate, repeatOne;
    bool operator==(const Faces&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Faces& faces);
Faces facesOf(const frmSpell& w);

// Every button on the face it shows when the window opens.
Faces firstFaces();

class PlaybackWindow {
public:
    // `count` numbered lessons, the saved list position `listPos`.
    PlaybackWindow(const std::string& build, int count, int listPos = 0);

    frmSpell& w() { return harness_->window(); }
    ScriptedVideo& video() { return harness_->video(); }
    LessonWindowHarness& harness() { return *harness_; }
    // The path the window gives the video component for a lesson's video.
    std::string videoPath(const std::string& code) const;
    // Code of list entry i: numbered lessons hold slot i + 1.
    static std::string codeOfEntry(int entry);
    void select(int entry);

private:
    std::unique_ptr<LessonWindowHarness> harness_;
};

// Where a case starts from before its click or key.
enum class Start { idle, playing, paused, slowMotion, rotateAll, repeatOne, offerShown, muted };
// How far a started lesson has played: the buttons' cases leave the scripted
// video where play leaves it; the keys' cases give it a length of 1000 ms and
// stand 120 ms in, so steps and seeks have room on both sides. Slow motion
// always starts 120 ms in.
enum class Played { asStarted, partway };
// Brings the window to `start` and clears the video's calls.
void bringTo(PlaybackWindow& p, Start start, Played played = Played::asStarted);

}  // namespace kelvo::test
