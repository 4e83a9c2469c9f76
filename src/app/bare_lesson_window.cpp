/*
 * Adds no step of its own to closing; Qt deletes the window once closed, so create it with new.
 */
#include "app/bare_lesson_window.h"

#include "program/program_control.h"

namespace kelvo {

BareLessonWindow::BareLessonWindow(const BuildProfile& profile, QWidget* parent)
    : FixedWindow(profile, {QStringLiteral("frmSpell"), {}, false}, parent)
{
    setAttribute(Qt::WA_DeleteOnClose);
}

void BareLessonWindow::closeStep() { finishCloseHandling(); }

}  // namespace kelvo
