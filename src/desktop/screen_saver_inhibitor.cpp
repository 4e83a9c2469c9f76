#include "desktop/screen_saver_inhibitor.h"

#include <QDBusMessage>
#include <QDBusPendingReply>

namespace kelvo {

namespace {

const QString service = QStringLiteral("org.freedesktop.ScreenSaver");
const QString path = QStringLiteral("/org/freedesktop/ScreenSaver");
const QString interface = QStringLiteral("org.freedesktop.ScreenSaver");
constexpr int releaseTimeoutMs = 1000;

}  // namespace

ScreenSaverInhibitor::ScreenSaverInhibitor(QDBusConnection bus) : bus_(std::move(bus)) {}

ScreenSaverInhibitor::~ScreenSaverInhibitor() { releaseNow(); }

void ScreenSaverInhibitor::setInhibited(bool on)
{
    if (on == wanted_)
        return;
    wanted_ = on;
    // While an Inhibit is on its way, its reply decides what follows.
    if (pending_)
        return;
    if (on)
        sendInhibit();
    else
        sendUnInhibit(false);
}

void ScreenSaverInhibitor::releaseNow()
{
    // An Inhibit on its way only stores its cookie here, so the release
    // below is the one that is sent, and waited for.
    if (pending_) {
        wanted_ = true;
        pending_->waitForFinished();
    }
    wanted_ = false;
    sendUnInhibit(true);
}

void ScreenSaverInhibitor::sendInhibit()
{
    QDBusMessage call = QDBusMessage::createMethodCall(service, path, interface, QStringLiteral("Inhibit"));
    call << QStringLiteral("kelvo") << QStringLiteral("Playing a lesson video");
    auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(call));
    pending_ = watcher;
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher, [this](QDBusPendingCallWatcher* done) {
        const QDBusPendingReply<uint> reply = *done;
        done->deleteLater();
        if (pending_ == done)
            pending_ = nullptr;
        if (reply.isError())
            return;  // no screen saver on this desktop: nothing to keep
        cookie_ = reply.value();
        if (!wanted_)
            sendUnInhibit(false);
    });
}

void ScreenSaverInhibitor::sendUnInhibit(bool wait)
{
    if (!cookie_)
        return;
    QDBusMessage call = QDBusMessage::createMethodCall(service, path, interface, QStringLiteral("UnInhibit"));
    call << *cookie_;
    cookie_.reset();
    if (wait)
        bus_.call(call, QDBus::Block, releaseTimeoutMs);
    else
        bus_.asyncCall(call);
}

}  // namespace kelvo
