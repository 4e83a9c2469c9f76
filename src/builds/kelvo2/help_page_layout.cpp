// The kelvo2 column of the help page layout table, topmost control first.
#include "builds/layout_column.h"

namespace kelvo {

std::vector<ControlSpec> kelvo2HelpPageLayout()
{
    return {};
}

}  // namespace kelvo
