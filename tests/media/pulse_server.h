#pragma once
// A PulseAudio server of the test's own: a private runtime folder, a null
// sink as its only output, and a recorder of that sink's monitor, so that a
// test hears exactly what the engine played, through a real sound server.
#include <memory>
#include <string>
#include <vector>

#include <QProcess>
#include <QTemporaryDir>

namespace kelvo::test {

class PulseServer {
public:
    PulseServer();
    ~PulseServer();  // ends the recorder and the server it started

    // Starts the server and waits until it answers; false with why() when it cannot.
    bool start();
    const std::string& why() const { return why_; }
    // The server's address, for PULSE_SERVER.
    QByteArray address() const;

    // Records the null sink (48 kHz, mono, 16 bits) from now on.
    bool startRecording();
    // Ends the recording; its samples, -1 to 1.
    std::vector<float> stopRecording();

    static constexpr int sampleRate = 48000;

private:
    bool answers();

    QTemporaryDir dir_;
    QProcess server_;
    QProcess recorder_;
    std::string why_;
};

// The times (seconds from the recording's start) where a click begins: a
// sample above `threshold` after at least `quietSeconds` of quiet.
std::vector<double> clickOnsets(const std::vector<float>& samples, int sampleRate, float threshold = 0.2f,
                                double quietSeconds = 0.1);

}  // namespace kelvo::test
