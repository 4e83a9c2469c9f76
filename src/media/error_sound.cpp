/*
 * Plays one sound at a time through an engine without video. play sets playing_ once the engine
 * accepts the load command; the event that ends the file clears it in handleEvent and emits
 * finished.
 */
#include "media/error_sound.h"

#include <QFileInfo>
#include <mpv/client.h>

#include "media/mpv_names.h"

namespace kelvo {

ErrorSound::ErrorSound(QObject* parent, const QString& audioOutput)
    : QObject(parent),
      engine_(
          {{mpv::optVideo, mpv::no}, {mpv::optVideoOutput, mpv::nullVideo}}, audioOutput,
          {[this](const mpv_event& event) { handleEvent(event); }, {}})
{
}

ErrorSound::~ErrorSound() = default;

bool ErrorSound::play(const QString& path)
{
    const QFileInfo info(path);
    if (!engine_.started() || playing_ || !info.isFile() || !info.isReadable())
        return false;
    const QByteArray local = info.absoluteFilePath().toUtf8();
    if (!engine_.command({mpv::cmdLoadFile, local.constData(), mpv::loadReplace}))
        return false;
    playing_ = true;
    return true;
}

void ErrorSound::handleEvent(const mpv_event& event)
{
    // Each file ends with END_FILE, whether it played or failed to open.
    if (event.event_id == MPV_EVENT_END_FILE && playing_) {
        // Cleared before the signal, so that a directly connected slot can call play again without
        // being refused.
        playing_ = false;
        emit finished();
    }
}

}  // namespace kelvo
