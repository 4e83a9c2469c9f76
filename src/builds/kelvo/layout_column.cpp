// The kelvo column of the layout tables.
#include "builds/layout_column.h"

namespace kelvo {

std::vector<ControlSpec> kelvoMainMenuLayout();
std::vector<ControlSpec> kelvoLessonWindowLayout();
std::vector<ControlSpec> kelvoHelpPageLayout();

const LayoutColumn& kelvoLayoutColumn()
{
    static const LayoutColumn column{
        .name = "kelvo",
        .mainMenu = kelvoMainMenuLayout(),
        .lessonWindow = kelvoLessonWindowLayout(),
        .helpPage = kelvoHelpPageLayout(),
    };
    return column;
}

}  // namespace kelvo
