// The kelvo column of the main menu layout table, topmost control first.
#include "builds/layout_column.h"
#include "builds/placed_control.h"

namespace kelvo {

std::vector<LayoutRow> kelvoMainMenuLayout()
{
    // The screen-size notice: an opaque label in the system's control colour,
    // its text the build's screenNotice.
    LayoutRow wrongres = placedControl("wrongres", ControlKind::Label, 2400, 2040, 6375, 4095);
    wrongres.font = LayoutFont{"MS Sans Serif", 12, false};
    wrongres.backColor = 0xF0F0F0;
    wrongres.border = true;
    wrongres.wordWrap = true;
    wrongres.hidden = true;
    // The hot spots over the entries Quit, Get Lessons and View Lessons: transparent, no caption.
    LayoutRow lblQuit = placedControl("lblQuit", ControlKind::Label, 3600, 4800, 4335, 615);
    LayoutRow lblHelp = placedControl("lblHelp", ControlKind::Label, 3360, 4080, 4935, 615);
    LayoutRow lblSpell = placedControl("lblSpell", ControlKind::Label, 3480, 3240, 4455, 735);

    return {wrongres, lblQuit, lblHelp, lblSpell};
}

}  // namespace kelvo
