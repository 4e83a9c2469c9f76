/*
 * Decides from the screen size whether the running build stays or which other build starts in its
 * place. dispatchFor walks the table, matches picks the row and indexOf picks the cell for the
 * running build. It only returns the decision and starts nothing itself.
 */
#include "startup/dispatch.h"

#include <array>

namespace kelvo {

namespace {

enum class Screen { exactly800x600, exactly1024x768, exactly1280x1024, otherWide, otherNarrow };

// In each row that starts a build, that build's own cell must be a staying one; otherwise the
// builds would go on starting one another on the same screen.
struct Row {
    Screen screen;
    // One cell per column (kelvo, kelvo1, kelvo2).
    std::array<DispatchDecision, 3> cells;
};

constexpr DispatchDecision stays{};
constexpr DispatchDecision staysWithNotice{std::nullopt, true};
constexpr DispatchDecision startsKelvo{"kelvo", false};
constexpr DispatchDecision startsKelvo1{"kelvo1", false};
constexpr DispatchDecision startsKelvo2{"kelvo2", false};

// Rows are tried top to bottom; the first that matches wins.
constexpr std::array<Row, 5> table{{
    {Screen::exactly800x600, {stays, startsKelvo, startsKelvo}},
    {Screen::exactly1024x768, {startsKelvo1, stays, startsKelvo1}},
    {Screen::exactly1280x1024, {startsKelvo2, startsKelvo2, stays}},
    {Screen::otherWide, {startsKelvo1, stays, startsKelvo1}},
    {Screen::otherNarrow, {staysWithNotice, staysWithNotice, staysWithNotice}},
}};

// The two width-only cases overlap the exact ones: 1280x1024 is also otherWide, where kelvo2 would
// start kelvo1 instead of staying, so the exact rows must come first. Together these two cover
// every size: 1920x1080 is otherWide, 1024x600 is otherNarrow.
bool matches(Screen row, PixelSize s)
{
    switch (row) {
    case Screen::exactly800x600: return s.width == 800 && s.height == 600;
    case Screen::exactly1024x768: return s.width == 1024 && s.height == 768;
    case Screen::exactly1280x1024: return s.width == 1280 && s.height == 1024;
    case Screen::otherWide: return s.width > 1024;
    case Screen::otherNarrow: return s.width <= 1024;
    }
    return false;
}

// These numbers must follow the order of the cells in Row.
std::size_t indexOf(DispatchColumn column)
{
    switch (column) {
    case DispatchColumn::kelvo: return 0;
    case DispatchColumn::kelvo1: return 1;
    case DispatchColumn::kelvo2: return 2;
    }
    return 0;
}

}  // namespace

DispatchDecision dispatchFor(DispatchColumn column, PixelSize screen)
{
    for (const Row& row : table) {
        if (matches(row.screen, screen))
            return row.cells[indexOf(column)];
    }
    return stays;
}

}  // namespace kelvo
