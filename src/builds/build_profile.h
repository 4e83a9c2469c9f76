#pragma once
// The settings that make one executable. Each executable links exactly one
// column (src/builds/<build>/profile.cpp) and hands it to runProgram; nothing
// else in the program knows which build it is.
#include <string_view>

namespace kelvo {

struct LayoutColumn;

struct PixelSize {
    int width;
    int height;

    friend bool operator==(const PixelSize&, const PixelSize&) = default;
};

struct TwipSize {
    int width;
    int height;
};

// Which column of the start-up dispatch table applies.
enum class DispatchColumn { kelvo, kelvo1, kelvo2 };

struct BuildProfile {
    std::string_view name;              // "kelvo", "kelvo1", "kelvo2"
    PixelSize screenSize;               // the screen the windows are laid out for
    std::string_view ownExecutable;     // program file name in the install root, without extension
    DispatchColumn dispatchColumn;
    std::string_view screenNotice;      // text of the main menu's screen-size notice
    TwipSize windowSize;                // outer size of every window
    PixelSize backgroundSize;           // size of every window's background picture
    PixelSize clientSize;               // fixed client area of every window: holds the whole button row
    const LayoutColumn* layoutColumn;   // places, sizes, fonts, captions, stacking
    TwipSize videoSize;                 // size given to the video surface before a fitted play
    char helpKey;                       // upper-case letter; either case opens the help page
    bool menuClickStartsGuard;
    bool pauseWhenIdleShowsNotAvailable;
    bool helpReturnRestarts;
    bool helpEnterReturns;
    bool linkFailureSound;
    std::string_view sitePagePath;
    bool purchaseUsesDomain;
    std::string_view fileVersion;
};

// The columns. An executable declares and links only its own; the tests link all three.
const BuildProfile& kelvoProfile();
const BuildProfile& kelvo1Profile();
const BuildProfile& kelvo2Profile();

}  // namespace kelvo
