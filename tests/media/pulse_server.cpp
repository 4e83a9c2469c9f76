/*
 * Runs a private PulseAudio server with a null sink, records what is played into that sink, and
 * turns the recording into samples and click times. The socket, log and recording all live in
 * dir_, and clients find the server through address(). start() has to succeed before
 * startRecording(), because the recorder connects to that socket and names the sink's monitor.
 * stopRecording() ends the recorder before reading its file, and clickOnsets() works on the
 * samples alone.
 */
#include "pulse_server.h"

#include <chrono>
#include <cmath>
#include <cstdint>
#include <thread>

#include <QFile>
#include <QProcessEnvironment>

namespace kelvo::test {

namespace {

// Each wait gets this budget afresh, so start() can take about 20 s before it gives up.
constexpr int startTimeoutMs = 10000;

QProcessEnvironment clientEnvironment(const QByteArray& address)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("PULSE_SERVER"), QString::fromUtf8(address));
    return environment;
}

}  // namespace

PulseServer::PulseServer() = default;

PulseServer::~PulseServer()
{
    // The recorder goes first, since it is a client of the server. Each process gets 3 s to end by
    // itself before it is killed.
    for (QProcess* process : {&recorder_, &server_}) {
        if (process->state() == QProcess::NotRunning)
            continue;
        process->terminate();
        if (!process->waitForFinished(3000)) {
            process->kill();
            process->waitForFinished(3000);
        }
    }
}

QByteArray PulseServer::address() const
{
    // Has to name the same socket file that start() passes to the server.
    return "unix:" + dir_.filePath(QStringLiteral("native")).toUtf8();
}

bool PulseServer::answers()
{
    QProcess info;
    info.setProcessEnvironment(clientEnvironment(address()));
    info.start(QStringLiteral("pactl"), {QStringLiteral("info")});
    // A missing or hanging pactl also counts as no answer, as waitForFinished() is then false.
    return info.waitForFinished(2000) && info.exitStatus() == QProcess::NormalExit && info.exitCode() == 0;
}

bool PulseServer::start()
{
    if (!dir_.isValid()) {
        why_ = "no temporary folder for the sound server";
        return false;
    }
    // Its own runtime folder and home, so that it meets no other server and no user's settings.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir_.path());
    environment.insert(QStringLiteral("HOME"), dir_.path());
    environment.remove(QStringLiteral("PULSE_SERVER"));
    server_.setProcessEnvironment(environment);
    // The server logs to stderr; merging puts that into server.log, which the failure message
    // below quotes.
    server_.setProcessChannelMode(QProcess::MergedChannels);
    server_.setStandardOutputFile(dir_.filePath(QStringLiteral("server.log")));
    // Without a daemon the server stays this QProcess's child, so state() and terminate() act on
    // it. The idle time of -1 keeps it up while no client is connected.
    server_.start(QStringLiteral("pulseaudio"),
                  {QStringLiteral("-n"), QStringLiteral("--daemonize=no"), QStringLiteral("--exit-idle-time=-1"),
                   QStringLiteral("--use-pid-file=no"), QStringLiteral("--log-target=stderr"),
                   QStringLiteral("--load=module-native-protocol-unix auth-anonymous=1 socket=") +
                       dir_.filePath(QStringLiteral("native")),
                   QStringLiteral("--load=module-null-sink sink_name=kelvo_test rate=48000 channels=1")});
    if (!server_.waitForStarted(startTimeoutMs)) {
        why_ = "pulseaudio does not start: " + server_.errorString().toStdString();
        return false;
    }
    // A started process may not have opened its socket yet, hence the polling.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(startTimeoutMs);
    while (!answers()) {
        if (server_.state() == QProcess::NotRunning || std::chrono::steady_clock::now() > deadline) {
            QFile log(dir_.filePath(QStringLiteral("server.log")));
            log.open(QIODevice::ReadOnly);
            why_ = "pulseaudio did not come up: " + log.readAll().right(600).toStdString();
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

bool PulseServer::startRecording()
{
    recorder_.setProcessEnvironment(clientEnvironment(address()));
    recorder_.setStandardOutputFile(dir_.filePath(QStringLiteral("recording.raw")));
    // Same rate and channel count as the sink; stopRecording() relies on the s16le format.
    recorder_.start(QStringLiteral("parec"),
                    {QStringLiteral("--device=kelvo_test.monitor"), QStringLiteral("--raw"),
                     QStringLiteral("--format=s16le"), QStringLiteral("--rate=48000"), QStringLiteral("--channels=1"),
                     QStringLiteral("--latency-msec=10")});
    if (!recorder_.waitForStarted(startTimeoutMs))
        return false;
    // Recording once the first samples arrive (the monitor sends silence while nothing plays).
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(startTimeoutMs);
    while (QFile(dir_.filePath(QStringLiteral("recording.raw"))).size() == 0) {
        if (recorder_.state() == QProcess::NotRunning || std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

std::vector<float> PulseServer::stopRecording()
{
    recorder_.terminate();
    recorder_.waitForFinished(3000);
    QFile file(dir_.filePath(QStringLiteral("recording.raw")));
    std::vector<float> samples;
    if (!file.open(QIODevice::ReadOnly))
        return samples;
    const QByteArray bytes = file.readAll();
    samples.reserve(std::size_t(bytes.size() / 2));
    // An odd byte at the end, half a sample, is dropped.
    for (qsizetype i = 0; i + 1 < bytes.size(); i += 2) {
        // Low byte first: 0x00 0x80 gives 0x8000, that is -32768, and so -1.0. The uint8_t casts
        // keep a negative char from spreading its sign into the high byte.
        const auto value = int16_t(uint16_t(uint8_t(bytes[i])) | uint16_t(uint8_t(bytes[i + 1])) << 8);
        samples.push_back(float(value) / 32768.0f);
    }
    return samples;
}

// An onset is a loud sample after at least quietSeconds without one. At 48000 Hz and 0.05 s (2400
// samples), loud samples 4800, 4900 and 9600 give onsets at 0.1 and 0.2 s.
std::vector<double> clickOnsets(const std::vector<float>& samples, int sampleRate, float threshold, double quietSeconds)
{
    std::vector<double> onsets;
    const auto quiet = std::size_t(quietSeconds * sampleRate);
    std::size_t lastLoud = 0;
    bool heardAny = false;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        if (std::abs(samples[i]) < threshold)
            continue;
        // The gap counts from the last loud sample, not the last onset, so a long sound yields one
        // onset. Before the first loud sample lastLoud means nothing, hence heardAny.
        if (!heardAny || i - lastLoud >= quiet)
            onsets.push_back(double(i) / sampleRate);
        heardAny = true;
        lastLoud = i;
    }
    return onsets;
}

}  // namespace kelvo::test
