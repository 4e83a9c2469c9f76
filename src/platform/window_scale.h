#pragma once
// Big screens: a build's windows have fixed sizes in pixels, tiny on a screen
// of twice or three times the size they were laid out for. The program then
// asks Qt to draw every window larger by one factor (Qt's own high-DPI
// scaling, set before the application object exists): places, sizes and
// clicks scale together, while text, artwork and video are drawn at the
// screen's own pixels.
//
// Small work areas: where the window manager's panels leave less room than
// a window with its frame needs (a 1366 x 768 laptop with a panel, for the
// build laid out for 1024 x 768), the windows are drawn smaller by the factor
// that fits them, so no control falls off the screen. That factor is the
// window kit's own (platform/layout_scale.h), not Qt's.
//
// The setting KELVO_SCALE is "auto" (also when unset or empty) or a number
// from 0.8 to 4, used as it stands (1: windows at their laid-out size). Any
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

// The frame a window manager puts around a window: border widths and the
// caption, in device pixels.
struct FrameMargins {
    int left = 0, right = 0, top = 0, bottom = 0;
    friend bool operator==(const FrameMargins&, const FrameMargins&) = default;
};

// The factor Qt draws the windows larger by for the desktop's own settings:
// QT_SCALE_FACTOR times the logical resolution over 96 dots per inch; none
// where the desktop sets factors per screen (QT_SCREEN_SCALE_FACTORS), which
// cannot be told apart before the windows start.
std::optional<double> desktopFactor(const DesktopScaling& desktop);

// The factor that fits a window (its client area, drawn `desktop` times its
// laid-out size by the desktop's own scaling) with its frame into the work
// area: 1 when it fits as it is; else the largest hundredth that fits, but no
// less than 0.8, where a window would be too small to read.
double fittingFactor(PixelSize workArea, FrameMargins frame, PixelSize window, double desktop);

// The frame counted for a window whose window manager does not say: the
// classic frame the layouts were made with, 3-pixel borders and a 19-pixel
// caption.
inline constexpr FrameMargins classicWindowFrame{3, 3, 22, 3};

// The frame the program's windows get, in device pixels: as the window
// manager said when the windows' scale was chosen, else the classic frame.
FrameMargins expectedWindowFrame();

// The scaling of this run, asked of Qt before the application object is
// made and hidden again from the programs the run starts once it exists.
class WindowScaleRequest {
public:
    // Reads KELVO_SCALE, the desktop's scaling and the screen with its work
    // area (through the X display, before any window system starts) and, for
    // a factor above 1, sets QT_SCALE_FACTOR (times the one already set, if
    // any); a factor below 1 is the window kit's layout scale instead. Without a number set: the big-screen factor; where that is 1,
    // panels or docks take part of the monitor and the window with its frame
    // does not fit what they leave, the fitting factor.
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
