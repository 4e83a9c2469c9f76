#pragma once
// The controls of one window made from its layout table: every label and
// picture with its name, place, size, font, colours, border, caption,
// tooltip and visibility, stacked so that an earlier row of the table lies
// above a later one. Windows look their controls up by name.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <QRect>

#include "ui/click_label.h"
#include "builds/layout_row.h"

namespace kelvo {

// The box of a row in pixels of the client area.
QRect layoutBox(const LayoutRow& controlRow);
// The row of a table by control name; throws std::out_of_range when missing.
const LayoutRow& layoutRow(const std::vector<LayoutRow>& table, std::string_view name);

class ControlSet {
public:
    // Creates the controls of the table as children of the window.
    ControlSet(QWidget* window, const std::vector<LayoutRow>& table);

    // A label of the table (hot spots and captions alike take clicks).
    ClickLabel* label(std::string_view name) const;
    // A picture of the table; a disabled picture lets the pointer through to
    // what lies beneath and still draws its image unchanged.
    QLabel* picture(std::string_view name) const;

private:
    std::map<std::string, QLabel*, std::less<>> controls_;
};

}  // namespace kelvo
