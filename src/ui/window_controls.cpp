/*
 * Turns the rows of a layout table into child widgets and timers of one window and finds them
 * again by name. The constructor fills two maps row by row, then names the controls for screen
 * readers, and last sets their stacking. The window owns what is created through Qt's parent link;
 * the maps hold plain pointers, which are good only as long as those children live.
 */
#include "ui/window_controls.h"

#include <stdexcept>

#include <QPlainTextEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include "platform/fonts.h"
#include "platform/layout_scale.h"
#include "ui/lesson_list_box.h"
#include "ui/screen_reader.h"
#include "ui/window_label.h"
#include "ui/window_picture.h"

namespace kelvo {

// The length is passed along because a string_view need not end in a zero character.
QString qtText(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

QFont controlFont(const LayoutFont& controlRow)
{
    return layoutFont(controlRow.face, controlRow.points * layoutScale(), controlRow.bold);
}

QRect layoutBox(const LayoutRow& controlRow)
{
    // Each edge scaled on its own, so controls that meet as laid out still meet.
    const int left = layoutPixels(controlRow.left);
    const int top = layoutPixels(controlRow.top);
    // Width and height are differences of scaled edges: if the left edge comes out at 13 and the
    // right at 26, the width is 13, whatever the width scaled alone would round to.
    return {left, top, scaledPixels(twipsToPixels(controlRow.left) + twipsToPixels(controlRow.width)) - left,
            scaledPixels(twipsToPixels(controlRow.top) + twipsToPixels(controlRow.height)) - top};
}

namespace {

// Serves the plain Qt widgets and the video container; the kit's own classes get the row in their
// constructors.
void applyBox(QWidget& control, const LayoutRow& controlRow)
{
    control.setObjectName(qtText(controlRow.name));
    control.setGeometry(layoutBox(controlRow));
    if (controlRow.font)
        control.setFont(controlFont(*controlRow.font));
    if (!controlRow.tooltip.empty())
        control.setToolTip(qtText(controlRow.tooltip));
    control.setVisible(!controlRow.hidden);
}

}  // namespace

WindowControls::WindowControls(QWidget* window, const std::vector<LayoutRow>& table, QWidget* videoContainer)
    : table_(table)
{
    // Before the first control exists: accessibility interfaces are made
    // (and kept) as soon as a control changes.
    installScreenReaderSupport();
    for (const LayoutRow& row : table_) {
        const std::string name(row.name);
        // Both maps are checked, so a timer and a control cannot share a name either.
        if (widgets_.count(name) || timers_.count(name))
            throw std::invalid_argument("layout table names " + name + " twice");
        QWidget* control = nullptr;
        switch (row.kind) {
        case ControlKind::Label:
            control = new WindowLabel(row, window);
            break;
        case ControlKind::Picture:
            control = new WindowPicture(row, window);
            break;
        case ControlKind::ListBox:
            control = new LessonListBox(row, window);
            break;
        case ControlKind::TextBox:
            control = new QLineEdit(window);
            applyBox(*control, row);
            break;
        case ControlKind::MultiLineTextBox: {
            auto* box = new QPlainTextEdit(window);
            applyBox(*box, row);
            box->setTabChangesFocus(false);
            control = box;
            break;
        }
        case ControlKind::PushButton: {
            auto* button = new QPushButton(qtText(row.caption), window);
            applyBox(*button, row);
            button->setAutoDefault(false);
            control = button;
            break;
        }
        case ControlKind::VideoSurface:
            if (!videoContainer)
                throw std::invalid_argument("no video container for " + name);
            // setParent hides the widget, so it has to come before applyBox, which sets the
            // visibility from the row.
            videoContainer->setParent(window);
            applyBox(*videoContainer, row);
            videoContainer->setEnabled(row.enabled);
            control = videoContainer;
            break;
        case ControlKind::Timer: {
            auto* timer = new QTimer(window);
            timer->setObjectName(qtText(row.name));
            // Only the interval is set; the timer is not started here.
            timer->setInterval(row.intervalMs);
            timers_[name] = timer;
            // A timer is no widget: skipping the entry in widgets_ keeps it out of the stacking
            // below and out of widget().
            continue;
        }
        }
        widgets_[name] = control;
    }
    // Runs once all controls exist, since a control may take its name from one created after it,
    // and before raise() reorders the window's children, so the first created of several at one
    // place gives the name.
    nameControlsForScreenReaders(*window);
    // The first row of the table ends on top: raise from the bottom row up.
    for (auto row = table_.rbegin(); row != table_.rend(); ++row) {
        // Rows A, B, C are raised as C, B, A, which leaves A on top. Timer rows are not found here
        // and are passed over.
        if (const auto found = widgets_.find(row->name); found != widgets_.end())
            found->second->raise();
    }
}

QWidget* WindowControls::widget(std::string_view name) const
{
    // The map's std::less<> compares a string_view directly, without building a std::string for
    // the search.
    const auto found = widgets_.find(name);
    if (found == widgets_.end())
        throw std::out_of_range("the layout table has no control " + std::string(name));
    return found->second;
}

WindowLabel* WindowControls::label(std::string_view name) const { return get<WindowLabel>(name); }

WindowPicture* WindowControls::picture(std::string_view name) const { return get<WindowPicture>(name); }

QTimer* WindowControls::timer(std::string_view name) const
{
    const auto found = timers_.find(name);
    if (found == timers_.end())
        throw std::out_of_range("the layout table has no timer " + std::string(name));
    return found->second;
}

}  // namespace kelvo
