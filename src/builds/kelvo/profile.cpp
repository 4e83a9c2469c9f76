// The kelvo column of BuildProfile.
#include <string>

#include "builds/build_profile.h"
#include "builds/layout_column.h"

namespace kelvo {

// Builds this build's profile once, on the first call, and returns the same object afterwards;
// fetching the layout column's address during that step builds its tables too.
const LayoutColumn& kelvoLayoutColumn();

const BuildProfile& kelvoProfile()
{
    // Built before the profile that takes it, and static as well, so the text lives as long as the
    // profile. The 274 blanks stand in for line breaks in the word-wrapped label wrongres.
    static const std::string notice = std::string("  Sorry!!!   This software is only suitable for Screen resolution  Screen resolution  800x600 or Higher") + std::string(274, ' ') + "Click here to Close";
    static const BuildProfile profile{
        .name = "kelvo",
        .screenSize = {800, 600},
        .ownExecutable = "kelvo",
        .dispatchColumn = DispatchColumn::kelvo,
        .screenNotice = notice,
        .windowSize = {11910, 8820},
        .backgroundSize = {800, 600},
        .clientSize = {793, 577},
        .layoutColumn = &kelvoLayoutColumn(),
        .videoSize = {7820, 6490},
        .helpKey = 'H',
        .menuClickStartsGuard = true,
        .pauseWhenIdleShowsNotAvailable = true,
        .helpReturnRestarts = false,
        .helpEnterReturns = true,
        .linkFailureSound = true,
        .sitePagePath = "/index.htm",
        .purchaseUsesDomain = false,
        .fileVersion = "1.7.0.0",
    };
    return profile;
}

}  // namespace kelvo
