#pragma once
// Plays a short sound file without waiting for it, on an audio-only engine of
// its own. A request while a sound still plays is skipped, so repeated clicks
// never queue up sounds.
#include <QObject>
#include <QString>

#include "media/mpv_handle.h"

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
    void handleEvent(const mpv_event& event);

    MpvHandle engine_;
    bool playing_ = false;
};

}  // namespace kelvo
