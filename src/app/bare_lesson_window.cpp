#include "app/bare_lesson_window.h"

#include <QCloseEvent>

#include "app/fixed_window.h"
#include "app/program_control.h"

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
