/*
 * Sets up a demo library on disk, opens a lesson window on it with a scripted video, and lets
 * tests click the window and read back what it saved. The library is written before the window is
 * made. show() must come before any click, since the platform window that clicks go through exists
 * only then. Places in twips are converted and follow the pixel path. The database is read from
 * disk on each request, so tests see what was really written.
 */
#include "widget/lesson_window/lesson_window_fixture.h"

#include <stdexcept>

#include <QApplication>
#include <QTest>

#include "library/lesson_record.h"
#include "ui/window_controls.h"

namespace kelvo::test {

const BuildProfile& profileNamed(const std::string& name)
{
    if (name == "kelvo")
        return kelvoProfile();
    if (name == "kelvo1")
        return kelvo1Profile();
    if (name == "kelvo2")
        return kelvo2Profile();
    throw std::invalid_argument("no build " + name);
}

std::vector<std::string> buildNames() { return {"kelvo", "kelvo1", "kelvo2"}; }

std::vector<demo::DemoLesson> numberedLessons(int count)
{
    std::vector<demo::DemoLesson> lessons;
    for (int slot = 1; slot <= count; ++slot) {
        const char level = static_cast<char>('A' + (slot - 1) % 9);
        lessons.push_back({slot, std::string(1, level) + "-" + std::to_string(slot),
                           "Lesson in slot " + std::to_string(slot), 1.0, ""});
    }
    return lessons;
}

LessonWindowHarness::LessonWindowHarness(const std::string& build, const demo::DemoOptions& library)
{
    demo::DemoOptions options = library;
    // Overrides whatever the caller asked for.
    options.videos = false;
    // A constructor cannot use the ASSERT macros, so a failed write is thrown and ends the test.
    if (const FileResult written = demo::writeDemoLibrary(root_.path(), options); !written)
        throw std::runtime_error(written.error);
    video_ = new ScriptedVideo;
    window_ = std::make_unique<frmSpell>(profileNamed(build), video_);
    window_->setRestartProgram([this] { ++restarts_; });
}

LessonWindowHarness::~LessonWindowHarness() = default;

void LessonWindowHarness::show()
{
    window_->show();
    QApplication::processEvents();
}

void LessonWindowHarness::clickPixels(QPoint point)
{
    // Through the window's platform window, as the pointer would: the click
    // reaches the topmost visible control there that takes the pointer.
    QTest::mouseClick(window_->windowHandle(), Qt::LeftButton, Qt::NoModifier, point);
}

void LessonWindowHarness::clickTwips(int left, int top)
{
    clickPixels(QPoint(twipsToPixels(left), twipsToPixels(top)));
}

std::string LessonWindowHarness::controlAtPixels(QPoint point) const
{
    const QWidget* control = window_->childAt(point);
    // A child of a control (a list's viewport) counts as the control.
    while (control && control->parentWidget() != window_.get())
        control = control->parentWidget();
    return control ? control->objectName().toStdString() : std::string();
}

std::string LessonWindowHarness::controlAtTwips(int left, int top) const
{
    return controlAtPixels(QPoint(twipsToPixels(left), twipsToPixels(top)));
}

// geometry() is relative to the parent, so this is a place in the window only for its direct
// children.
QPoint LessonWindowHarness::centreOf(const QWidget* control) const { return control->geometry().center(); }

std::string LessonWindowHarness::databaseBytes() const { return readWholeFile(root_.file("wd/wd.ddt")); }

void LessonWindowHarness::emptyEverySlot()
{
    std::string bytes = databaseBytes();
    LessonRecord empty;
    empty.setCode(emptyMark);
    // Each record is replaced by one of equal length, so nothing after it moves.
    for (int slot = 1; slot <= lessonSlotCount; ++slot)
        bytes.replace(static_cast<std::size_t>(slot - 1) * LessonRecord::length, LessonRecord::length, empty.bytes());
    writeWholeFile(root_.file("wd/wd.ddt"), bytes);
}

std::string recordBytes(const std::string& database, int recordNumber)
{
    // Records count from 1, so record 3 starts at 2 * length.
    return database.substr(static_cast<std::size_t>(recordNumber - 1) * LessonRecord::length, LessonRecord::length);
}

std::string slotCode(const std::string& database, int slot)
{
    // The view points into a temporary string, so the copy must be made within this one
    // expression.
    return std::string(trimCode(std::string_view(recordBytes(database, slot)).substr(0, 12)));
}

}  // namespace kelvo::test
