#pragma once

#include <initializer_list>
#include <vector>

#include "media/mpv_handle.h"

namespace kelvo {

// The options every engine that draws a picture starts with (the lesson's
// and a take's), followed by the owner's own.
std::vector<MpvHandle::Option> pictureEngineOptions(std::initializer_list<MpvHandle::Option> own);

}  // namespace kelvo
