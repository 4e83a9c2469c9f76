#pragma once
// A take's picture on an engine of its own (MpvHandle): silent (its sound is
// neither decoded nor played), with the whole file in memory, drawn in
// software into an image of the size asked, which whoever shows it paints.
// It has no clock of its own that counts: paused, it seeks exactly to the
// moment it is told; playing, it is told each time the lesson shows a frame
// when it should be, and runs a little faster or slower, or seeks, to stay
// within a frame of that (media/take_timing).
#include <optional>

#include <QImage>

#include "media/mpv_handle.h"
#include "media/take_video.h"

namespace kelvo {

class MpvTakeVideo final : public TakeVideo {
    Q_OBJECT

public:
    explicit MpvTakeVideo(QObject* parent = nullptr);
    ~MpvTakeVideo() override;

    bool setFile(const QString& path) override;
    QString file() const override { return file_; }
    double length() const override { return length_; }
    QSize pictureSize() const override { return pictureSize_; }
    void showAt(double seconds) override;
    void playFrom(double seconds, double speed) override;
    void follow(double seconds, double speed) override;
    bool playing() const override { return playing_; }
    void setDrawSize(QSize pixels) override;
    QImage frame() const override { return hasFrame_ ? image_ : QImage(); }
    std::optional<double> timeShown() const override;

    // Seeks asked and carried out since the load, for tests and the benchmark.
    int seeks() const { return seeks_; }

private:
    void handleEvent(const mpv_event& event);
    void draw();
    // An exact seek to the take's own time; one at a time, the latest asked
    // waiting for the one under way.
    void seekTo(double seconds);
    void unload();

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
};

}  // namespace kelvo
