#pragma once
// One column of the layout tables: every window's controls for one build.
// Each build's column lives beside its BuildProfile in src/builds/<build>/.
#include <string_view>
#include <vector>

#include "builds/layout_row.h"

namespace kelvo {

struct LayoutColumn {
    std::string_view name;
    std::vector<LayoutRow> mainMenu;      // frmMain, topmost first
    std::vector<LayoutRow> lessonWindow;  // frmSpell
    std::vector<LayoutRow> helpPage;      // frmHelp
};

}  // namespace kelvo
