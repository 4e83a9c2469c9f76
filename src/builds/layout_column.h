#pragma once
// One column of the layout tables: every window's controls for one build.
// Each build's column lives beside its BuildProfile in src/builds/<build>/.
#include <string_view>
#include <vector>

#include "builds/control_spec.h"

namespace kelvo {

struct LayoutColumn {
    std::string_view name;
    std::vector<ControlSpec> mainMenu;      // frmMain, topmost first
    std::vector<ControlSpec> lessonWindow;  // frmSpell
    std::vector<ControlSpec> helpPage;      // frmHelp
};

}  // namespace kelvo
