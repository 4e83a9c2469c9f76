// The kelvo2 column of the layout tables.
#include "builds/layout_column.h"

namespace kelvo {

// Calls the three table functions once, on first use, and holds their rows in a static column
// whose address the build's profile can keep.
std::vector<LayoutRow> kelvo2MainMenuLayout();
std::vector<LayoutRow> kelvo2LessonWindowLayout();
std::vector<LayoutRow> kelvo2HelpPageLayout();

const LayoutColumn& kelvo2LayoutColumn()
{
    static const LayoutColumn column{
        .name = "kelvo2",
        .mainMenu = kelvo2MainMenuLayout(),
        .lessonWindow = kelvo2LessonWindowLayout(),
        .helpPage = kelvo2HelpPageLayout(),
    };
    return column;
}

}  // namespace kelvo
