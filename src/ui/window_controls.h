#pragma once
// The controls of one window made from its layout table: labels and hot
// spots, pictures, the list box, the text boxes, the push buttons, the video
// surface's container and the timers, each with its name, place, size, font,
// colours, caption, tooltip and visibility at creation, stacked in the
// table's order (an earlier row lies above a later one). Windows look their
// controls up by name.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <QFont>
#include <QRect>
#include <QString>

#include "builds/layout_row.h"

class QTimer;
class QWidget;

namespace kelvo {

class WindowLabel;
class WindowPicture;

// A table's text (captions, tooltips, names) as a QString.
QString qtText(std::string_view text);
// The font a row names, its points taken at 96 dots per inch whatever the
// screen's resolution, so captions fit their places.
QFont controlFont(const LayoutFont& controlRow);
// The box of a row in pixels of the client area.
QRect layoutBox(const LayoutRow& controlRow);

class WindowControls {
public:
    // Creates every control of the table as a child of the window. A video
    // surface's row places the given container (the video component's); a
    // table without one needs none.
    WindowControls(QWidget* window, const std::vector<LayoutRow>& table, QWidget* videoContainer = nullptr);

    // The control of a row; throws std::out_of_range for a name not in the
    // table or a control of another kind.
    QWidget* widget(std::string_view name) const;
    QTimer* timer(std::string_view name) const;
    template <class T>
    T* get(std::string_view name) const;
    WindowLabel* label(std::string_view name) const;
    WindowPicture* picture(std::string_view name) const;

    const std::vector<LayoutRow>& table() const { return table_; }

private:
    std::vector<LayoutRow> table_;
    std::map<std::string, QWidget*, std::less<>> widgets_;
    std::map<std::string, QTimer*, std::less<>> timers_;
};

}  // namespace kelvo

#include <stdexcept>

template <class T>
T* kelvo::WindowControls::get(std::string_view name) const
{
    auto* control = qobject_cast<T*>(widget(name));
    if (!control)
        throw std::out_of_range("control " + std::string(name) + " is of another kind");
    return control;
}
