// The kelvo1 column of BuildProfile.
#include <string>

#include "builds/build_profile.h"
#include "builds/layout_column.h"

namespace kelvo {

// Builds this build's profile on the first call and shares it from then on; its videoSize repeats
// the size of the MediaPlayer1 row in the lesson window table, so the two change together.
const LayoutColumn& kelvo1LayoutColumn();

const BuildProfile& kelvo1Profile()
{
    // Static and built first, so the profile can rely on the text for its whole life. The runs of
    // 57 and 60 blanks space out the three parts, as the string has no newlines and wrongres wraps
    // by width.
    static const std::string notice = std::string("  Sorry!!!   This software is only suitable for") + std::string(57, ' ') + "Screen resolution  1024x768  or higher" + std::string(60, ' ') + "Click here to Close";
    static const BuildProfile profile{
        .name = "kelvo1",
        .screenSize = {1024, 768},
        .ownExecutable = "kelvo1",
        .dispatchColumn = DispatchColumn::kelvo1,
        .screenNotice = notice,
        .windowSize = {15270, 11145},
        .backgroundSize = {1024, 768},
        .clientSize = {1019, 739},
        .layoutColumn = &kelvo1LayoutColumn(),
        .videoSize = {10575, 8475},
        .helpKey = 'G',
        .menuClickStartsGuard = false,
        .pauseWhenIdleShowsNotAvailable = false,
        .helpReturnRestarts = true,
        .helpEnterReturns = false,
        .linkFailureSound = false,
        .sitePagePath = "/index.html",
        .purchaseUsesDomain = true,
        .fileVersion = "1.7.0.0",
    };
    return profile;
}

}  // namespace kelvo
