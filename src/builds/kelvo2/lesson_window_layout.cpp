// The kelvo2 column of the lesson window layout table, topmost control first.
#include "builds/layout_column.h"

namespace kelvo {

std::vector<ControlSpec> kelvo2LessonWindowLayout()
{
    return {};
}

}  // namespace kelvo
