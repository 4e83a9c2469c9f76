#include "media/picture_engine_options.h"

#include "media/mpv_names.h"

namespace kelvo {

std::vector<MpvHandle::Option> pictureEngineOptions(std::initializer_list<MpvHandle::Option> own)
{
    std::vector<MpvHandle::Option> options{
        {mpv::optVideoOutput, mpv::renderToMemory},
        {mpv::optKeepOpen, mpv::yes},
        {mpv::optHrSeekDemuxerOffset, "1"},
        // Files ask for rotation through metadata: a filter per file turns
        // them upright instead (upright_filter), since the software renderer
        // given a rotation fails an internal check and ends the program.
        {mpv::optVideoRotate, mpv::no},
        // The whole file stays in memory, played and to come, so jumps back
        // and forth read no disk.
        {mpv::optCache, mpv::yes},
        {mpv::optDemuxerMaxBytes, mpv::wholeLessonBytes},
        {mpv::optDemuxerMaxBackBytes, mpv::wholeLessonBytes},
        {mpv::optDemuxerSeekableCache, mpv::yes},
        {mpv::optInputVoKeyboard, mpv::no},
        {mpv::optVideoTimingOffset, "0"},
        {mpv::optOsdLevel, "0"},
        {mpv::optAudioDisplay, mpv::no},
    };
    options.insert(options.end(), own.begin(), own.end());
    return options;
}

}  // namespace kelvo
