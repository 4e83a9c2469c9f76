/*
 * Puts the player object on the session bus, then keeps the bus and the screen saver in step with
 * the open lesson window. Changes of the face pass through the event loop to refresh, which
 * compares the player adaptor's values with those last sent and announces only the differences.
 * Jumps of the picture take a direct path to the Seeked signal. Clearing following_ stops both
 * paths.
 */
#include "desktop/mpris_service.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>

#include "desktop/mpris_adaptors.h"
#include "desktop/screen_saver_inhibitor.h"

namespace kelvo {

std::unique_ptr<MprisService> MprisService::start(QDBusConnection bus, LessonWindowLookup lessonWindow, QObject* parent)
{
    if (!bus.isConnected() || !bus.interface())
        return nullptr;
    std::unique_ptr<MprisService> service(new MprisService(bus, std::move(lessonWindow), parent));
    // The service owns both adaptors as their QObject parent. By default registerObject exports
    // the adaptors and not the service's own methods, and refresh finds the player adaptor as a
    // child.
    new MprisRootAdaptor(service.get());
    new MprisPlayerAdaptor(service.get());
    // The object goes up before the name is claimed, so a client that sees the name appear finds
    // the player already there.
    if (!bus.registerObject(QString::fromLatin1(objectPath), service.get()))
        return nullptr;
    // A build starting the next one hands the name over: the newer process takes it.
    const auto registered = bus.interface()->registerService(QString::fromLatin1(busName),
                                                             QDBusConnectionInterface::ReplaceExistingService,
                                                             QDBusConnectionInterface::AllowReplacement);
    if (!registered.isValid() || registered.value() != QDBusConnectionInterface::ServiceRegistered) {
        bus.unregisterObject(QString::fromLatin1(objectPath));
        return nullptr;
    }
    service->follow(service->face());
    connect(&LessonWindowFaces::announcer(), &LessonWindowFaces::faceMade, service.get(), &MprisService::follow);
    // Even with no window this first refresh announces something: "Stopped" differs from the empty
    // lastStatus_, and rate 1 from the initial 0.
    service->refresh();
    return service;
}

// Members are initialised in declaration order, so bus_ has to stay declared ahead of
// screenSaver_, which is built from it.
MprisService::MprisService(QDBusConnection bus, LessonWindowLookup lessonWindow, QObject* parent)
    : QObject(parent)
    , bus_(std::move(bus))
    , lessonWindow_(std::move(lessonWindow))
    , screenSaver_(std::make_unique<ScreenSaverInhibitor>(bus_))
{
}

MprisService::~MprisService()
{
    screenSaver_->releaseNow();
    bus_.unregisterObject(QString::fromLatin1(objectPath));
    bus_.interface()->unregisterService(QString::fromLatin1(busName));
}

LessonWindowFace::Status MprisService::status() const
{
    const LessonWindowFace* window = face();
    return window ? window->status() : LessonWindowFace::Status::Stopped;
}

std::optional<LessonWindowFace::Lesson> MprisService::lesson() const
{
    const LessonWindowFace* window = face();
    return window ? window->lesson() : std::nullopt;
}

void MprisService::follow(LessonWindowFace* face)
{
    if (!face)
        return;
    // Looked at from the event loop: a window being made or closed is then
    // open or gone for the lookup, and the changes of one handler are seen
    // together.
    connect(face, &LessonWindowFace::changed, this, &MprisService::faceChanged,
            Qt::ConnectionType(Qt::QueuedConnection | Qt::UniqueConnection));
    // At once: the position told is where the picture went, before play moves it on.
    connect(face, &LessonWindowFace::positionJumped, this, &MprisService::faceJumped, Qt::UniqueConnection);
    QMetaObject::invokeMethod(this, &MprisService::faceChanged, Qt::QueuedConnection);
}

void MprisService::faceChanged()
{
    // A look queued before releaseScreen can still arrive after it and must not ask for the screen
    // again.
    if (following_)
        refresh();
}

void MprisService::faceJumped(std::int64_t positionUs)
{
    // The slot is called directly, so sender() is the face that jumped; a jump in a window other
    // than the open one is not reported.
    if (!following_ || sender() != face())
        return;
    if (auto* player = findChild<MprisPlayerAdaptor*>())
        emit player->Seeked(qlonglong(positionUs));
}

void MprisService::refresh()
{
    screenSaver_->setInhibited(status() == LessonWindowFace::Status::Playing);

    const auto* player = findChild<MprisPlayerAdaptor*>();
    if (!player)
        return;
    // Going from playing to paused with nothing else different yields a map holding only
    // PlaybackStatus; if no value differs, no signal is sent.
    QVariantMap changed;
    const QString status = player->playbackStatus();
    if (status != lastStatus_) {
        lastStatus_ = status;
        changed.insert(QStringLiteral("PlaybackStatus"), status);
    }
    const QVariantMap metadata = player->metadata();
    if (metadata != lastMetadata_) {
        lastMetadata_ = metadata;
        changed.insert(QStringLiteral("Metadata"), metadata);
    }
    // The position is not told: it moves with every frame, and clients read it.
    const double rate = player->rate();
    if (rate != lastRate_) {
        lastRate_ = rate;
        changed.insert(QStringLiteral("Rate"), rate);
    }
    const bool canSeek = player->canSeek();
    if (canSeek != lastCanSeek_) {
        lastCanSeek_ = canSeek;
        changed.insert(QStringLiteral("CanSeek"), canSeek);
    }
    if (!changed.isEmpty())
        announce(changed);
}

void MprisService::releaseScreen()
{
    following_ = false;
    screenSaver_->releaseNow();
}

void MprisService::announce(const QVariantMap& changed)
{
    // QtDBus does not send PropertiesChanged for adaptor properties by itself, so the signal is
    // built by hand. The interface name must match the class info of MprisPlayerAdaptor; the empty
    // list says that no property changed without its new value being sent.
    QDBusMessage signal = QDBusMessage::createSignal(QString::fromLatin1(objectPath),
                                                     QStringLiteral("org.freedesktop.DBus.Properties"),
                                                     QStringLiteral("PropertiesChanged"));
    signal << QStringLiteral("org.mpris.MediaPlayer2.Player") << changed << QStringList();
    bus_.send(signal);
}

}  // namespace kelvo
