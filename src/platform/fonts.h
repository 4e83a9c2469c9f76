#pragma once
// The layout tables name the faces "MS Sans Serif", "Arial" and "Arial
// Narrow" in points at 96 dots per inch. Those faces are not on every system:
// installFontSubstitutions() maps them to the metric-compatible Liberation
// faces, and layoutFont() gives a table's font the pixel size it has at 96 dpi
// whatever the screen's own resolution, so captions fit the places measured
// for them.
#include <QFont>
#include <QString>
#include <string_view>

namespace kelvo {

struct FontSubstitution {
    const char* face;        // as the layout tables name it
    const char* substitute;  // installed face drawn instead
};

// The substitutions installFontSubstitutions() makes, for checks and reports.
const FontSubstitution* fontSubstitutions(int* count);

// Call once after the application object exists, before any window is made.
void installFontSubstitutions();

// Pixel size of a point size at 96 dpi: 8.25 pt is 11 px, 12 pt 16 px.
int pixelsAt96Dpi(double points);

// A layout table's font: face, points at 96 dpi, bold.
QFont layoutFont(std::string_view face, double points, bool bold);

}  // namespace kelvo
