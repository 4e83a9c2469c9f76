#include "app/bare_lesson_window.h"

#include <QCloseEvent>

#include "ui/fixed_window.h"
#include "program/program_control.h"

namespace kelvo {

BareLessonWindow::BareLessonWindow(const BuildProfile& profile, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmSpell"));
    setWindowRole(QStringLiteral("frmSpell"));
    setAttribute(Qt::WA_DeleteOnClose);
    setUpFixedWindow(*this, profile);
}

void BareLessonWindow::closeEvent(QCloseEvent* event)
{
    event->accept();
    finishCloseHandling();
}

}  // namespace kelvo
