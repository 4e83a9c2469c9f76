#include "desktop/mpris_service.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>

#include "desktop/mpris_adaptors.h"
#include "desktop/screen_saver_inhibitor.h"

namespace kelvo {

namespace {

// How often the lesson window is looked at: quick enough for the desktop's
// controls to follow a click, cheap enough to go unnoticed.
constexpr int followIntervalMs = 150;

}  // namespace

std::unique_ptr<MprisService> MprisService::start(QDBusConnection bus, LessonWindowLookup lessonWindow, QObject* parent)
{
    if (!bus.isConnected() || !bus.interface())
        return nullptr;
    std::unique_ptr<MprisService> service(new MprisService(bus, std::move(lessonWindow), parent));
    new MprisRootAdaptor(service.get());
    new MprisPlayerAdaptor(service.get());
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
    service->refresh();
    return service;
}

MprisService::MprisService(QDBusConnection bus, LessonWindowLookup lessonWindow, QObject* parent)
    : QObject(parent)
    , bus_(std::move(bus))
    , lessonWindow_(std::move(lessonWindow))
    , screenSaver_(std::make_unique<ScreenSaverInhibitor>(bus_))
{
    follow_.setInterval(followIntervalMs);
    connect(&follow_, &QTimer::timeout, this, &MprisService::refresh);
    follow_.start();
}

MprisService::~MprisService()
{
    follow_.stop();
    screenSaver_->releaseNow();
    bus_.unregisterObject(QString::fromLatin1(objectPath));
    bus_.interface()->unregisterService(QString::fromLatin1(busName));
}

RemoteStatus MprisService::status() const
{
    const frmSpell* window = lessonWindow();
    return window ? remoteStatus(*window) : RemoteStatus::Stopped;
}

std::optional<RemoteLesson> MprisService::lesson() const
{
    const frmSpell* window = lessonWindow();
    return window ? remoteLesson(*window) : std::nullopt;
}

void MprisService::refresh()
{
    screenSaver_->setInhibited(status() == RemoteStatus::Playing);

    const auto* player = findChild<MprisPlayerAdaptor*>();
    if (!player)
        return;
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
    if (!changed.isEmpty())
        announce(changed);
}

void MprisService::releaseScreen()
{
    follow_.stop();
    screenSaver_->releaseNow();
}

void MprisService::announce(const QVariantMap& changed)
{
    QDBusMessage signal = QDBusMessage::createSignal(QString::fromLatin1(objectPath),
                                                     QStringLiteral("org.freedesktop.DBus.Properties"),
                                                     QStringLiteral("PropertiesChanged"));
    signal << QStringLiteral("org.mpris.MediaPlayer2.Player") << changed << QStringList();
    bus_.send(signal);
}

}  // namespace kelvo
