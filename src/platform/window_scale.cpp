/*
 * Works out one scale factor for a window and passes it to Qt through QT_SCALE_FACTOR. An explicit
 * KELVO_SCALE is taken without looking at the screen; otherwise forWindow gathers the screen size
 * and the desktop's own scaling and lets windowScaleFor choose. The request object remembers the
 * variable's former value, so it has to be kept until settle has put that back.
 */
#include "platform/window_scale.h"

#include <array>
#include <charconv>
#include <cmath>

#include <QString>
#include <QtGlobal>

#include "startup/display_screen.h"

namespace kelvo {

namespace {

constexpr const char* settingName = "KELVO_SCALE";
constexpr const char* qtScaleName = "QT_SCALE_FACTOR";

// Explicit factors beyond these would make a window smaller than it was
// laid out or larger than any screen.
constexpr double smallestFactor = 1;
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

}  // namespace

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
    }
    // The environment stays untouched here and changed_ stays false, so settle does nothing.
    if (request.factor_ == 1)
        return request;
    // An explicit factor comes on top of the scaling the user already asked of Qt.
    double total = request.factor_;
    // KELVO_SCALE 2 over QT_SCALE_FACTOR 1.5 asks Qt for 3, while factor() still reports 2.
    if (const std::optional<double> already = numberIn(qtScale); already && *already > 0)
        total *= *already;
    // Read before the overwrite below; when the variable was not set, previous_ stays empty and
    // settle removes the variable again.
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
