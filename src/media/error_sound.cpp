#include "media/error_sound.h"

#include <clocale>

#include <QFileInfo>
#include <QMetaObject>
#include <QRegularExpression>
#include <mpv/client.h>

#include "media/mpv_names.h"

namespace kelvo {

ErrorSound::ErrorSound(QObject* parent, const QString& audioOutput) : QObject(parent)
{
    std::setlocale(LC_NUMERIC, "C");
    mpv_ = mpv_create();
    if (!mpv_)
        return;  // no engine: every request is skipped
    const auto option = [this](const char* name, const char* value) { mpv_set_option_string(mpv_, name, value); };
    option(mpv::optConfig, mpv::no);
    option(mpv::optVideo, mpv::no);
    option(mpv::optVideoOutput, "null");
    option(mpv::optIdle, mpv::yes);
    option(mpv::optInputDefaultBindings, mpv::no);
    option(mpv::optAudioFallbackToNull, mpv::yes);
    option(mpv::optLoadScripts, mpv::no);
    option(mpv::optYtdl, mpv::no);
    option(mpv::optAccessReferences, mpv::no);
    QString output = audioOutput.isEmpty() ? qEnvironmentVariable("KELVO_AUDIO_OUTPUT") : audioOutput;
    static const QRegularExpression plainName(QStringLiteral("^[a-z0-9_]{1,32}$"));
    if (plainName.match(output).hasMatch())
        option(mpv::optAudioOutput, output.toUtf8().constData());
    if (mpv_initialize(mpv_) < 0) {
        mpv_terminate_destroy(mpv_);
        mpv_ = nullptr;
        return;
    }
    mpv_set_wakeup_callback(
        mpv_,
        [](void* context) {
            auto* self = static_cast<ErrorSound*>(context);
            if (!self->drainQueued_.exchange(true))
                QMetaObject::invokeMethod(self, &ErrorSound::drainEvents, Qt::QueuedConnection);
        },
        this);
}

ErrorSound::~ErrorSound()
{
    if (mpv_) {
        mpv_set_wakeup_callback(mpv_, nullptr, nullptr);
        mpv_terminate_destroy(mpv_);
    }
}

bool ErrorSound::play(const QString& path)
{
    const QFileInfo info(path);
    if (!mpv_ || playing_ || !info.isFile() || !info.isReadable())
        return false;
    const QByteArray local = info.absoluteFilePath().toUtf8();
    const char* command[] = {mpv::cmdLoadFile, local.constData(), "replace", nullptr};
    if (mpv_command(mpv_, command) < 0)
        return false;
    playing_ = true;
    return true;
}

void ErrorSound::drainEvents()
{
    drainQueued_ = false;
    while (mpv_) {
        mpv_event* event = mpv_wait_event(mpv_, 0);
        if (event->event_id == MPV_EVENT_NONE)
            break;
        // Each file ends with END_FILE, whether it played or failed to open.
        if (event->event_id == MPV_EVENT_END_FILE && playing_) {
            playing_ = false;
            emit finished();
        }
    }
}

}  // namespace kelvo
