/*
 * Supplies the main menu background, preferring the build's own artwork and otherwise painting a
 * substitute. The substitute takes its entry positions from the same layout rows as the hot spots,
 * so moving a row moves the drawn words with it.
 */
#include "app/main_menu_picture.h"

#include <algorithm>
#include <string>

#include <QPainter>

#include "app/control_set.h"
#include "platform/artwork.h"

namespace kelvo {

namespace {

void drawEntry(QPainter& painter, const QRect& box, const QString& entry)
{
    const QFontMetrics metrics(painter.font());
    // Centres the text by its ascent and descent. With a box 40 high, ascent 20 and descent 5, the
    // baseline falls 27 below the top, leaving 7 pixels above the text and 8 below.
    const int baseline = box.top() + (box.height() + metrics.ascent() - metrics.descent()) / 2;
    const int x = box.left() + 4;
    painter.setPen(QColor(0xFF, 0x00, 0x00));
    painter.drawText(x, baseline, entry.left(1));
    painter.setPen(QColor(0x00, 0x00, 0x80));
    // The rest of the word starts where the first letter's advance ends, so the two colours read
    // as one word.
    painter.drawText(x + metrics.horizontalAdvance(entry.left(1)), baseline, entry.mid(1));
}

QPixmap standIn(const BuildProfile& profile, const std::vector<ControlSpec>& layout)
{
    const QSize size(profile.backgroundSize.width, profile.backgroundSize.height);
    QPixmap picture(size);
    picture.fill(QColor(0x1F, 0x3F, 0x9F));
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::TextAntialiasing);

    QFont title(QStringLiteral("Arial"));
    title.setPixelSize(size.height() / 12);
    title.setBold(true);
    painter.setFont(title);
    painter.setPen(Qt::white);
    painter.drawText(QRect(0, size.height() / 12, size.width(), size.height() / 6), Qt::AlignCenter, QStringLiteral("Tarvello Kestrova"));

    const QRect spell = layoutBox(layoutRow(layout, "lblSpell"));
    const QRect help = layoutBox(layoutRow(layout, "lblHelp"));
    const QRect quit = layoutBox(layoutRow(layout, "lblQuit"));
    const QRect box = spell.united(help).united(quit).adjusted(-12, -12, 12, 12);
    painter.fillRect(box, Qt::white);
    QFont entryFont(QStringLiteral("Arial"));
    // The smallest hot spot sets one size for all three entries: heights 30, 36 and 33 give 30 * 2
    // / 3 = 20 pixels. Below a height of 15 the floor of 10 applies.
    entryFont.setPixelSize(std::max(10, std::min({spell.height(), help.height(), quit.height()}) * 2 / 3));
    entryFont.setBold(true);
    painter.setFont(entryFont);
    drawEntry(painter, spell, QStringLiteral("View Lessons"));
    drawEntry(painter, help, QStringLiteral("Get Lessons"));
    drawEntry(painter, quit, QStringLiteral("Quit"));
    return picture;
}

}  // namespace

QPixmap mainMenuPicture(const BuildProfile& profile, const std::vector<ControlSpec>& layout)
{
    const QSize size(profile.backgroundSize.width, profile.backgroundSize.height);
    const std::string name = "main_menu_background_" + std::string(profile.name);
    if (hasArtwork(name))
        return artwork(name, size);
    return standIn(profile, layout);
}

}  // namespace kelvo
