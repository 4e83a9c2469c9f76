#include "desktop/mpris_adaptors.h"

#include <QUrl>

#include "desktop/mpris_service.h"
#include "player/lesson_window.h"

namespace kelvo {

namespace {

QString statusName(RemoteStatus status)
{
    switch (status) {
    case RemoteStatus::Playing:
        return QStringLiteral("Playing");
    case RemoteStatus::Paused:
        return QStringLiteral("Paused");
    case RemoteStatus::Stopped:
        break;
    }
    return QStringLiteral("Stopped");
}

// Runs an action on the lesson window while one is open.
void onLessonWindow(MprisService* service, void (*action)(frmSpell&))
{
    if (frmSpell* window = service->lessonWindow()) {
        action(*window);
        service->refresh();
    }
}

}  // namespace

MprisRootAdaptor::MprisRootAdaptor(MprisService* service) : QDBusAbstractAdaptor(service), service_(service) {}

QString MprisRootAdaptor::identity() const { return QStringLiteral("Tarvello Kestrova"); }

void MprisRootAdaptor::Raise()
{
    if (frmSpell* window = service_->lessonWindow()) {
        window->showNormal();
        window->raise();
        window->activateWindow();
    }
}

MprisPlayerAdaptor::MprisPlayerAdaptor(MprisService* service) : QDBusAbstractAdaptor(service), service_(service) {}

QString MprisPlayerAdaptor::playbackStatus() const { return statusName(service_->status()); }

QVariantMap MprisPlayerAdaptor::metadata() const
{
    QVariantMap map;
    const auto lesson = service_->lesson();
    if (!lesson)
        return map;
    const frmSpell* window = service_->lessonWindow();
    map.insert(QStringLiteral("mpris:trackid"),
               QVariant::fromValue(QDBusObjectPath(QStringLiteral("/org/kelvo/lesson/%1").arg(window ? window->CurrentSlot : 0))));
    map.insert(QStringLiteral("xesam:title"), lesson->description);
    map.insert(QStringLiteral("xesam:album"), QString::fromLocal8Bit(lesson->code.c_str()));
    map.insert(QStringLiteral("kelvo:code"), QString::fromLocal8Bit(lesson->code.c_str()));
    if (!lesson->picturePath.isEmpty())
        map.insert(QStringLiteral("mpris:artUrl"), QUrl::fromLocalFile(lesson->picturePath).toString());
    return map;
}

bool MprisPlayerAdaptor::canControl() const { return service_->lessonWindow() != nullptr; }

void MprisPlayerAdaptor::PlayPause() { onLessonWindow(service_, remotePlayPause); }
void MprisPlayerAdaptor::Play() { onLessonWindow(service_, remotePlay); }
void MprisPlayerAdaptor::Pause() { onLessonWindow(service_, remotePause); }
void MprisPlayerAdaptor::Stop() { onLessonWindow(service_, remoteStop); }
void MprisPlayerAdaptor::Next() { onLessonWindow(service_, remoteNext); }
void MprisPlayerAdaptor::Previous() { onLessonWindow(service_, remotePrevious); }

}  // namespace kelvo
