// The kelvo column of the layout tables.
#include "builds/layout_column.h"

namespace kelvo {

const LayoutColumn& kelvoLayoutColumn()
{
    static const LayoutColumn column{
        .name = "kelvo",
        .mainMenu = {},
        .lessonWindow = {},
        .helpPage = {},
    };
    return column;
}

}  // namespace kelvo
