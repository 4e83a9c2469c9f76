#include "platform/artwork.h"

#include <cmath>

#include <QByteArray>
#include <QFile>
#include <QPainter>
#include <QSvgRenderer>

#include "platform/settings.h"

// The resource file lives in a static library: register it explicitly so the
// linker keeps it.
static void registerArtworkResources()
{
    static const bool registered = [] {
        Q_INIT_RESOURCE(artwork);
        return true;
    }();
    (void)registered;
}

namespace kelvo {

namespace {

QString nameOf(std::string_view name)
{
    return QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
}

QString sourceOf(std::string_view name)
{
    return QStringLiteral(":/artwork/") + nameOf(name) + QStringLiteral(".svg");
}

QString sizedSourceOf(std::string_view name, QSize pixels)
{
    return QStringLiteral(":/artwork/%1@%2x%3.svg").arg(nameOf(name)).arg(pixels.width()).arg(pixels.height());
}

// The SVG text of a picture for one size, with the site's host filled in;
// empty when the picture has no source.
QByteArray svgFor(std::string_view name, QSize pixels)
{
    QFile file(sizedSourceOf(name, pixels));
    if (!file.exists())
        file.setFileName(sourceOf(name));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QByteArray svg = file.readAll();
    if (svg.contains("{siteHost}")) {
        // The host comes from the environment: escape it so it stays text.
        const QString host = QString::fromStdString(settings::siteHost()).toHtmlEscaped();
        svg.replace("{siteHost}", host.toUtf8());
    }
    return svg;
}

QPixmap placeholder(std::string_view name, QSize pixels)
{
    QPixmap pixmap(pixels);
    pixmap.fill(QColor(0xc0, 0xc0, 0xc0));
    QPainter painter(&pixmap);
    painter.setPen(QColor(0x40, 0x40, 0x40));
    painter.drawRect(0, 0, pixels.width() - 1, pixels.height() - 1);
    QFont font = painter.font();
    font.setPixelSize(std::max(8, std::min(14, pixels.height() / 4)));
    painter.setFont(font);
    painter.drawText(QRect(QPoint(0, 0), pixels), Qt::AlignCenter | Qt::TextWrapAnywhere, nameOf(name));
    return pixmap;
}

}  // namespace

QSize devicePixelsCovering(QSize pixels, qreal devicePixelRatio)
{
    // The tolerance keeps an exact product such as 739 x 2.5 from gaining a pixel by rounding error.
    const auto covering = [devicePixelRatio](int side) {
        return static_cast<int>(std::ceil(side * devicePixelRatio - 1e-6));
    };
    return {covering(pixels.width()), covering(pixels.height())};
}

bool hasArtwork(std::string_view name)
{
    registerArtworkResources();
    return QFile::exists(sourceOf(name));
}

QPixmap artwork(std::string_view name, QSize pixels, qreal devicePixelRatio)
{
    if (!pixels.isValid() || pixels.isEmpty() || !(devicePixelRatio > 0))
        return {};
    registerArtworkResources();
    const QSize device = devicePixelsCovering(pixels, devicePixelRatio);
    // A drawing of its own for a size is chosen by the size the layout asks for.
    QSvgRenderer renderer(svgFor(name, pixels));
    QPixmap pixmap;
    if (!renderer.isValid()) {
        pixmap = placeholder(name, device);
    } else {
        pixmap = QPixmap(device);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        renderer.render(&painter);
    }
    pixmap.setDevicePixelRatio(devicePixelRatio);
    return pixmap;
}

QIcon programIcon()
{
    QIcon icon;
    for (const int side : {16, 24, 32, 48, 64, 128, 256})
        icon.addPixmap(artwork("icon", QSize(side, side)));
    return icon;
}

}  // namespace kelvo
