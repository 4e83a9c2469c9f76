#pragma once
// Shorthands for the rows of the lesson window's layout tables, so each
// build's table reads as a list of places and looks.
#include <string_view>

#include "builds/layout_row.h"
#include "builds/placed_control.h"

namespace kelvo::rows {

// Any control at its place.
inline LayoutRow control(std::string_view name, ControlKind kind, int left, int top, int width, int height)
{
    return placedControl(name, kind, left, top, width, height);
}

// A transparent label without a caption: it draws nothing, carries the
// tooltip and takes the clicks of its place.
inline LayoutRow hotSpot(std::string_view name, int left, int top, int width, int height,
                           std::string_view tooltip, bool hidden = false)
{
    LayoutRow controlRow = placedControl(name, ControlKind::Label, left, top, width, height);
    controlRow.tooltip = tooltip;
    controlRow.hidden = hidden;
    return controlRow;
}

// A disabled picture of the button row or the full-screen offer: its artwork
// at its own pixel size, never taking the pointer.
inline LayoutRow facePicture(std::string_view name, int left, int top, int width, int height,
                               int imageWidth, int imageHeight, bool hidden = false)
{
    LayoutRow controlRow = placedControl(name, ControlKind::Picture, left, top, width, height);
    controlRow.image = name;
    controlRow.imageWidth = imageWidth;
    controlRow.imageHeight = imageHeight;
    controlRow.hidden = hidden;
    controlRow.enabled = false;
    return controlRow;
}

// A label with a caption in black on an opaque background, wrapping at its width.
inline LayoutRow notice(std::string_view name, int left, int top, int width, int height,
                          std::string_view caption, LayoutFont font, unsigned backColor,
                          bool border, bool hidden)
{
    LayoutRow controlRow = placedControl(name, ControlKind::Label, left, top, width, height);
    controlRow.caption = caption;
    controlRow.font = font;
    controlRow.textColor = 0x000000;
    controlRow.backColor = backColor;
    controlRow.border = border;
    controlRow.wordWrap = true;
    controlRow.hidden = hidden;
    return controlRow;
}

inline LayoutRow timer(std::string_view name, int intervalMs, bool on)
{
    LayoutRow controlRow;
    controlRow.name = name;
    controlRow.kind = ControlKind::Timer;
    controlRow.intervalMs = intervalMs;
    controlRow.timerOn = on;
    return controlRow;
}

inline LayoutRow with(LayoutRow controlRow, auto&& change)
{
    change(controlRow);
    return controlRow;
}

}  // namespace kelvo::rows
