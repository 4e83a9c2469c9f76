#pragma once
// A take's picture on an engine of its own (MpvHandle): silent (its sound is
// neither decoded nor played), with the whole file in memory, drawn in
// software into an image of the size asked, which whoever shows it paints.
// It has no clock of its own that counts: paused, it seeks exactly to the
// moment it is told; playing, it is told each time the lesson shows a frame
// when it should be, and runs a little faster or slower, or seeks, to stay
// within a frame of that (media/take_timing). While the lesson loops, the
// take's same section is decoded into a FrameStore of its own at the size it
// is drawn (mpv_take_video_store.cpp); the frames due in it come from there
// at once, and the engine waits, paused, until a time outside it is due.
#include <cstddef>
#include <memory>
#include <optional>
#include <utility>

#include <QImage>

#include "media/frame_store.h"
#include "media/frame_store_budget.h"
#include "media/mpv_handle.h"
#include "media/take_video.h"

namespace kelvo {

class MpvTakeVideo final : public TakeVideo {
    Q_OBJECT

public:
    // `storeBudgetBytes`: the whole frame store's budget, of which the take
    // takes its share (frame_budget::takeShare); without it, this process's.
    explicit MpvTakeVideo(QObject* parent = nullptr, std::optional<std::size_t> storeBudgetBytes = std::nullopt);
    ~MpvTakeVideo() override;

    bool setFile(const QString& path) override;
    QString file() const override { return file_; }
    double length() const override { return length_; }
    QSize pictureSize() const override { return pictureSize_; }
    void showAt(double seconds) override;
    void playFrom(double seconds, double speed) override;
    void follow(double seconds, double speed) override;
    bool playing() const override { return playing_; }
    void setSection(double aSeconds, double bSeconds) override;
    void clearSection() override;
    void setDrawSize(QSize pixels) override;
    QImage frame() const override;
    std::optional<double> timeShown() const override;

    // Seeks asked and carried out since the load, for tests and the benchmark.
    int seeks() const { return seeks_; }
    // The store of the section told, while there is one.
    const FrameStore* frameStore() const { return store_.get(); }

private:
    void handleEvent(const mpv_event& event);
    void draw();
    // An exact seek to the take's own time; one at a time, the latest asked
    // waiting for the one under way.
    void seekTo(double seconds);
    void unload();
    // The section's store (mpv_take_video_store.cpp).
    long frameAt(double seconds) const;
    void startStore();
    void dropStore();
    // Shows the stored frame due at `seconds`; false when the store lacks it.
    bool showStored(double seconds);
    // The engine's picture again once it is on `seconds` (playing from there
    // when it plays); the stored frame stays until then.
    void leaveStore(double seconds);

    MpvHandle engine_;
    QString file_;
    bool loaded_ = false;
    bool awaitFirstFrame_ = false;
    double d0_ = 0;        // time-pos of the first frame
    double fps_ = 25;
    double length_ = 0;
    QSize pictureSize_;
    bool playing_ = false;
    double speedSet_ = 1;
    std::optional<double> observedTime_;  // time-pos as the engine last reported it
    bool seeking_ = false;
    std::optional<double> nextSeek_;      // asked while a seek was under way
    double seekStartedAt_ = 0;            // steady clock, seconds
    double seekLead_ = 0;                 // how long the last seek took while playing, in take seconds
    std::optional<double> averageLag_;    // the time due less the time shown, averaged over the last frames
    int seeks_ = 0;
    QImage image_;
    bool hasFrame_ = false;

    std::size_t storeBudget_ = 0;  // the take's share
    std::optional<frame_budget::TakeShown> shownInProcess_;  // while a file is loaded
    std::optional<std::pair<double, double>> section_;
    std::unique_ptr<FrameStore> store_;
    bool storeShows_ = false;      // frame() is the stored frame `storedFrame_`
    bool storeUntilLanded_ = false;  // ... until the engine's seek lands
    bool storePlays_ = false;      // playing from the store, the engine paused
    long storedFrame_ = 0;
    QImage stored_;
};

}  // namespace kelvo
