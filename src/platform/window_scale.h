#pragma once
// Big screens: a build's windows have fixed sizes in pixels, tiny on a screen
// of twice or three times the size they were laid out for. The program then
// asks Qt to draw every window larger by one factor (Qt's own high-DPI
// scaling, set before the application object exists): places, sizes and
// clicks scale together, while text, artwork and video are drawn at the
// screen's own pixels.
//
// The setting KELVO_SCALE is "auto" (also when unset or empty) or a number
// from 1 to 4, used as it stands (1: windows at their laid-out size). Any
// other value counts as "auto".
#include <optional>
#include <string>
#include <string_view>

#include <QByteArray>

#include "builds/build_profile.h"

namespace kelvo {

struct ScaleSetting {
    std::optional<double> factor;  // none: chosen from the screen
    friend bool operator==(const ScaleSetting&, const ScaleSetting&) = default;
};

ScaleSetting readScaleSetting(std::string_view text);

// What says the desktop already draws applications larger: Qt's own scale
// variables (QT_SCALE_FACTOR other than 1, any QT_SCREEN_SCALE_FACTORS),
// GTK's GDK_SCALE above 1, or the X resources' logical resolution (Xft.dpi)
// above 96 dots per inch, from which Qt scales by itself.
struct DesktopScaling {
    std::string qtScaleFactor;
    std::string qtScreenScaleFactors;
    std::string gdkScale;
    std::optional<double> logicalDpi;
};

bool desktopScales(const DesktopScaling& desktop);

// The factor for a build's window (its client area) on a screen (device
// pixels; none when it could not be read before the windows start). An
// explicit number wins. Automatic: 1 where the desktop scales, the screen is
// unknown, or the screen is less than one and a half times the window in
// either direction; else the largest of 1.25, 1.5, 1.75, 2, 2.5 and 3 that
// keeps the window within 90 % of the screen both ways.
double windowScaleFor(std::optional<PixelSize> screen, PixelSize window, ScaleSetting setting, bool desktopScales);

// The scaling of this run, asked of Qt before the application object is
// made and hidden again from the programs the run starts once it exists.
class WindowScaleRequest {
public:
    // Reads KELVO_SCALE, the desktop's scaling and the screen (through the X
    // display, before any window system starts) and, for a factor other than
    // 1, sets QT_SCALE_FACTOR (times the one already set, if any).
    static WindowScaleRequest forWindow(PixelSize window);

    double factor() const { return factor_; }
    // Call once the application object exists: puts QT_SCALE_FACTOR back as
    // it was, so a browser or another program started later is not scaled.
    void settle() const;

private:
    double factor_ = 1;
    bool changed_ = false;
    std::optional<QByteArray> previous_;
};

}  // namespace kelvo
