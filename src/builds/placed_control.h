#pragma once
// A layout row with its name, kind, place and size; the table files set the
// rest of its looks field by field.
#include <string_view>

#include "builds/control_spec.h"

namespace kelvo {

inline ControlSpec placedControl(std::string_view name, ControlKind kind, int left, int top, int width, int height)
{
    ControlSpec spec;
    spec.name = name;
    spec.kind = kind;
    spec.left = left;
    spec.top = top;
    spec.width = width;
    spec.height = height;
    return spec;
}

}  // namespace kelvo
