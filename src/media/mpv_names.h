/*
 * Holds the exact strings by which libmpv knows its options, properties, commands and their
 * values. The engine matches them at run time, so a misspelt one still compiles and shows only as
 * a failed call, which MpvHandle's command and setText return as false. Being constant
 * expressions, they can fill constexpr tables such as the embedded options of MpvHandle.
 */
#pragma once
// Every libmpv option, property and command name the program uses, in one place.
namespace kelvo::mpv {

// Options set before the engine starts.
inline constexpr const char* optVideoOutput = "vo";
inline constexpr const char* optAudioOutput = "ao";
inline constexpr const char* optKeepOpen = "keep-open";
inline constexpr const char* optIdle = "idle";
// In seconds: an exact seek starts reading this much earlier, for files where the demuxer would
// otherwise land past the target.
inline constexpr const char* optHrSeekDemuxerOffset = "hr-seek-demuxer-offset";
inline constexpr const char* optConfig = "config";
inline constexpr const char* optInputDefaultBindings = "input-default-bindings";
inline constexpr const char* optInputVoKeyboard = "input-vo-keyboard";
inline constexpr const char* optAudioFallbackToNull = "audio-fallback-to-null";
inline constexpr const char* optVideoTimingOffset = "video-timing-offset";
inline constexpr const char* optOsdLevel = "osd-level";
inline constexpr const char* optLoadScripts = "load-scripts";
inline constexpr const char* optYtdl = "ytdl";
inline constexpr const char* optVideo = "video";
inline constexpr const char* optAudioDisplay = "audio-display";
inline constexpr const char* optAccessReferences = "access-references";
inline constexpr const char* optVideoRotate = "video-rotate";
inline constexpr const char* optCache = "cache";
inline constexpr const char* optDemuxerMaxBytes = "demuxer-max-bytes";
inline constexpr const char* optDemuxerMaxBackBytes = "demuxer-max-back-bytes";
inline constexpr const char* optDemuxerSeekableCache = "demuxer-seekable-cache";
inline constexpr const char* optAudioPitchCorrection = "audio-pitch-correction";
inline constexpr const char* optSubtitleTrack = "sid";

// Properties read, written or observed.
inline constexpr const char* propPause = "pause";
inline constexpr const char* propMute = "mute";
// Mostly of use with keep-open: without it the engine leaves a file at its end instead of resting
// there.
inline constexpr const char* propEofReached = "eof-reached";
inline constexpr const char* propTimePos = "time-pos";
inline constexpr const char* propDuration = "duration";
inline constexpr const char* propContainerFps = "container-fps";
// Measured from the frames as they come, so it can vary and has no value at first; container-fps
// is what the file states.
inline constexpr const char* propEstimatedFps = "estimated-vf-fps";
inline constexpr const char* propVideoTrack = "vid";
inline constexpr const char* propAudioTrack = "aid";
inline constexpr const char* propSpeed = "speed";
inline constexpr const char* propVideoSync = "video-sync";
inline constexpr const char* propFileFormat = "file-format";
// The engine loops only while both points are set; the text "no" clears one.
inline constexpr const char* propAbLoopA = "ab-loop-a";
inline constexpr const char* propAbLoopB = "ab-loop-b";
inline constexpr const char* propAudioPts = "audio-pts";
inline constexpr const char* propVideoRotation = "current-tracks/video/demux-rotation";
inline constexpr const char* propDisplayWidth = "dwidth";    // the picture as shown, after filters
inline constexpr const char* propDisplayHeight = "dheight";
// Options for the loaded file only: they go back to the engine's own with the next file.
inline constexpr const char* fileVideoFilters = "file-local-options/vf";
// The part after the slash must stay the same as optHrSeekDemuxerOffset.
inline constexpr const char* fileHrSeekDemuxerOffset = "file-local-options/hr-seek-demuxer-offset";

// Commands.
inline constexpr const char* cmdLoadFile = "loadfile";
inline constexpr const char* loadReplace = "replace";
// Unloads the file; the engine itself stays up because MpvHandle sets idle to yes.
inline constexpr const char* cmdStop = "stop";
inline constexpr const char* cmdSeek = "seek";
// Exact decodes from an earlier key frame up to the asked time; plain absolute leaves the
// precision to the engine's own seek setting.
inline constexpr const char* seekAbsoluteExact = "absolute+exact";
inline constexpr const char* seekAbsolute = "absolute";
inline constexpr const char* cmdFrameStep = "frame-step";

// Values.
inline constexpr const char* yes = "yes";
inline constexpr const char* no = "no";
// As the video output, this sends the picture to the render context that startSoftwareRendering
// creates, instead of to a window of the engine's own.
inline constexpr const char* renderToMemory = "libmpv";
inline constexpr const char* nullAudio = "null";
inline constexpr const char* nullVideo = "null";
inline constexpr const char* wholeLessonBytes = "512MiB";
inline constexpr const char* videoSyncAudio = "audio";  // the picture follows the sound's clock
inline constexpr const char* videoSyncNone = "desync";  // the picture keeps its own clock
inline constexpr const char* mpegProgramStream = "mpeg";
inline constexpr const char* mpegTransportStream = "mpegts";
// Four bytes a pixel, so a row 640 pixels wide needs a stride of at least 2560 in
// MpvHandle::render.
inline constexpr const char* memoryPixelFormat = "bgr0";  // B, G, R, padding: QImage::Format_RGB32 in memory

}  // namespace kelvo::mpv
