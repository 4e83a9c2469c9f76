#pragma once
// Whether a window shows a piece of artwork as its drawing at the screen's
// own pixels: the picture compared with the same pixels of what the window
// shows, against the picture drawn at the laid-out size and enlarged as a
// bitmap would be on a window scaled after drawing.
#include <string_view>

#include <QFont>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

namespace kelvo::test {

// Mean difference per colour channel (0 to 255) between the opaque pixels of
// a picture and the pixels of a shown image under them, with the picture's
// top left corner at a place of the image.
double meanDifference(const QImage& picture, const QImage& shown, QPoint at);

struct DrawnFace {
    double fromDrawing;   // against the artwork drawn at the device size
    double fromEnlarged;  // against the laid-out size enlarged smoothly
};

// Compares the artwork of a given laid-out size, drawn for a device pixel
// ratio, with a shown image where its top left corner lies at a place (the
// closest match within `slack` pixels of it, for places a scaled layout
// rounds).
DrawnFace compareDrawnFace(std::string_view name, QSize laidOut, double ratio, const QImage& shown, QPoint at,
                           int slack = 0);

// Text drawn at a screen's own pixels has glyphs with solid cores and thin
// soft edges; text drawn at the laid-out size and enlarged has soft edges as
// wide as the enlargement. The share of a text's ink pixels (those more than
// a sixth of the way from the ground's colour to the ink's) that are solid
// ink (more than five sixths) tells the two apart without needing both to be
// drawn by the same font engine.
double solidInkShare(const QImage& image, const QRect& box, QRgb ground, QRgb ink);

struct DrawnText {
    double shown;     // the share on the shown image
    double drawn;     // on the text drawn at the device pixels
    double enlarged;  // on the text drawn at the laid-out size and enlarged smoothly
};

// The solid ink share of a box of a shown image where a text appears on one
// ground colour, with the same text drawn both ways for comparison.
DrawnText compareDrawnText(const QString& text, const QFont& font, QSize laidOut, double ratio, QRgb ground, QRgb ink,
                           const QImage& shown, const QRect& box);

}  // namespace kelvo::test
