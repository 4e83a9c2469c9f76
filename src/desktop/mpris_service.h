#pragma once
// The program on the desktop's session bus: the media-player interface
// (MPRIS) over the lesson window's buttons, and the screen kept on while a
// video plays. Without a session bus nothing is offered and the program
// runs as before.
//
// All of it goes through the face the lesson window offers
// (LessonWindowFace): the service looks at the window when the face says it
// changed, and at nothing else.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include <QDBusConnection>
#include <QObject>

#include "player/lesson_window_face.h"

class QWidget;

namespace kelvo {

class ScreenSaverInhibitor;

class MprisService : public QObject {
    Q_OBJECT

public:
    // The lesson window while it is open, else nullptr.
    using LessonWindowLookup = std::function<QWidget*()>;

    static constexpr const char* busName = "org.mpris.MediaPlayer2.kelvo";
    static constexpr const char* objectPath = "/org/mpris/MediaPlayer2";

    // Registers the interface on the bus and starts following the lesson
    // window (the one open now and each one made later); nothing when the
    // bus is not connected or refuses the name.
    static std::unique_ptr<MprisService> start(QDBusConnection bus, LessonWindowLookup lessonWindow,
                                               QObject* parent = nullptr);
    ~MprisService() override;

    QWidget* lessonWindow() const { return lessonWindow_(); }
    // The open lesson window's face, else nullptr.
    LessonWindowFace* face() const { return LessonWindowFace::of(lessonWindow()); }
    LessonWindowFace::Status status() const;
    std::optional<LessonWindowFace::Lesson> lesson() const;

    // Looks at the lesson window again: tells the bus what changed and
    // keeps the screen on while a video plays. Runs after each remote
    // action and, from the event loop, after each change the face tells of.
    void refresh();
    // Lets the screen blank again at once (the end of the program); changes
    // of the window are no longer followed.
    void releaseScreen();

private:
    MprisService(QDBusConnection bus, LessonWindowLookup lessonWindow, QObject* parent);
    void follow(LessonWindowFace* face);
    void faceChanged();
    // A jump of the picture of the open lesson window's face: Seeked on the bus.
    void faceJumped(std::int64_t positionUs);
    void announce(const QVariantMap& changed);

    QDBusConnection bus_;
    LessonWindowLookup lessonWindow_;
    bool following_ = true;
    std::unique_ptr<ScreenSaverInhibitor> screenSaver_;
    QString lastStatus_;
    QVariantMap lastMetadata_;
    double lastRate_ = 0;
    bool lastCanSeek_ = false;
};

}  // namespace kelvo
