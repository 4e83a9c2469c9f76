// The kelvo2 column of the main menu layout table, topmost control first.
#include "builds/layout_column.h"
#include "builds/placed_control.h"

namespace kelvo {

std::vector<LayoutRow> kelvo2MainMenuLayout()
{
    // The screen-size notice: an opaque label in the system's control colour,
    // its text the build's screenNotice.
    LayoutRow wrongres = placedControl("wrongres", ControlKind::Label, 5280, 5280, 8055, 4815);
    wrongres.font = LayoutFont{"MS Sans Serif", 12, false};
    wrongres.backColor = 0xF0F0F0;
    wrongres.border = true;
    wrongres.wordWrap = true;
    wrongres.hidden = true;
    // The hot spots over the entries Quit, Get Lessons and View Lessons: transparent, no caption.
    LayoutRow lblQuit = placedControl("lblQuit", ControlKind::Label, 5640, 8280, 2535, 1095);
    LayoutRow lblHelp = placedControl("lblHelp", ControlKind::Label, 5640, 7080, 6495, 975);
    LayoutRow lblSpell = placedControl("lblSpell", ControlKind::Label, 5640, 5760, 6135, 1095);

    return {wrongres, lblQuit, lblHelp, lblSpell};
}

}  // namespace kelvo
