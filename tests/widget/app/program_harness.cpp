/*
 * Replaces the program's process-wide hooks for the life of one object: the measured screen, the
 * end of the process and the opener of the lesson window. The constructor installs them and the
 * destructor first deletes the windows, then removes the hooks, so that closing code never meets a
 * half-restored state. Since the hooks are global and capture this, only one harness may live at a
 * time.
 */
#include "widget/app/program_harness.h"

#include <filesystem>

#include <QApplication>
#include <QTest>
#include <QWidget>

#include "app/bare_lesson_window.h"
#include "program/program_control.h"
#include "app/window_registry.h"
#include "library/lesson_record.h"
#include "platform/install_paths.h"
#include "platform/screen_size.h"

namespace kelvo::test {

ProgramHarness::ProgramHarness(const BuildProfile& profile)
{
    setScreen(profile.screenSize.width, profile.screenSize.height);
    setProgramEndForTesting([this] { ++ends_; });
    setLessonWindowOpener([this](const BuildProfile& p, bool startGuard) -> QWidget* {
        lessonOpenings_.push_back(startGuard);
        // An open lesson window is shown again rather than doubled, but the opening is still
        // recorded.
        QWidget* window = lessonWindow();
        if (!window)
            window = new BareLessonWindow(p);
        window->show();
        return window;
    });
}

ProgramHarness::~ProgramHarness()
{
    // Every window the test made, closed or not (a closed window waits for
    // the event loop to delete it).
    qDeleteAll(QApplication::topLevelWidgets());
    setLessonWindowOpener(nullptr);
    setProgramEndForTesting(nullptr);
    setScreenPixelsForTesting(std::nullopt);
}

void ProgramHarness::setScreen(int width, int height) { setScreenPixelsForTesting(QSize(width, height)); }

void ProgramHarness::setStartFlag(const std::string& field)
{
    LessonRecord state;
    state.setStartFlag(field);
    // Blanks fill the records before the state record, which puts it at its numbered place;
    // numbers count from 1.
    std::string bytes(static_cast<std::size_t>(stateRecordNumber - 1) * LessonRecord::length, ' ');
    bytes += state.bytes();
    writeWholeFile(paths::databaseFile(), bytes);
}

void ProgramHarness::installStandIn(std::string_view build)
{
    const std::string path = paths::executableFile(build);
    // The mark is written under another name and then moved, so wasStarted never sees it half
    // made.
    writeWholeFile(path, "#!/bin/sh\necho started > \"$0.started.tmp\" && mv \"$0.started.tmp\" \"$0.started\"\n");
    std::filesystem::permissions(path, std::filesystem::perms::owner_all);
}

bool ProgramHarness::wasStarted(std::string_view build) const { return fileExists(paths::executableFile(build) + ".started"); }

bool ProgramHarness::waitForStart(std::string_view build, int timeoutMs) const
{
    return QTest::qWaitFor([&] { return wasStarted(build); }, timeoutMs);
}

void clickAt(QWidget* window, QPoint place)
{
    QWidget* target = window->childAt(place);
    if (!target)
        target = window;
    QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(window, place));
}

void clickCentreOf(QWidget* window, QWidget* control)
{
    clickAt(window, control->geometry().center());
}

}  // namespace kelvo::test
