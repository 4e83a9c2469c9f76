/*
 * Runs a dbus-daemon child process for the test and offers a screen saver service on it. Clients
 * reach the daemon through the address it prints. Calls to the service arrive at a responder
 * object on a separate thread, which passes them to StandInScreenSaver; a mutex guards the cookies
 * and the request log, since the test reads them from its own thread.
 */
#include "support/private_bus.h"

#include <algorithm>

#include <QDBusConnectionInterface>

namespace kelvo::test {

PrivateBus::PrivateBus()
{
    daemon_.setProgram(QStringLiteral("dbus-daemon"));
    daemon_.setArguments({QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--nopidfile"),
                          QStringLiteral("--print-address=1")});
    daemon_.start();
    if (!daemon_.waitForStarted(5000))
        return;
    // The daemon prints its address once it listens.
    while (!daemon_.canReadLine() && daemon_.waitForReadyRead(5000)) {
    }
    // If the daemon printed nothing, this reads an empty line, address_ stays empty and ready() is
    // false.
    address_ = QString::fromUtf8(daemon_.readLine()).trimmed();
}

// Qt keeps connections by name for the whole process, so those opened through connect() are
// dropped here, before their daemon is killed.
PrivateBus::~PrivateBus()
{
    for (const QString& name : connections_)
        QDBusConnection::disconnectFromBus(name);
    daemon_.kill();
    daemon_.waitForFinished(5000);
}

QDBusConnection PrivateBus::connect(const QString& connectionName) const
{
    connections_.push_back(connectionName);
    return QDBusConnection::connectToBus(address_, connectionName);
}

namespace {

// The object on the bus: its slots are the interface's methods.
class ScreenSaverResponder : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.ScreenSaver")

public:
    explicit ScreenSaverResponder(StandInScreenSaver& owner) : owner_(owner) {}

public slots:
    // Runs on the responder's thread. The two strings, application and reason, are accepted to
    // match the interface but not recorded.
    uint Inhibit(const QString&, const QString&) { return owner_.inhibit(); }
    void UnInhibit(uint cookie) { owner_.unInhibit(cookie); }

private:
    StandInScreenSaver& owner_;
};

}  // namespace

StandInScreenSaver::StandInScreenSaver(const PrivateBus& bus) : connectionName_(QStringLiteral("stand-in-screen-saver"))
{
    thread_.start();
    // Created without a parent, because Qt refuses to move an object that has one to another
    // thread.
    responder_ = new ScreenSaverResponder(*this);
    responder_->moveToThread(&thread_);
    QDBusConnection connection = QDBusConnection::connectToBus(bus.address(), connectionName_);
    // The object is registered before the service name, so a client that sees the name also finds
    // the object. A failed step skips the ones after it.
    ready_ = connection.isConnected()
             && connection.registerObject(QStringLiteral("/org/freedesktop/ScreenSaver"), responder_,
                                          QDBusConnection::ExportAllSlots)
             && connection.registerService(QStringLiteral("org.freedesktop.ScreenSaver"));
}

// The order matters: disconnecting comes first, then the responder is deleted on its own thread,
// which needs that thread's event loop still running. Run from thread_ itself, the blocking call
// would deadlock.
StandInScreenSaver::~StandInScreenSaver()
{
    QDBusConnection::disconnectFromBus(connectionName_);
    QMetaObject::invokeMethod(responder_, [this] { delete responder_; }, Qt::BlockingQueuedConnection);
    thread_.quit();
    thread_.wait();
}

uint StandInScreenSaver::inhibit()
{
    const std::lock_guard lock(mutex_);
    // Cookies count up from 1 and are not reused after UnInhibit.
    const uint cookie = nextCookie_++;
    held_.push_back(cookie);
    requests_.push_back("Inhibit -> " + std::to_string(cookie));
    return cookie;
}

void StandInScreenSaver::unInhibit(uint cookie)
{
    const std::lock_guard lock(mutex_);
    // An unknown cookie removes nothing, but the request is still recorded.
    held_.erase(std::remove(held_.begin(), held_.end(), cookie), held_.end());
    requests_.push_back("UnInhibit " + std::to_string(cookie));
}

std::vector<std::string> StandInScreenSaver::requests() const
{
    const std::lock_guard lock(mutex_);
    return requests_;
}

int StandInScreenSaver::held() const
{
    const std::lock_guard lock(mutex_);
    return static_cast<int>(held_.size());
}

}  // namespace kelvo::test

#include "private_bus.moc"
