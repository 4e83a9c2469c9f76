// The kelvo column of the layout tables.
#include "builds/layout_column.h"

namespace kelvo {

std::vector<LayoutRow> kelvoMainMenuLayout();
std::vector<LayoutRow> kelvoLessonWindowLayout();
std::vector<LayoutRow> kelvoHelpPageLayout();

// Built on the first call and shared afterwards, so the returned reference stays valid until the
// program's static objects are destroyed at exit.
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
