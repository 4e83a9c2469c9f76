#pragma once
// Ends the program after telling the user what failed: a critical message box
// on a real display, standard error under the offscreen platform (tests), then
// exit status 1.
#include <string>

namespace kelvo {

[[noreturn]] void endAfterReport(const std::string& whatFailed);

}  // namespace kelvo
