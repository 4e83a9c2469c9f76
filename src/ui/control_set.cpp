#include "ui/control_set.h"

#include <stdexcept>

#include <QFont>

#include "platform/artwork.h"
#include "platform/fonts.h"
#include "platform/settings.h"

namespace kelvo {

namespace {

QString text(std::string_view value) { return QString::fromUtf8(value.data(), static_cast<qsizetype>(value.size())); }

// The table's points are taken at 96 dots per inch whatever the screen's
// resolution, as in the lesson window, so captions fit their places.
QFont labelFont(const LayoutFont& controlRow) { return layoutFont(controlRow.face, controlRow.points, controlRow.bold); }

QString colourName(unsigned rgb) { return QStringLiteral("#%1").arg(rgb & 0xFFFFFFu, 6, 16, QLatin1Char('0')); }

// Colours and the border as one style sheet: the border is a black line
// whatever the text colour is.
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

void applyCommon(QLabel& control, const LayoutRow& controlRow)
{
    control.setObjectName(text(controlRow.name));
    control.setGeometry(layoutBox(controlRow));
    control.setStyleSheet(styleOf(controlRow));
    QString tooltip = text(controlRow.tooltip);
    if (controlRow.appendSiteHost && !tooltip.isEmpty())
        tooltip += QString::fromStdString(settings::siteHost());
    control.setToolTip(tooltip);
    control.setVisible(!controlRow.hidden);
}

void makeLabel(QLabel& label, const LayoutRow& controlRow)
{
    applyCommon(label, controlRow);
    QString caption = text(controlRow.caption);
    if (controlRow.appendSiteHost)
        caption += QString::fromStdString(settings::siteHost());
    label.setTextFormat(Qt::PlainText);
    label.setText(caption);
    label.setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // A label's caption wraps at its width.
    label.setWordWrap(true);
    if (controlRow.font)
        label.setFont(labelFont(*controlRow.font));
    label.setEnabled(controlRow.enabled);
}

void makePicture(QLabel& picture, const LayoutRow& controlRow)
{
    applyCommon(picture, controlRow);
    const QRect box = layoutBox(controlRow);
    picture.setPixmap(artwork(controlRow.image, box.size()));
    picture.setScaledContents(controlRow.stretch);
    picture.setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // A disabled picture never takes the pointer: clicks and tooltips belong
    // to the control beneath. It keeps drawing its image as it is.
    picture.setAttribute(Qt::WA_TransparentForMouseEvents, !controlRow.enabled);
}

}  // namespace

QRect layoutBox(const LayoutRow& controlRow)
{
    return {twipsToPixels(controlRow.left), twipsToPixels(controlRow.top), twipsToPixels(controlRow.width), twipsToPixels(controlRow.height)};
}

const LayoutRow& layoutRow(const std::vector<LayoutRow>& table, std::string_view name)
{
    for (const LayoutRow& row : table) {
        if (row.name == name)
            return row;
    }
    throw std::out_of_range("no layout row named " + std::string(name));
}

ControlSet::ControlSet(QWidget* window, const std::vector<LayoutRow>& table)
{
    // Created from the bottom of the table up: a later sibling lies above an
    // earlier one, so the first row ends on top.
    for (auto row = table.rbegin(); row != table.rend(); ++row) {
        QLabel* control = nullptr;
        switch (row->kind) {
        case ControlKind::Label: {
            auto* label = new ClickLabel(window);
            makeLabel(*label, *row);
            control = label;
            break;
        }
        case ControlKind::Picture: {
            auto* picture = new QLabel(window);
            makePicture(*picture, *row);
            control = picture;
            break;
        }
        default:
            throw std::invalid_argument("a label or picture table holds " + std::string(row->name));
        }
        controls_[std::string(row->name)] = control;
    }
}

ClickLabel* ControlSet::label(std::string_view name) const
{
    const auto found = controls_.find(name);
    auto* label = found == controls_.end() ? nullptr : qobject_cast<ClickLabel*>(found->second);
    if (!label)
        throw std::out_of_range("no label named " + std::string(name));
    return label;
}

QLabel* ControlSet::picture(std::string_view name) const
{
    const auto found = controls_.find(name);
    if (found == controls_.end() || qobject_cast<ClickLabel*>(found->second))
        throw std::out_of_range("no picture named " + std::string(name));
    return found->second;
}

}  // namespace kelvo
