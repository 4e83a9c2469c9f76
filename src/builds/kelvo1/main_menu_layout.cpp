// The kelvo1 column of the main menu layout table, topmost control first.
#include "builds/layout_column.h"

namespace kelvo {

std::vector<ControlSpec> kelvo1MainMenuLayout()
{
    return {};
}

}  // namespace kelvo
