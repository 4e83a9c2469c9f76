/*
 * Stands in for a take with no engine behind it: calls are passed to log as text, and those that
 * move the take set its time and emit frameChanged before they return. The picture depends only on
 * the draw size, not on the time.
 */
#include "support/scripted_take.h"

#include <QPainter>

namespace kelvo {

namespace {
// Twelve significant digits hide rounding noise: 0.1 + 0.2 gives "0.3".
std::string number(double value) { return QString::number(value, 'g', 12).toStdString(); }
}  // namespace

ScriptedTake::ScriptedTake(double length, QSize picture) : length_(length), picture_(picture) {}

bool ScriptedTake::setFile(const QString& path)
{
    log("setFile(" + path.toStdString() + ")");
    // A refused path is logged too, but the earlier file, time and playing state stay.
    if (refused_.contains(path))
        return false;
    file_ = path;
    playing_ = false;
    shown_ = path.isEmpty() ? std::nullopt : std::optional(0.0);
    return true;
}

void ScriptedTake::showAt(double seconds)
{
    log("showAt(" + number(seconds) + ")");
    playing_ = false;
    shown_ = seconds;
    emit frameChanged();
}

void ScriptedTake::playFrom(double seconds, double speed)
{
    log("playFrom(" + number(seconds) + "," + number(speed) + ")");
    playing_ = true;
    shown_ = seconds;
    emit frameChanged();
}

void ScriptedTake::follow(double seconds, double speed)
{
    log("follow(" + number(seconds) + "," + number(speed) + ")");
    // playing_ keeps its value, so following after showAt moves the time without starting play.
    shown_ = seconds;
    emit frameChanged();
}

void ScriptedTake::setSection(double aSeconds, double bSeconds)
{
    log("setSection(" + number(aSeconds) + "," + number(bSeconds) + ")");
}

void ScriptedTake::clearSection() { log("clearSection()"); }

void ScriptedTake::setDrawSize(QSize pixels)
{
    if (pixels.isEmpty())
        return;
    image_ = QImage(pixels, QImage::Format_RGB32);
    QPainter painter(&image_);
    painter.fillRect(QRect(0, 0, pixels.width() / 2, pixels.height()), Qt::red);
    // Blue takes the odd column (width 5: red 2, blue 3), leaving no uninitialised pixels.
    painter.fillRect(QRect(pixels.width() / 2, 0, pixels.width() - pixels.width() / 2, pixels.height()), Qt::blue);
}

}  // namespace kelvo
