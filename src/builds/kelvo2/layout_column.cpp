// The kelvo2 column of the layout tables.
#include "builds/layout_column.h"

namespace kelvo {

const LayoutColumn& kelvo2LayoutColumn()
{
    static const LayoutColumn column{
        .name = "kelvo2",
        .mainMenu = {},
        .lessonWindow = {},
        .helpPage = {},
    };
    return column;
}

}  // namespace kelvo
