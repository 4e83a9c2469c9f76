#pragma once
// The sound of a count-in: its clicks (a higher, louder click for the first
// count, a plain one for the others) made here into one WAV file of the whole
// count-in at its tempo, written into a temporary folder and played once on
// an audio-only engine of its own, through the same audio output as the
// lesson's video (empty: the environment variable KELVO_AUDIO_OUTPUT, else
// the engine's own choice). One file, one start: the clicks are exactly a beat
// apart, whatever the engine's start-up costs, and the first click's attack
// is not lost to the start of the sound. A count-in replaces one that still
// sounds. The engine starts with the first count-in.
#include <memory>
#include <string>

#include <QObject>
#include <QString>
#include <QTemporaryDir>

namespace kelvo {

class MpvHandle;

// The bytes of a mono 16-bit WAV file of one click.
std::string clickWavBytes(bool stressed);
// The bytes of a mono 16-bit WAV file of a whole count-in: countInLeadSeconds
// of silence, then `clicks` clicks `beatSeconds` apart, the first stressed,
// the last followed by the rest of its beat. Empty for no clicks or no beat.
std::string countInWavBytes(int clicks, double beatSeconds);
// The silence before a count-in's first click, so that the start of the sound
// output never cuts into it.
inline constexpr double countInLeadSeconds = 0.05;

class CountClicks final : public QObject {
    Q_OBJECT

public:
    explicit CountClicks(QObject* parent = nullptr, const QString& audioOutput = QString());
    ~CountClicks() override;

    // Starts the sound of a count-in and returns at once; its first click
    // sounds countInLeadSeconds later. False when it could not start.
    bool countIn(int clicks, double beatSeconds);
    // Ends a count-in that still sounds.
    void stop();

signals:
    // The engine has started the count-in's sound: its first click is heard
    // countInLeadSeconds from now. An engine that is slow to start (its first
    // count-in, a loaded machine) thus still tells when the clicks fall.
    void sounding();

private:
    QString file() const;

    QString audioOutput_;
    QTemporaryDir folder_;
    std::unique_ptr<MpvHandle> engine_;
};

}  // namespace kelvo
