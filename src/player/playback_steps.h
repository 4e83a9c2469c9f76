#pragma once
// Small helpers the lesson window's playback handlers share.
namespace kelvo {

class VideoComponent;

// True while the component has a video loaded (its file is not "").
bool videoLoaded(const VideoComponent& video);

}  // namespace kelvo
