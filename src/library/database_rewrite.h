#pragma once
// One locked rewrite of the database. Every change of wd.ddt that reads it
// first (the sort, the pack, the deletion's steps, adding lessons, the sample
// lessons of a new library) runs through rewriteDatabase: the library lock,
// one read of the whole file, the change, and the writes in their order.
#include <functional>
#include <optional>
#include <string>

#include "library/library_files.h"
#include "platform/atomic_file.h"

namespace kelvo {

// What a rewrite makes of the bytes it read.
struct DatabaseChange {
    FileResult result;                 // a refusal or failure: nothing is written
    std::optional<std::string> bytes;  // the new wd.ddt; nothing: no file is written
};

struct RewriteOptions {
    // A missing wd.ddt reads as a database without lessons (its wd/ must be
    // there); otherwise it is an error.
    bool missingReadsEmpty = false;
    // wc.ddt takes the new bytes before wd.ddt does, and ends equal to it.
    bool writesScratchCopy = true;
};

// Holds the library lock for the whole step, reads wd.ddt and hands its
// bytes to `change`; writes the bytes it returns to wc.ddt (when the options
// say so) and then to wd.ddt through the atomic replace, unless wd.ddt is
// there and holds them already. A failure to write wd.ddt leaves it as it was and puts
// wc.ddt back to the bytes read. Returns the first failure: the lock's, the
// read's, the change's own, or a write's.
FileResult rewriteDatabase(const LibraryFiles& files, const std::function<DatabaseChange(const std::string&)>& change,
                           RewriteOptions options = {});

}  // namespace kelvo
