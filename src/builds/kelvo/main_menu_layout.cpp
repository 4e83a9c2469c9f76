// The kelvo column of the main menu layout table, topmost control first.
#include "builds/layout_column.h"

namespace kelvo {

std::vector<ControlSpec> kelvoMainMenuLayout()
{
    return {};
}

}  // namespace kelvo
