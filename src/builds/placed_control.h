#pragma once
// A layout row with its name, kind, place and size; the table files set the
// rest of its looks field by field.
#include <string_view>

#include "builds/layout_row.h"

namespace kelvo {

inline LayoutRow placedControl(std::string_view name, ControlKind kind, int left, int top, int width, int height)
{
    LayoutRow controlRow;
    controlRow.name = name;
    controlRow.kind = kind;
    controlRow.left = left;
    controlRow.top = top;
    controlRow.width = width;
    controlRow.height = height;
    return controlRow;
}

}  // namespace kelvo
