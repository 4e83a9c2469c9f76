#include "app/program.h"

#include <clocale>

#include <QApplication>
#include <QWidget>

#include "app/window_caption.h"
#include "builds/control_spec.h"

namespace kelvo {

int runProgram(int argc, char** argv, const BuildProfile& profile)
{
    QApplication app(argc, argv);
    // libmpv parses numbers with the C library and needs the C numeric locale.
    std::setlocale(LC_NUMERIC, "C");

    QWidget window;
    window.setWindowTitle(windowCaption());
    window.setFixedSize(profile.clientSize.width, profile.clientSize.height);
    window.show();
    return app.exec();
}

}  // namespace kelvo
