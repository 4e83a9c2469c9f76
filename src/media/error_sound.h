#pragma once
// Plays a short sound file without waiting for it, on an audio-only engine of
// its own. A request while a sound still plays is skipped, so repeated clicks
// never queue up sounds.
#include <atomic>

#include <QObject>
#include <QString>

struct mpv_handle;

namespace kelvo {

class ErrorSound final : public QObject {
    Q_OBJECT

public:
    // audioOutput: as for the video (empty: KELVO_AUDIO_OUTPUT, else the engine's choice).
    explicit ErrorSound(QObject* parent = nullptr, const QString& audioOutput = QString());
    ~ErrorSound() override;

    // Starts the file and returns at once: true when it started, false when a
    // sound is still playing or the file is not a readable file.
    bool play(const QString& path);
    bool playing() const { return playing_; }

signals:
    void finished();  // the sound played to its end, or could not be played

private:
    void drainEvents();

    mpv_handle* mpv_ = nullptr;
    std::atomic<bool> drainQueued_{false};
    bool playing_ = false;
};

}  // namespace kelvo
