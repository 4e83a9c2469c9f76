#include "platform/fonts.h"

#include <cmath>
#include <iterator>

namespace kelvo {

namespace {

const FontSubstitution substitutions[] = {
    {"MS Sans Serif", "Liberation Sans"},
    {"Arial", "Liberation Sans"},
    {"Arial Narrow", "Liberation Sans Narrow"},
};

}  // namespace

const FontSubstitution* fontSubstitutions(int* count)
{
    *count = static_cast<int>(std::size(substitutions));
    return substitutions;
}

void installFontSubstitutions()
{
    for (const FontSubstitution& s : substitutions) {
        // Put the substitute first: a face the system maps by its own rules
        // (fontconfig aliases) must not win over the metric-compatible one.
        QFont::removeSubstitutions(QString::fromLatin1(s.face));
        QFont::insertSubstitution(QString::fromLatin1(s.face), QString::fromLatin1(s.substitute));
    }
}

int pixelsAt96Dpi(double points)
{
    return static_cast<int>(std::lround(points * 96.0 / 72.0));
}

QFont layoutFont(std::string_view face, double points, bool bold)
{
    QFont font(QString::fromUtf8(face.data(), static_cast<qsizetype>(face.size())));
    font.setPixelSize(pixelsAt96Dpi(points));
    font.setBold(bold);
    return font;
}

}  // namespace kelvo
