#pragma once
// The program on the desktop's session bus: the media-player interface
// (MPRIS) over the lesson window's buttons, and the screen kept on while a
// video plays. Without a session bus nothing is offered and the program
// runs as before.
#include <functional>
#include <memory>
#include <optional>

#include <QDBusConnection>
#include <QObject>
#include <QTimer>

#include "desktop/lesson_window_remote.h"

namespace kelvo {

class frmSpell;
class ScreenSaverInhibitor;

class MprisService : public QObject {
    Q_OBJECT

public:
    // The lesson window while it is open, else nullptr.
    using LessonWindowLookup = std::function<frmSpell*()>;

    static constexpr const char* busName = "org.mpris.MediaPlayer2.kelvo";
    static constexpr const char* objectPath = "/org/mpris/MediaPlayer2";

    // Registers the interface on the bus and starts following the lesson
    // window; nothing when the bus is not connected or refuses the name.
    static std::unique_ptr<MprisService> start(QDBusConnection bus, LessonWindowLookup lessonWindow,
                                               QObject* parent = nullptr);
    ~MprisService() override;

    frmSpell* lessonWindow() const { return lessonWindow_(); }
    RemoteStatus status() const;
    std::optional<RemoteLesson> lesson() const;

    // Looks at the lesson window again: tells the bus what changed and
    // keeps the screen on while a video plays. Runs on a short timer.
    void refresh();
    // Lets the screen blank again at once (the end of the program).
    void releaseScreen();

private:
    MprisService(QDBusConnection bus, LessonWindowLookup lessonWindow, QObject* parent);
    void announce(const QVariantMap& changed);

    QDBusConnection bus_;
    LessonWindowLookup lessonWindow_;
    QTimer follow_;
    std::unique_ptr<ScreenSaverInhibitor> screenSaver_;
    QString lastStatus_;
    QVariantMap lastMetadata_;
};

}  // namespace kelvo
