#include "platform/window_scale.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

#include <QString>
#include <QtGlobal>

#include "platform/layout_scale.h"
#include "startup/display_screen.h"


namespace kelvo {

namespace {

constexpr const char* settingName = "KELVO_SCALE";
constexpr const char* qtScaleName = "QT_SCALE_FACTOR";

// Explicit factors beyond these would make a window too small to read or
// larger than any screen; fitting never goes below the same floor.
constexpr double smallestFactor = 0.8;
constexpr double largestFactor = 4;

// Tried largest first.
constexpr std::array<double, 6> automaticFactors{3, 2.5, 2, 1.75, 1.5, 1.25};

std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

// The whole text as a finite number; none for anything else.
std::optional<double> numberIn(std::string_view text)
{
    text = trimmed(text);
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character it cannot use, so "2x" ends before the end of the
    // text and gives none. It does read "inf" and "nan", which isfinite turns away.
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::string variable(const char* name) { return qEnvironmentVariable(name).toStdString(); }

FrameMargins measuredFrame = classicWindowFrame;

}  // namespace

FrameMargins expectedWindowFrame() { return measuredFrame; }

std::optional<double> desktopFactor(const DesktopScaling& desktop)
{
    if (!trimmed(desktop.qtScreenScaleFactors).empty())
        return std::nullopt;
    double factor = 1;
    if (const std::optional<double> qt = numberIn(desktop.qtScaleFactor); qt && *qt > 0)
        factor *= *qt;
    if (desktop.logicalDpi && *desktop.logicalDpi > 96)
        factor *= *desktop.logicalDpi / 96;
    return factor;
}

double fittingFactor(PixelSize workArea, FrameMargins frame, PixelSize window, double desktop)
{
    if (window.width <= 0 || window.height <= 0 || desktop <= 0)
        return 1;
    const double roomWide = workArea.width - frame.left - frame.right;
    const double roomHigh = workArea.height - frame.top - frame.bottom;
    const double wide = window.width * desktop;
    const double high = window.height * desktop;
    if (wide <= roomWide && high <= roomHigh)
        return 1;
    // Hundredths, rounded down so the window stays inside; a tiny margin
    // keeps a quotient such as 0.95 from landing on 0.9499999.
    const double fits = std::floor(std::min(roomWide / wide, roomHigh / high) * 100 + 1e-9) / 100;
    return std::clamp(fits, smallestFactor, 1.0);
}

ScaleSetting readScaleSetting(std::string_view text)
{
    const std::optional<double> number = numberIn(text);
    if (number && *number >= smallestFactor && *number <= largestFactor)
        return {*number};
    return {};
}

bool desktopScales(const DesktopScaling& desktop)
{
    if (!trimmed(desktop.qtScaleFactor).empty()) {
        const std::optional<double> factor = numberIn(desktop.qtScaleFactor);
        // Qt ignores a value it cannot read.
        if (factor && *factor > 0 && *factor != 1)
            return true;
    }
    // Not parsed as a number, since this variable can hold a list with a factor for each screen.
    if (!trimmed(desktop.qtScreenScaleFactors).empty())
        return true;
    if (const std::optional<double> gdk = numberIn(desktop.gdkScale); gdk && *gdk > 1)
        return true;
    return desktop.logicalDpi && *desktop.logicalDpi > 96;
}

double windowScaleFor(std::optional<PixelSize> screen, PixelSize window, ScaleSetting setting, bool desktopScales)
{
    if (setting.factor)
        return *setting.factor;
    if (desktopScales || !screen || window.width <= 0 || window.height <= 0)
        return 1;
    if (screen->width < 1.5 * window.width || screen->height < 1.5 * window.height)
        return 1;
    for (const double factor : automaticFactors) {
        // A 1024 by 768 window on a 3840 by 2160 screen: factor 3 needs 2304 of the 1944 pixels
        // allowed in height, 2.5 needs 1920 and is chosen.
        if (window.width * factor <= 0.9 * screen->width && window.height * factor <= 0.9 * screen->height)
            return factor;
    }
    // A screen that passed the one-and-a-half test has room for 1.25 at least, since 0.9 times 1.5
    // is 1.35.
    return 1;
}

WindowScaleRequest WindowScaleRequest::forWindow(PixelSize window)
{
    WindowScaleRequest request;
    const ScaleSetting setting = readScaleSetting(variable(settingName));
    const std::string qtScale = variable(qtScaleName);
    if (setting.factor) {
        request.factor_ = *setting.factor;
    } else {
        const ScreenBeforeWindows screen = screenBeforeWindows();
        const DesktopScaling desktop{qtScale, variable("QT_SCREEN_SCALE_FACTORS"), variable("GDK_SCALE"), screen.logicalDpi};
        std::optional<PixelSize> pixels;
        if (screen.primaryMonitor)
            pixels = *screen.primaryMonitor;
        request.factor_ = windowScaleFor(pixels, window, setting, desktopScales(desktop));
        // Where panels or docks take part of the monitor, the window is
        // fitted with the frame the window manager says it would give. A
        // monitor left whole keeps every window exactly as laid out.
        const std::optional<double> desktopDraws = desktopFactor(desktop);
        if (request.factor_ == 1 && screen.workArea && screen.primaryMonitor && *screen.workArea != *screen.primaryMonitor
            && desktopDraws) {
            const PixelSize drawn{int(std::lround(window.width * *desktopDraws)),
                                  int(std::lround(window.height * *desktopDraws))};
            if (const std::optional<WindowFrame> frame = windowFrameBeforeWindows(drawn))
                measuredFrame = {frame->left, frame->right, frame->top, frame->bottom};
            request.factor_ = fittingFactor(*screen.workArea, measuredFrame, window, *desktopDraws);
        }
    }
    if (request.factor_ == 1)
        return request;
    // Smaller than laid out: the window kit draws the layout at the factor
    // (platform/layout_scale.h); Qt's scaling is left alone.
    if (request.factor_ < 1) {
        setLayoutScale(request.factor_);
        return request;
    }
    // An explicit factor comes on top of the scaling the user already asked of Qt.
    double total = request.factor_;
    if (const std::optional<double> already = numberIn(qtScale); already && *already > 0)
        total *= *already;
    if (qEnvironmentVariableIsSet(qtScaleName))
        request.previous_ = qgetenv(qtScaleName);
    qputenv(qtScaleName, QByteArray::number(total));
    request.changed_ = true;
    return request;
}

void WindowScaleRequest::settle() const
{
    if (!changed_)
        return;
    if (previous_)
        qputenv(qtScaleName, *previous_);
    else
        qunsetenv(qtScaleName);
}

}  // namespace kelvo
