#pragma once
// A D-Bus session bus of the test's own (dbus-daemon), and a stand-in for the
// desktop's screen saver service on it that records each request.
#include <mutex>
#include <string>
#include <vector>

#include <QDBusConnection>
#include <QObject>
#include <QProcess>
#include <QThread>

namespace kelvo::test {

class PrivateBus {
public:
    PrivateBus();
    ~PrivateBus();
    PrivateBus(const PrivateBus&) = delete;
    PrivateBus& operator=(const PrivateBus&) = delete;

    // False when dbus-daemon could not be started.
    bool ready() const { return !address_.isEmpty(); }
    const QString& address() const { return address_; }
    // A new connection of this process to the bus, under its own name.
    QDBusConnection connect(const QString& connectionName) const;

private:
    QProcess daemon_;
    QString address_;
    mutable std::vector<QString> connections_;
};

// Answers org.freedesktop.ScreenSaver's Inhibit and UnInhibit on a thread of
// its own, so a caller that blocks on the reply is still answered.
class StandInScreenSaver {
public:
    // Registers the service on the bus; check ready().
    explicit StandInScreenSaver(const PrivateBus& bus);
    ~StandInScreenSaver();
    StandInScreenSaver(const StandInScreenSaver&) = delete;
    StandInScreenSaver& operator=(const StandInScreenSaver&) = delete;
    bool ready() const { return ready_; }

    // "Inhibit -> n" and "UnInhibit n", in the order they came.
    std::vector<std::string> requests() const;
    // Cookies handed out and not yet returned.
    int held() const;

    uint inhibit();
    void unInhibit(uint cookie);

private:
    QThread thread_;
    QObject* responder_ = nullptr;
    QString connectionName_;
    bool ready_ = false;
    mutable std::mutex mutex_;
    std::vector<std::string> requests_;
    std::vector<uint> held_;
    uint nextCookie_ = 1;
};

}  // namespace kelvo::test
