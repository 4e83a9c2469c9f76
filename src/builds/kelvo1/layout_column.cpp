// The kelvo1 column of the layout tables.
#include "builds/layout_column.h"

namespace kelvo {

// Gathers the three window tables into one column on the first call and keeps it static, so
// references and pointers to it stay valid afterwards.
std::vector<LayoutRow> kelvo1MainMenuLayout();
std::vector<LayoutRow> kelvo1LessonWindowLayout();
std::vector<LayoutRow> kelvo1HelpPageLayout();

const LayoutColumn& kelvo1LayoutColumn()
{
    static const LayoutColumn column{
        .name = "kelvo1",
        .mainMenu = kelvo1MainMenuLayout(),
        .lessonWindow = kelvo1LessonWindowLayout(),
        .helpPage = kelvo1HelpPageLayout(),
    };
    return column;
}

}  // namespace kelvo
