#pragma once
// The state record's startFlag as the start-up reads it: the first 21 bytes
// of record 9999 of wd.ddt, the field read as a number.
#include <string>

namespace kelvo {

struct StartFlagRead {
    bool ok = true;
    long value = 0;      // no record 9999, or no number in the field: 0
    std::string error;   // why the database could not be opened
};

// Opens the database (a missing file is created empty; a missing folder is
// an error), reads the state record's head and closes the file again.
StartFlagRead readStartFlag(const std::string& databasePath);

}  // namespace kelvo
