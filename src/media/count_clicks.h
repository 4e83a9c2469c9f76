#pragma once
// The clicks of a count-in: two short sounds made here (a higher, louder
// click for the first count, a plain one for the others), written once into
// a temporary folder as WAV files and played on an audio-only engine of their
// own, through the same audio output as the lesson's video (empty: the
// environment variable KELVO_AUDIO_OUTPUT, else the engine's own choice).
// Each click replaces one that still sounds, so clicks never queue up. The
// engine starts with the first click.
#include <memory>
#include <string>

#include <QObject>
#include <QString>
#include <QTemporaryDir>

namespace kelvo {

class MpvHandle;

// The bytes of a mono 16-bit WAV file of one click.
std::string clickWavBytes(bool stressed);

class CountClicks final : public QObject {
    Q_OBJECT

public:
    explicit CountClicks(QObject* parent = nullptr, const QString& audioOutput = QString());
    ~CountClicks() override;

    // Starts the click and returns at once; false when it could not start.
    bool click(bool stressed);
    // The file a click plays ("" when the files could not be written).
    QString clickFile(bool stressed) const;

private:
    QString audioOutput_;
    QTemporaryDir folder_;
    bool written_ = false;
    std::unique_ptr<MpvHandle> engine_;
};

}  // namespace kelvo
