#pragma once
// One row of a layout table: a control's name, kind, place and looks at creation.
// Places and sizes are in twips of the window's client area (15 to a pixel).
#include <optional>
#include <string_view>

namespace kelvo {

enum class ControlKind { Label, Picture, ListBox, TextBox, MultiLineTextBox, PushButton, VideoSurface, Timer };

struct LayoutFont {
    std::string_view face;   // as the tables name it: "MS Sans Serif", "Arial", "Arial Narrow"
    double points = 0;
    bool bold = false;
};

struct LayoutRow {
    std::string_view name;
    ControlKind kind = ControlKind::Label;
    int left = 0, top = 0, width = 0, height = 0;  // twips
    std::string_view caption;
    std::string_view tooltip;
    std::optional<LayoutFont> font;
    std::optional<unsigned> textColor;   // 0xRRGGBB; none: the palette's text colour
    std::optional<unsigned> backColor;   // none: transparent
    bool border = false;
    bool wordWrap = false;
    bool autoSize = false;
    bool hidden = false;
    bool enabled = true;
    bool stretch = false;
    std::string_view image;              // resource name of a picture's artwork
    bool appendSiteHost = false;         // caption and tooltip end with the setting siteHost
    int imageWidth = 0, imageHeight = 0; // pixel size of that artwork (0: the box's size)
    int intervalMs = 0;                  // timers
    bool timerOn = false;                // timers
};

constexpr int twipsPerPixel = 15;
constexpr int twipsToPixels(int twips) { return twips / twipsPerPixel; }

}  // namespace kelvo
