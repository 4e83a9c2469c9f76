#pragma once
// The files the library operations read and rewrite. The installed set is
// this user's lesson library; tests and benchmarks may point them elsewhere.
#include <string>

namespace kelvo {

struct LibraryFiles {
    std::string database;     // wd/wd.ddt
    std::string scratchCopy;  // wd/wc.ddt
    std::string scratchList;  // wd/we.ddt
    std::string mediaFolder;  // av/, ending in a separator

    // The files of the library in `folder` (ending in a separator).
    static LibraryFiles under(const std::string& folder);
    // The files of this user's lesson library (read at each call).
    static LibraryFiles installed();
    // The sample library of the program folder (samples/).
    static LibraryFiles samples();
};

}  // namespace kelvo
