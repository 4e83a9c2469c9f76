#pragma once
// A lesson window of one build on a temporary install root, driven through
// its window like a user: clicks go to the window at a place in twips and
// reach whatever control lies there.
#include <memory>
#include <string>
#include <vector>

#include <QPoint>

#include "builds/build_profile.h"
#include "player/lesson_window.h"
#include "support/scripted_video.h"
#include "support/temp_install_root.h"
#include "demo_library.h"

namespace kelvo::test {

const BuildProfile& profileNamed(const std::string& name);
std::vector<std::string> buildNames();

// Lessons "<level>-<n>" in slots 1 .. count, each with a description that
// names its slot; pictures for every lesson unless told otherwise.
std::vector<demo::DemoLesson> numberedLessons(int count);

class LessonWindowHarness {
public:
    // Writes the library (no videos) and opens the window; restarts are
    // counted instead of run.
    LessonWindowHarness(const std::string& build, const demo::DemoOptions& library);
    ~LessonWindowHarness();

    frmSpell& window() { return *window_; }
    ScriptedVideo& video() { return *video_; }
    TempInstallRoot& root() { return root_; }
    int restarts() const { return restarts_; }

    // Opens the window (runs its load) unless the constructor was told not to.
    void show();

    // A click of the left button at a place of the client area, in twips or pixels.
    void clickTwips(int left, int top);
    void clickPixels(QPoint point);
    // The control a click at a place reaches, by name ("" for the window itself).
    std::string controlAtTwips(int left, int top) const;
    std::string controlAtPixels(QPoint point) const;
    // Centre of a control in pixels of the client area.
    QPoint centreOf(const QWidget* control) const;
    void click(const QWidget* control) { clickPixels(centreOf(control)); }

    std::string databaseBytes() const;
    // Replaces every slot of the database with the empty mark (the state record stays).
    void emptyEverySlot();
    std::string mediaFile(const std::string& name) const { return root_.file("av/" + name); }

private:
    TempInstallRoot root_;
    std::unique_ptr<frmSpell> window_;
    ScriptedVideo* video_ = nullptr;
    int restarts_ = 0;
};

// Bytes of record n of a database.
std::string recordBytes(const std::string& database, int recordNumber);
// Code field of slot n, trimmed.
std::string slotCode(const std::string& database, int slot);

}  // namespace kelvo::test
