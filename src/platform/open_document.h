#pragma once
// Asks the desktop to open a document with its own handler for it, in a
// normal window. Whether a handler exists or the file is there is not looked
// at: the request is all.
#include <string>

namespace kelvo {

void openDocument(const std::string& path);

}  // namespace kelvo
