/*
 * Draws one short text over the overlay it is a child of: a count, a message or a count-in. The
 * four show methods all end in set, which drops repeats, stores the new state, lays the box out
 * through place when needed and asks for a repaint. place and paintEvent both take their font from
 * fontFor, so the box measured and the text drawn agree. The overlay's resize events arrive
 * through an event filter and lay the box out again.
 */
#include "player/count_display.h"

#include <algorithm>

#include <QEvent>
#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

namespace kelvo {

namespace {

// Away from the edge, as the badge in the other corner.
constexpr int cornerGap = 6;
// The count's height as a share of the picture's, the 1 half as big again,
// and the count-in's larger still; never smaller than a readable size.
constexpr double countShare = 0.16, stressFactor = 1.5, countInShare = 0.40, messageShare = 0.06;
constexpr int smallestPixels = 12;

const QColor countColour(255, 255, 255);
const QColor oneColour(255, 196, 0);
const QColor outlineColour(0, 0, 0, 200);

}  // namespace

CountDisplay::CountDisplay(QWidget* overlay)
    : QWidget(overlay)
{
    setObjectName(QStringLiteral("countDisplay"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_NoSystemBackground);
    // A child widget is not told of its parent's size by itself, so it watches the overlay's
    // events; eventFilter picks out the resizes.
    if (overlay)
        overlay->installEventFilter(this);  // its size
    // Hidden explicitly, as a child that is not would appear together with its overlay before
    // there is anything to show.
    hide();
}

void CountDisplay::showCount(int count) { set(Shows::count, QString::number(count), count == 1); }
void CountDisplay::showMessage(const QString& message) { set(Shows::message, message, false); }
// The stress colours the first count of a count-in but does not enlarge it: fontFor applies
// stressFactor to plain counts alone.
void CountDisplay::showCountIn(int count, bool first) { set(Shows::countIn, QString::number(count), first); }
void CountDisplay::showNothing() { set(Shows::nothing, QString(), false); }

void CountDisplay::set(Shows shows, const QString& text, bool stressed)
{
    // Callers may repeat the same count as often as they like; without this each call would set
    // the accessible name and repaint again.
    if (shows == shows_ && text == text_ && stressed == stressed_)
        return;
    // Worked out before the members are overwritten, since it compares old with new. From 4 to 5
    // the box stays put; from 8 to 1 the stress changes and with it the font, so the box is
    // measured again.
    const bool moves = shows != shows_ || stressed != stressed_;
    shows_ = shows;
    text_ = text;
    stressed_ = stressed;
    setAccessibleName(text);
    if (shows == Shows::nothing) {
        hide();
        return;
    }
    // place reads shows_, text_ and stressed_, so it has to come after they are set.
    if (moves || isHidden())
        place();
    update();
    // isHidden tells whether this widget itself was hidden, not whether the overlay is on screen,
    // so show and raise run once per appearance and not at every count.
    if (isHidden()) {
        show();
        raise();
    }
}

QFont CountDisplay::fontFor(Shows shows, bool stressed) const
{
    // On an overlay 480 high a count is 76 pixels (480 * 0.16), a stressed 1 is 115, a count-in
    // 192 and a message 28. On one 150 high a message would come to 9 and is held at
    // smallestPixels.
    const int height = parentWidget() ? parentWidget()->height() : 480;
    double share = shows == Shows::countIn ? countInShare : shows == Shows::message ? messageShare : countShare;
    if (stressed && shows == Shows::count)
        share *= stressFactor;
    QFont font = this->font();
    font.setBold(true);
    font.setPixelSize(std::max(smallestPixels, static_cast<int>(height * share)));
    return font;
}

void CountDisplay::place()
{
    if (!parentWidget())
        return;
    const QRect area = parentWidget()->rect();
    const QFontMetrics metrics(fontFor(shows_, stressed_));
    // Room for the widest count ("16") so the box does not jump between counts.
    const QString widest = shows_ == Shows::message ? text_ : QStringLiteral("16");
    const QSize size(metrics.horizontalAdvance(widest) + 2 * cornerGap, metrics.height() + cornerGap);
    if (shows_ == Shows::countIn)
        setGeometry(QRect(area.center() - QPoint(size.width() / 2, size.height() / 2), size));
    else
        setGeometry(QRect(area.topLeft() + QPoint(cornerGap, cornerGap), size));
}

bool CountDisplay::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        place();
    // The event is only observed: the base class's answer goes back, so the overlay still handles
    // its own resize.
    return QWidget::eventFilter(watched, event);
}

void CountDisplay::paintEvent(QPaintEvent*)
{
    if (shows_ == Shows::nothing)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QFont font = fontFor(shows_, stressed_);
    const QFontMetrics metrics(font);
    // Outlined text reads on any picture without hiding it behind a box.
    QPainterPath path;
    // A count-in such as "5" is narrower than the box measured for "16", so it is centred in it;
    // the others start at the left gap.
    const int x = shows_ == Shows::countIn ? (width() - metrics.horizontalAdvance(text_)) / 2 : cornerGap;
    path.addText(x, metrics.ascent(), font, text_);
    // The outline grows with the text: 4.75 wide for a 76 pixel font, and never thinner than 2.
    painter.setPen(QPen(outlineColour, std::max(2.0, font.pixelSize() / 16.0), Qt::SolidLine, Qt::RoundCap,
                        Qt::RoundJoin));
    painter.setBrush(stressed_ ? oneColour : countColour);
    painter.drawPath(path);
}

}  // namespace kelvo
