#include "library/list_position.h"

namespace kelvo {

int requestSelectedIndex(int present, int requested, int entryCount)
{
    if (requested < -1 || requested > entryCount - 1)
        return present;
    return requested;
}

RestoredListPosition restoreListPosition(int p, int entryCount, int present)
{
    // Computed in long long so that no p, however far out, wraps into range.
    const auto ask = [entryCount](int from, long long requested) {
        if (requested < -1 || requested > static_cast<long long>(entryCount) - 1)
            return from;
        return static_cast<int>(requested);
    };
    const int first = ask(present, static_cast<long long>(present) + p);
    const int second = ask(first, static_cast<long long>(first) + 1);
    return {first, second};
}

}  // namespace kelvo
