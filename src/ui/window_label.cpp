#include "ui/window_label.h"

#include <QMouseEvent>

#include "platform/code_page.h"
#include "ui/window_controls.h"

namespace kelvo {

namespace {

QString colourName(unsigned rgb) { return QStringLiteral("#%1").arg(rgb & 0xFFFFFFu, 6, 16, QLatin1Char('0')); }

// Colours and border as one style sheet, so the border is a plain black line
// whatever colour the text has.
QString styleOf(const LayoutRow& controlRow)
{
    QString style = QStringLiteral("QLabel {");
    style += QStringLiteral(" color: %1;").arg(colourName(controlRow.textColor.value_or(0x000000)));
    style += controlRow.backColor ? QStringLiteral(" background-color: %1;").arg(colourName(*controlRow.backColor))
                            : QStringLiteral(" background: transparent;");
    style += controlRow.border ? QStringLiteral(" border: 1px solid #000000;") : QStringLiteral(" border: none;");
    style += QStringLiteral(" padding: 0px; margin: 0px; }");
    return style;
}

}  // namespace

WindowLabel::WindowLabel(const LayoutRow& controlRow, QWidget* parent)
    : QLabel(parent)
{
    setObjectName(qtText(controlRow.name));
    setGeometry(layoutBox(controlRow));
    setStyleSheet(styleOf(controlRow));
    setToolTip(qtText(controlRow.tooltip));
    setTextFormat(Qt::PlainText);
    setText(qtText(controlRow.caption));
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setWordWrap(controlRow.wordWrap);
    if (controlRow.font)
        setFont(controlFont(*controlRow.font));
    setEnabled(controlRow.enabled);
    setVisible(!controlRow.hidden);
}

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
    pressed_ = false;
    event->accept();
    if (rect().contains(event->position().toPoint()))
        emit clicked();
}

}  // namespace kelvo
