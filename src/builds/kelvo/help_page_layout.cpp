// The kelvo column of the help page layout table, topmost control first.
#include "builds/layout_column.h"

namespace kelvo {

std::vector<ControlSpec> kelvoHelpPageLayout()
{
    return {};
}

}  // namespace kelvo
