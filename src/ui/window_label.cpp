/*
 * Sets up a label from its table row and turns a left press and release into one clicked signal.
 * Colours and border go into a style sheet, the rest through the widget's setters. pressed_ links
 * the two mouse handlers: the press sets it, the release clears it and raises clicked if the
 * pointer is still over the label.
 */
#include "ui/window_label.h"

#include <QMouseEvent>

#include "platform/code_page.h"
#include "platform/settings.h"
#include "ui/window_controls.h"

namespace kelvo {

namespace {

// The mask drops any byte above the colour, and the padding keeps six digits: 0xFF is written as
// #0000ff, where a bare #ff would be no colour.
QString colourName(unsigned rgb) { return QStringLiteral("#%1").arg(rgb & 0xFFFFFFu, 6, 16, QLatin1Char('0')); }

// Colours and border as one style sheet, so the border is a plain black line
// whatever colour the text has.
QString styleOf(const LayoutRow& controlRow)
{
    QString style = QStringLiteral("QLabel {");
    if (controlRow.textColor)
        style += QStringLiteral(" color: %1;").arg(colourName(*controlRow.textColor));
    style += controlRow.backColor ? QStringLiteral(" background-color: %1;").arg(colourName(*controlRow.backColor))
                                  : QStringLiteral(" background: transparent;");
    style += controlRow.border ? QStringLiteral(" border: 1px solid #000000;") : QStringLiteral(" border: none;");
    style += QStringLiteral(" padding: 0px; margin: 0px; }");
    return style;
}

// The caption and the tooltip end with the site's host where the row asks for
// it; an empty tooltip stays empty, so the label shows none.
QString captionOf(const LayoutRow& controlRow)
{
    QString caption = qtText(controlRow.caption);
    if (controlRow.appendSiteHost)
        caption += QString::fromStdString(settings::siteHost());
    return caption;
}

QString tooltipOf(const LayoutRow& controlRow)
{
    QString tooltip = qtText(controlRow.tooltip);
    if (controlRow.appendSiteHost && !tooltip.isEmpty())
        tooltip += QString::fromStdString(settings::siteHost());
    return tooltip;
}

}  // namespace

WindowLabel::WindowLabel(const LayoutRow& controlRow, QWidget* parent)
    : QLabel(parent)
{
    setObjectName(qtText(controlRow.name));
    setGeometry(layoutBox(controlRow));
    setStyleSheet(styleOf(controlRow));
    setToolTip(tooltipOf(controlRow));
    // Without this QLabel would guess the format, and a caption that looks like markup would lose
    // its tags.
    setTextFormat(Qt::PlainText);
    setText(captionOf(controlRow));
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setWordWrap(controlRow.wordWrap);
    if (controlRow.font)
        setFont(controlFont(*controlRow.font));
    setEnabled(controlRow.enabled);
    setVisible(!controlRow.hidden);
}

// Replaces the whole caption, so a host added by the row is gone afterwards.
void WindowLabel::setCaption(std::string_view ansiText) { setText(fromAnsi(ansiText)); }

void WindowLabel::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QLabel::mousePressEvent(event);
        return;
    }
    pressed_ = true;
    event->accept();
}

void WindowLabel::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !pressed_) {
        QLabel::mouseReleaseEvent(event);
        return;
    }
    // Cleared wherever the release lands, so a drag off the label leaves no press waiting.
    pressed_ = false;
    event->accept();
    // Qt keeps sending the mouse to the label where the press began, so a release outside arrives
    // here too. In a label 100 wide x 99 is inside and x 100 is not.
    if (rect().contains(event->position().toPoint()))
        emit clicked();
}

}  // namespace kelvo
