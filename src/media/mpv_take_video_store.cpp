// MpvTakeVideo's store of the section the lesson loops over: the take's
// frames of it decoded once, on a thread of their own (FrameStore), at the
// size the take is drawn. A frame due inside it shows from the store in the
// same call, held or playing, and the engine stays paused where it was: a
// turn of the loop would otherwise have it decode from the key frame before
// the section again. A time the store lacks hands the picture back to the
// engine, which seeks there (and plays on from there when it plays); the
// stored frame stays until its seek has landed, so nothing older shows.

#include <algorithm>
#include <cmath>

#include <QFileInfo>

#include "media/mpv_names.h"
#include "media/mpv_take_video.h"

namespace kelvo {

namespace {

// A time just after a frame's start is that frame's, as for seeks.
constexpr double frameNudge = 1e-4;

}  // namespace

long MpvTakeVideo::frameAt(double seconds) const { return long(std::floor((seconds + frameNudge) * fps_)); }

void MpvTakeVideo::setSection(double aSeconds, double bSeconds)
{
    section_ = std::pair(aSeconds, bSeconds);
    startStore();
}

void MpvTakeVideo::clearSection()
{
    section_.reset();
    dropStore();
}

void MpvTakeVideo::startStore()
{
    if (!section_ || file_.isEmpty() || storeBudget_ == 0) {
        dropStore();
        return;
    }
    // Kept inside the take: a loop reaching past either end stores what the take has of it.
    const long count = std::max(1L, std::lround(length_ * fps_));
    const long first = std::max(0L, frameAt(section_->first));
    const long last = std::min(count - 1, frameAt(section_->second));
    if (last < first) {
        dropStore();
        return;
    }
    if (store_ && store_->section().first == first && store_->section().last == last &&
        store_->section().size == image_.size())
        return;
    dropStore();
    store_ = std::make_unique<FrameStore>(
        FrameStore::Section{QFileInfo(file_).absoluteFilePath(), first, last, fps_, image_.size(), storeBudget_},
        nullptr);
}

void MpvTakeVideo::dropStore()
{
    store_.reset();
    if (storeShows_ && !storeUntilLanded_)
        leaveStore(storedFrame_ / fps_);
}

bool MpvTakeVideo::showStored(double seconds)
{
    if (!store_)
        return false;
    const long n = frameAt(seconds);
    if (storeShows_ && !storeUntilLanded_ && n == storedFrame_)
        return true;
    std::optional<QImage> image = store_->frame(n);
    if (!image)
        return false;
    if (!storeShows_ || storeUntilLanded_)
        engine_.setFlag(mpv::propPause, true);
    stored_ = std::move(*image);
    storedFrame_ = n;
    storeShows_ = true;
    storeUntilLanded_ = false;
    emit frameChanged();
    return true;
}

void MpvTakeVideo::leaveStore(double seconds)
{
    if (!storeShows_)
        return;
    storePlays_ = false;
    const bool engineOnIt = !seeking_ && observedTime_ && frameAt(seconds) == frameAt(*observedTime_ - d0_);
    if (engineOnIt && !playing_) {
        storeShows_ = false;
        emit frameChanged();
        return;
    }
    storeUntilLanded_ = true;
    averageLag_.reset();
    seekTo(playing_ ? seconds + seekLead_ : seconds);
    if (playing_)
        engine_.setFlag(mpv::propPause, false);
    if (!seeking_) {
        // The engine could not be sent there: its picture as it is.
        storeUntilLanded_ = false;
        storeShows_ = false;
        emit frameChanged();
    }
}

}  // namespace kelvo
