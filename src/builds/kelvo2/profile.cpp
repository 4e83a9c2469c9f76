// The kelvo2 column of BuildProfile.
#include <string>

#include "builds/build_profile.h"
#include "builds/layout_column.h"

namespace kelvo {

// Creates the kelvo2 profile on first use and returns that one object on every call, with a
// pointer to the static layout column, which is therefore never left dangling while the program
// runs.
const LayoutColumn& kelvo2LayoutColumn();

const BuildProfile& kelvo2Profile()
{
    // Declared ahead of the profile, so it is built earlier and destroyed later. Its 57 and 74
    // blanks do the work of line breaks and depend on the width and font of wrongres, 8055 twips
    // at 12 points.
    static const std::string notice = std::string("  Sorry!!!   This software is only suitable for") + std::string(57, ' ') + "Screen resolution  1280x1024" + std::string(74, ' ') + "Click here to Close";
    static const BuildProfile profile{
        .name = "kelvo2",
        .screenSize = {1280, 1024},
        .ownExecutable = "kelvo2",
        .dispatchColumn = DispatchColumn::kelvo2,
        .screenNotice = notice,
        .windowSize = {19110, 14880},
        .backgroundSize = {1280, 1024},
        .clientSize = {1268, 971},
        .layoutColumn = &kelvo2LayoutColumn(),
        .videoSize = {13695, 11355},
        .helpKey = 'G',
        .menuClickStartsGuard = false,
        .pauseWhenIdleShowsNotAvailable = false,
        .helpReturnRestarts = true,
        .helpEnterReturns = false,
        .linkFailureSound = false,
        .sitePagePath = "/index.html",
        .purchaseUsesDomain = true,
        .fileVersion = "1.8.0.0",
    };
    return profile;
}

}  // namespace kelvo
