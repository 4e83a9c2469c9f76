#pragma once
// Keeps the desktop's screen saver from blanking the screen while asked to,
// through org.freedesktop.ScreenSaver on the session bus: one Inhibit when
// asked, the matching UnInhibit when released. If the process is killed, the
// bus drops the request with the process's connection.
#include <cstdint>
#include <optional>

#include <QDBusConnection>
#include <QDBusPendingCallWatcher>
#include <QPointer>

namespace kelvo {

class ScreenSaverInhibitor {
public:
    explicit ScreenSaverInhibitor(QDBusConnection bus);
    ~ScreenSaverInhibitor();

    // Asks for the screen to stay on (true) or lets it blank (false). Only
    // a change sends a request.
    void setInhibited(bool on);
    bool inhibited() const { return wanted_; }
    // Lets the screen blank and waits until the bus has the release; for
    // the end of the program.
    void releaseNow();

private:
    void sendInhibit();
    void sendUnInhibit(bool wait);

    QDBusConnection bus_;
    bool wanted_ = false;
    std::optional<std::uint32_t> cookie_;
    QPointer<QDBusPendingCallWatcher> pending_;
};

}  // namespace kelvo
