// The kelvo1 column of the main menu layout table, topmost control first.
#include "builds/layout_column.h"
#include "builds/placed_control.h"

namespace kelvo {

std::vector<LayoutRow> kelvo1MainMenuLayout()
{
    // The screen-size notice: an opaque label in the system's control colour,
    // its text the build's screenNotice.
    LayoutRow wrongres = placedControl("wrongres", ControlKind::Label, 3600, 3840, 7695, 4215);
    wrongres.font = LayoutFont{"MS Sans Serif", 12, false};
    wrongres.backColor = 0xF0F0F0;
    wrongres.border = true;
    wrongres.wordWrap = true;
    wrongres.hidden = true;
    // The hot spots over the entries Quit, Get Lessons and View Lessons: transparent, no caption.
    LayoutRow lblQuit = placedControl("lblQuit", ControlKind::Label, 4440, 6240, 2535, 735);
    LayoutRow lblHelp = placedControl("lblHelp", ControlKind::Label, 4440, 5280, 5295, 735);
    LayoutRow lblSpell = placedControl("lblSpell", ControlKind::Label, 4440, 4320, 5775, 735);

    return {wrongres, lblQuit, lblHelp, lblSpell};
}

}  // namespace kelvo
