#pragma once
// The files the library operations read and rewrite. The installed set comes
// from the install root; tests and benchmarks may point them elsewhere.
#include <string>

namespace kelvo {

struct LibraryFiles {
    std::string database;     // wd/wd.ddt
    std::string scratchCopy;  // wd/wc.ddt
    std::string scratchList;  // wd/we.ddt
    std::string mediaFolder;  // av/, ending in a separator

    // The files under the current install root (read at each call).
    static LibraryFiles installed();
};

}  // namespace kelvo
