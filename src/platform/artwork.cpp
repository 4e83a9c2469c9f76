#include "platform/artwork.h"

#include <QFile>
#include <QPainter>
#include <QSvgRenderer>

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

QString sourceOf(std::string_view name)
{
    return QStringLiteral(":/artwork/") + QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())) + QStringLiteral(".svg");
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
    painter.drawText(QRect(QPoint(0, 0), pixels), Qt::AlignCenter | Qt::TextWrapAnywhere,
                     QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())));
    return pixmap;
}

}  // namespace

bool hasArtwork(std::string_view name)
{
    registerArtworkResources();
    return QFile::exists(sourceOf(name));
}

QPixmap artwork(std::string_view name, QSize pixels)
{
    if (!pixels.isValid() || pixels.isEmpty())
        return {};
    registerArtworkResources();
    QSvgRenderer renderer(sourceOf(name));
    if (!renderer.isValid())
        return placeholder(name, pixels);
    QPixmap pixmap(pixels);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter);
    return pixmap;
}

}  // namespace kelvo
