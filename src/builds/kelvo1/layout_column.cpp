// The kelvo1 column of the layout tables.
#include "builds/layout_column.h"

namespace kelvo {

const LayoutColumn& kelvo1LayoutColumn()
{
    static const LayoutColumn column{
        .name = "kelvo1",
        .mainMenu = {},
        .lessonWindow = {},
        .helpPage = {},
    };
    return column;
}

}  // namespace kelvo
