/*
 * Builds a window's labels and pictures from a table of ControlSpec rows and finds them again by
 * name. For each row the constructor makes a QLabel or ClickLabel, applyCommon sets what both
 * kinds share, and makeLabel or makePicture adds the text or image. The controls are children of
 * the window, which deletes them, so pointers from label() and picture() must not be used after it
 * is gone.
 */
#include "app/control_set.h"

#include <stdexcept>

#include <QFont>

#include "platform/artwork.h"
#include "platform/settings.h"

namespace kelvo {

namespace {

QString text(std::string_view value) { return QString::fromUtf8(value.data(), static_cast<qsizetype>(value.size())); }

QFont labelFont(const FontSpec& spec)
{
    QFont font(text(spec.face));
    font.setPointSizeF(spec.points);
    font.setBold(spec.bold);
    return font;
}

// Drops bits above the low 24 and pads to six hex digits, so 0xFF becomes #0000ff.
QString colourName(unsigned rgb) { return QStringLiteral("#%1").arg(rgb & 0xFFFFFFu, 6, 16, QLatin1Char('0')); }

// Colours and the border as one style sheet: the border is a black line
// whatever the text colour is.
QString styleOf(const ControlSpec& spec)
{
    QString style = QStringLiteral("QLabel {");
    if (spec.textColor)
        style += QStringLiteral(" color: %1;").arg(colourName(*spec.textColor));
    style += spec.backColor ? QStringLiteral(" background-color: %1;").arg(colourName(*spec.backColor))
                            : QStringLiteral(" background: transparent;");
    style += spec.border ? QStringLiteral(" border: 1px solid #000000;") : QStringLiteral(" border: none;");
    style += QStringLiteral(" padding: 0px; margin: 0px; }");
    return style;
}

void applyCommon(QLabel& control, const ControlSpec& spec)
{
    control.setObjectName(text(spec.name));
    control.setGeometry(layoutBox(spec));
    control.setStyleSheet(styleOf(spec));
    QString tooltip = text(spec.tooltip);
    // An empty tooltip stays empty, or the host name alone would pop up; makeLabel does add the
    // host to an empty caption.
    if (spec.appendSiteHost && !tooltip.isEmpty())
        tooltip += QString::fromStdString(settings::siteHost());
    control.setToolTip(tooltip);
    control.setVisible(!spec.hidden);
}

void makeLabel(QLabel& label, const ControlSpec& spec)
{
    applyCommon(label, spec);
    QString caption = text(spec.caption);
    if (spec.appendSiteHost)
        caption += QString::fromStdString(settings::siteHost());
    // Plain text keeps Qt from reading a caption with tags in it as rich text.
    label.setTextFormat(Qt::PlainText);
    label.setText(caption);
    label.setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // A label's caption wraps at its width.
    label.setWordWrap(true);
    if (spec.font)
        label.setFont(labelFont(*spec.font));
    label.setEnabled(spec.enabled);
}

void makePicture(QLabel& picture, const ControlSpec& spec)
{
    applyCommon(picture, spec);
    const QRect box = layoutBox(spec);
    picture.setPixmap(artwork(spec.image, box.size()));
    picture.setScaledContents(spec.stretch);
    picture.setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // A disabled picture never takes the pointer: clicks and tooltips belong
    // to the control beneath. It keeps drawing its image as it is.
    picture.setAttribute(Qt::WA_TransparentForMouseEvents, !spec.enabled);
}

}  // namespace

// Position and size are converted separately, so the right edge comes from two converted values,
// not from converting left + width.
QRect layoutBox(const ControlSpec& spec)
{
    return {twipsToPixels(spec.left), twipsToPixels(spec.top), twipsToPixels(spec.width), twipsToPixels(spec.height)};
}

// Returns a reference into the table, which must outlive it; the first row of that name wins.
const ControlSpec& layoutRow(const std::vector<ControlSpec>& table, std::string_view name)
{
    for (const ControlSpec& row : table) {
        if (row.name == name)
            return row;
    }
    throw std::out_of_range("no layout row named " + std::string(name));
}

ControlSet::ControlSet(QWidget* window, const std::vector<ControlSpec>& table)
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
            // Controls made before the throw stay children of the window.
            throw std::invalid_argument("a label or picture table holds " + std::string(row->name));
        }
        // If two rows share a name, the one higher in the table is made later and takes the entry,
        // matching layoutRow's choice.
        controls_[std::string(row->name)] = control;
    }
}

ClickLabel* ControlSet::label(std::string_view name) const
{
    const auto found = controls_.find(name);
    // The cast gives null for a picture, so a name of the wrong kind throws just as an unknown one
    // does.
    auto* label = found == controls_.end() ? nullptr : qobject_cast<ClickLabel*>(found->second);
    if (!label)
        throw std::out_of_range("no label named " + std::string(name));
    return label;
}

QLabel* ControlSet::picture(std::string_view name) const
{
    const auto found = controls_.find(name);
    // A ClickLabel is a QLabel too, so labels have to be turned away explicitly here.
    if (found == controls_.end() || qobject_cast<ClickLabel*>(found->second))
        throw std::out_of_range("no picture named " + std::string(name));
    return found->second;
}

}  // namespace kelvo
