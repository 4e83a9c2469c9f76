// The kelvo1 column of the lesson window layout table, topmost control first.
#include "builds/layout_column.h"

namespace kelvo {

std::vector<ControlSpec> kelvo1LessonWindowLayout()
{
    return {};
}

}  // namespace kelvo
