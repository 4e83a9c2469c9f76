#pragma once
// A take's picture that plays nothing: it records every call in order and
// shows, at the size asked, a picture whose left half is red and right half
// blue, so a test sees where it went and whether it is mirrored. Loads fail
// for paths it is told to refuse.
#include <set>
#include <string>
#include <vector>

#include "media/take_video.h"

namespace kelvo {

class ScriptedTake final : public TakeVideo {
    Q_OBJECT

public:
    explicit ScriptedTake(double length = 4, QSize picture = {320, 240});

    bool setFile(const QString& path) override;
    QString file() const override { return file_; }
    double length() const override { return length_; }
    QSize pictureSize() const override { return picture_; }
    void showAt(double seconds) override;
    void playFrom(double seconds, double speed) override;
    void follow(double seconds, double speed) override;
    bool playing() const override { return playing_; }
    void setSection(double aSeconds, double bSeconds) override;
    void clearSection() override;
    void setDrawSize(QSize pixels) override;
    QImage frame() const override { return file_.isEmpty() ? QImage() : image_; }
    std::optional<double> timeShown() const override { return shown_; }

    // e.g. "setFile(/r/av/B-2.take1.mp4)", "showAt(0.4)", "playFrom(0.4,1)", "follow(0.44,1)",
    // "setSection(1.4,3.2)", "clearSection()".
    const std::vector<std::string>& calls() const { return calls_; }
    void refuse(const QString& path) { refused_.insert(path); }

private:
    void log(std::string call) { calls_.push_back(std::move(call)); }

    double length_;
    QSize picture_;
    QString file_;
    bool playing_ = false;
    std::optional<double> shown_;
    QImage image_;
    std::set<QString> refused_;
    std::vector<std::string> calls_;
};

}  // namespace kelvo
