/*
 * Opens a lesson window on a scripted video, drives it to a chosen starting state through the
 * window's own click handlers, and reads its multi-face buttons back as one comparable value.
 * facesOf runs each button's candidates through shownFace and then overrules the answer with "?"
 * where a hot spot and its picture disagree. PlaybackWindow builds and shows its harness in the
 * constructor, so bringTo works on a window that is already open. bringTo ends by clearing the
 * recorded video calls, so a test that looks at them afterwards does not see those of the setup.
 */
#include "widget/playback/playback_fixture.h"

#include "ui/lesson_list_box.h"
#include "ui/window_label.h"
#include "ui/window_picture.h"

namespace kelvo::test {

namespace {

// The one face shown among (name, hot spot or picture that makes it) pairs.
std::string shownFace(std::initializer_list<std::pair<const char*, const QWidget*>> faces)
{
    std::string shown;
    for (const auto& [name, control] : faces) {
        if (!isShown(control))
            continue;
        // A second visible control makes the face ambiguous: with pause and continue both visible,
        // shown already holds "pause" when continue is reached, and the answer is "?".
        if (!shown.empty())
            return "?";
        shown = name;
    }
    return shown.empty() ? "?" : shown;
}

}  // namespace

std::ostream& operator<<(std::ostream& out, const Faces& f)
{
    return out << "{pause " << f.pause << ", slow " << f.slow << ", mute " << f.mute << ", full screen "
               << f.fullScreen << ", rotate " << f.rotate << ", repeat one " << f.repeatOne << "}";
}

Faces facesOf(const frmSpell& w)
{
    // A face counts as shown when its hot spot and its picture both show; a
    // half-shown face reads as "?".
    auto both = [](const QWidget* a, const QWidget* b) { return isShown(a) == isShown(b); };
    Faces faces;
    faces.pause = shownFace({{"pause", w.pause}, {"continue", w.Pauseoff}, {"not available", w.PauseNot}});
    // Equal visibility is what counts, so a hidden hot spot passes as long as its picture is
    // hidden too; one stray picture turns the whole button into "?".
    if (!both(w.pause, w.Pauseimage) || !both(w.Pauseoff, w.Pauseoffimage) || !both(w.PauseNot, w.PauseNotimage))
        faces.pause = "?";
    faces.slow = shownFace({{"slow", w.SlowMotion}, {"normal speed", w.Slowoff}});
    if (!both(w.SlowMotion, w.Slowmotionimage) || !both(w.Slowoff, w.Slowoffimage))
        faces.slow = "?";
    faces.mute = shownFace({{"mute", w.Videomute}, {"sound on", w.videomuteoff}});
    if (!both(w.Videomute, w.VideomuteImage) || !both(w.videomuteoff, w.videomuteoffimage))
        faces.mute = "?";
    faces.fullScreen = shownFace({{"full screen", w.FullScreen}, {"not available", w.FullScreenNot}});
    if (!both(w.FullScreenLabel, w.FullScreen))
        faces.fullScreen = "?";
    faces.rotate = shownFace({{"rotate", w.Arepeat}, {"exit", w.Arepeatoff}});
    if (!both(w.Arepeat, w.Arepeatimage) || !both(w.Arepeatoff, w.Arepeatoffimage))
        faces.rotate = "?";
    faces.repeatOne = shownFace({{"repeat", w.Videoauto}, {"exit", w.Videoautoff}});
    if (!both(w.Videoauto, w.Videoautoimage) || !both(w.Videoautoff, w.videoautoffimage))
        faces.repeatOne = "?";
    return faces;
}

// The values are positional and must keep the field order of Faces.
Faces firstFaces() { return {"pause", "slow", "mute", "full screen", "rotate", "repeat"}; }

PlaybackWindow::PlaybackWindow(const std::string& build, int count, int listPos)
{
    demo::DemoOptions options;
    options.lessons = numberedLessons(count);
    options.listPos = listPos;
    harness_ = std::make_unique<LessonWindowHarness>(build, options);
    harness_->show();
}

std::string PlaybackWindow::videoPath(const std::string& code) const { return harness_->mediaFile(code + ".mpg"); }

std::string PlaybackWindow::codeOfEntry(int entry)
{
    // Entry 3 asks for four lessons and takes the last one's code, so a slot's code must not
    // depend on how many lessons are made.
    return numberedLessons(entry + 1).back().code;
}

void PlaybackWindow::select(int entry) { harness_->window().List1->setListIndex(entry); }

void bringTo(PlaybackWindow& p, Start start, Played played)
{
    frmSpell& w = p.w();
    const bool partway = played == Played::partway;
    // The length goes in before the switch, so handlers that start play already find it.
    if (partway)
        p.video().setLengthValue(1000);
    switch (start) {
    case Start::idle:
        break;
    case Start::playing:
        w.Label2_Click();
        if (partway)
            p.video().setPositionValue(120);
        break;
    case Start::paused:
        w.Label2_Click();
        // Set between start and pause, so the pause is taken at 120.
        if (partway)
            p.video().setPositionValue(120);
        w.pause_Click();
        break;
    case Start::slowMotion:
        w.Label2_Click();
        p.video().setPositionValue(120);
        w.SlowMotion_Click();
        break;
    case Start::rotateAll:
        w.Arepeat_Click();
        break;
    case Start::repeatOne:
        w.Videoauto_Click();
        break;
    case Start::offerShown:
        w.FullScreenLabel_Click();
        break;
    case Start::muted:
        w.Label2_Click();
        w.Videomute_Click();
        break;
    }
    p.video().clearCalls();
}

}  // namespace kelvo::test
