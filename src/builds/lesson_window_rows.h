#pragma once
// Shorthands for the rows of the lesson window's layout tables, so each
// build's table reads as a list of places and looks.
#include <string_view>

#include "builds/control_spec.h"

namespace kelvo::rows {

// Any control at its place.
inline ControlSpec control(std::string_view name, ControlKind kind, int left, int top, int width, int height)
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

// A transparent label without a caption: it draws nothing, carries the
// tooltip and takes the clicks of its place.
inline ControlSpec hotSpot(std::string_view name, int left, int top, int width, int height,
                           std::string_view tooltip, bool hidden = false)
{
    ControlSpec spec;
    spec.name = name;
    spec.kind = ControlKind::Label;
    spec.left = left;
    spec.top = top;
    spec.width = width;
    spec.height = height;
    spec.tooltip = tooltip;
    spec.hidden = hidden;
    return spec;
}

// A disabled picture of the button row or the full-screen offer: its artwork
// at its own pixel size, never taking the pointer.
inline ControlSpec facePicture(std::string_view name, int left, int top, int width, int height,
                               int imageWidth, int imageHeight, bool hidden = false)
{
    ControlSpec spec;
    spec.name = name;
    spec.kind = ControlKind::Picture;
    spec.left = left;
    spec.top = top;
    spec.width = width;
    spec.height = height;
    spec.image = name;
    spec.imageWidth = imageWidth;
    spec.imageHeight = imageHeight;
    spec.hidden = hidden;
    spec.enabled = false;
    return spec;
}

// A label with a caption on an opaque background.
inline ControlSpec notice(std::string_view name, int left, int top, int width, int height,
                          std::string_view caption, FontSpec font, unsigned backColor,
                          bool border, bool hidden)
{
    ControlSpec spec;
    spec.name = name;
    spec.kind = ControlKind::Label;
    spec.left = left;
    spec.top = top;
    spec.width = width;
    spec.height = height;
    spec.caption = caption;
    spec.font = font;
    spec.backColor = backColor;
    spec.border = border;
    spec.wordWrap = true;
    spec.hidden = hidden;
    return spec;
}

inline ControlSpec timer(std::string_view name, int intervalMs, bool on)
{
    ControlSpec spec;
    spec.name = name;
    spec.kind = ControlKind::Timer;
    spec.intervalMs = intervalMs;
    spec.timerOn = on;
    return spec;
}

inline ControlSpec with(ControlSpec spec, auto&& change)
{
    change(spec);
    return spec;
}

}  // namespace kelvo::rows
