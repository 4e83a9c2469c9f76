// The desktop's media controls on a bus of the test's own: each remote
// command runs the handler of the matching button as a click would, the
// playback status and the lesson follow the window, and the screen saver is
// held exactly while a video plays or slow motion steps. The position, the
// length and the practice speed are offered, moves over the bus go as the
// window's own, and each jump of the picture is told by Seeked.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusReply>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "desktop/mpris_service.h"
#include "media/video_component.h"
#include "platform/code_page.h"
#include "support/bus_signals.h"
#include "support/private_bus.h"
#include "ui/lesson_list_box.h"
#include "ui/window_label.h"
#include "widget/playback/playback_fixture.h"

namespace kelvo::test {
namespace {

class MediaControls : public ::testing::Test {
protected:
    void SetUp() override
    {
        bus_ = std::make_unique<PrivateBus>();
        if (!bus_->ready())
            GTEST_SKIP() << "dbus-daemon could not be started";
        screenSaver_ = std::make_unique<StandInScreenSaver>(*bus_);
        ASSERT_TRUE(screenSaver_->ready());
        window_ = std::make_unique<PlaybackWindow>("kelvo1", 4);
        service_ = MprisService::start(bus_->connect(QStringLiteral("kelvo-service")),
                                       [this]() -> frmSpell* { return windowOpen_ ? &window_->w() : nullptr; });
        ASSERT_TRUE(service_);
        client_ = bus_->connect(QStringLiteral("test-client"));
    }

    void TearDown() override
    {
        service_.reset();
        window_.reset();
        screenSaver_.reset();
        bus_.reset();
    }

    // Calls a method of the player interface as the desktop would and waits
    // for its reply while the window's event loop runs.
    void command(const char* method, const QVariantList& arguments = {})
    {
        QDBusMessage message = QDBusMessage::createMethodCall(
            QString::fromLatin1(MprisService::busName), QString::fromLatin1(MprisService::objectPath),
            QStringLiteral("org.mpris.MediaPlayer2.Player"), QString::fromLatin1(method));
        message.setArguments(arguments);
        const QDBusPendingCall call = client_.asyncCall(message);
        ASSERT_TRUE(finishes(call));
        ASSERT_FALSE(call.isError()) << call.error().message().toStdString();
    }

    void setProperty(const char* name, const QVariant& value)
    {
        QDBusMessage set = QDBusMessage::createMethodCall(QString::fromLatin1(MprisService::busName),
                                                          QString::fromLatin1(MprisService::objectPath),
                                                          QStringLiteral("org.freedesktop.DBus.Properties"),
                                                          QStringLiteral("Set"));
        set << QStringLiteral("org.mpris.MediaPlayer2.Player") << QString::fromLatin1(name)
            << QVariant::fromValue(QDBusVariant(value));
        const QDBusPendingCall call = client_.asyncCall(set);
        ASSERT_TRUE(finishes(call));
        ASSERT_FALSE(call.isError()) << call.error().message().toStdString();
    }

    QVariant property(const char* name)
    {
        QDBusMessage get = QDBusMessage::createMethodCall(QString::fromLatin1(MprisService::busName),
                                                          QString::fromLatin1(MprisService::objectPath),
                                                          QStringLiteral("org.freedesktop.DBus.Properties"),
                                                          QStringLiteral("Get"));
        get << QStringLiteral("org.mpris.MediaPlayer2.Player") << QString::fromLatin1(name);
        const QDBusPendingCall call = client_.asyncCall(get);
        if (!finishes(call))
            return {};
        const QDBusReply<QDBusVariant> reply = call.reply();
        return reply.isValid() ? reply.value().variant() : QVariant();
    }

    // Runs the event loop (the service lives in this process) until the
    // reply is in.
    static bool finishes(const QDBusPendingCall& call)
    {
        for (int waited = 0; waited < 5000 && !call.isFinished(); waited += 5)
            QTest::qWait(5);
        return call.isFinished();
    }

    QString status() { return property("PlaybackStatus").toString(); }
    QVariantMap metadata() { return qdbus_cast<QVariantMap>(property("Metadata")); }

    // Runs the event loop until `done` holds, for at most 5 s.
    static bool eventually(const std::function<bool()>& done)
    {
        for (int waited = 0; waited < 5000 && !done(); waited += 10)
            QTest::qWait(10);
        return done();
    }

    // The values of each PropertiesChanged of the player heard so far that names `name`.
    static std::vector<QVariant> announced(const BusSignals& heard, const char* name)
    {
        std::vector<QVariant> values;
        for (const QDBusMessage& message : heard.heard()) {
            const QVariantMap changed = qdbus_cast<QVariantMap>(message.arguments().value(1));
            if (changed.contains(QString::fromLatin1(name)))
                values.push_back(changed.value(QString::fromLatin1(name)));
        }
        return values;
    }

    // Waits until the screen saver has seen these requests.
    ::testing::AssertionResult screenSaverSaw(const std::vector<std::string>& expected)
    {
        for (int waited = 0; waited < 5000; waited += 20) {
            if (screenSaver_->requests() == expected)
                return ::testing::AssertionSuccess();
            QTest::qWait(20);
        }
        std::string seen;
        for (const auto& request : screenSaver_->requests())
            seen += "[" + request + "] ";
        return ::testing::AssertionFailure() << "the screen saver saw " << seen;
    }

    frmSpell& w() { return window_->w(); }

    std::unique_ptr<PrivateBus> bus_;
    std::unique_ptr<StandInScreenSaver> screenSaver_;
    std::unique_ptr<PlaybackWindow> window_;
    std::unique_ptr<MprisService> service_;
    QDBusConnection client_{QString()};
    bool windowOpen_ = true;
};

TEST_F(MediaControls, PlayPauseWhileNothingPlaysPlaysOnceAndHoldsTheScreen)
{
    ASSERT_EQ(status(), "Stopped");
    command("PlayPause");
    EXPECT_EQ(w().MediaPlayer1->playerState(), VideoComponent::Playing);
    EXPECT_EQ(w().PlayOn, 1);  // play once's own field
    EXPECT_EQ(status(), "Playing");
    EXPECT_TRUE(screenSaverSaw({"Inhibit -> 1"}));
}

TEST_F(MediaControls, PlayPauseFollowsThePausePlacesFace)
{
    command("PlayPause");
    command("PlayPause");
    EXPECT_EQ(w().MediaPlayer1->playerState(), VideoComponent::Paused);
    EXPECT_TRUE(isShown(w().Pauseoff));  // the face a click on pause shows
    EXPECT_EQ(status(), "Paused");
    EXPECT_TRUE(screenSaverSaw({"Inhibit -> 1", "UnInhibit 1"}));

    command("PlayPause");
    EXPECT_EQ(w().MediaPlayer1->playerState(), VideoComponent::Playing);
    EXPECT_TRUE(isShown(w().pause));
    EXPECT_TRUE(screenSaverSaw({"Inhibit -> 1", "UnInhibit 1", "Inhibit -> 2"}));
}

TEST_F(MediaControls, PlayAndPauseOnlyChangeWhatTheirNamesSay)
{
    command("Pause");  // nothing plays: the pause button's own refusal face must not appear
    EXPECT_EQ(w().MediaPlayer1->playerState(), VideoComponent::Stopped);
    EXPECT_TRUE(isShown(w().pause));
    command("Play");
    command("Play");  // already playing: stays as it is
    EXPECT_EQ(w().MediaPlayer1->playerState(), VideoComponent::Playing);
    command("Pause");
    command("Pause");
    EXPECT_EQ(w().MediaPlayer1->playerState(), VideoComponent::Paused);
    command("Play");
    EXPECT_EQ(w().MediaPlayer1->playerState(), VideoComponent::Playing);
}

TEST_F(MediaControls, StopEndAndExitEachLetTheScreenBlank)
{
    command("PlayPause");
    ASSERT_TRUE(screenSaverSaw({"Inhibit -> 1"}));
    command("Stop");
    EXPECT_EQ(w().MediaPlayer1->playerState(), VideoComponent::Stopped);
    EXPECT_TRUE(screenSaverSaw({"Inhibit -> 1", "UnInhibit 1"}));

    command("PlayPause");
    ASSERT_TRUE(screenSaverSaw({"Inhibit -> 1", "UnInhibit 1", "Inhibit -> 2"}));
    window_->video().playToEnd();
    EXPECT_TRUE(screenSaverSaw({"Inhibit -> 1", "UnInhibit 1", "Inhibit -> 2", "UnInhibit 2"}));

    command("PlayPause");
    ASSERT_TRUE(screenSaverSaw({"Inhibit -> 1", "UnInhibit 1", "Inhibit -> 2", "UnInhibit 2", "Inhibit -> 3"}));
    service_->releaseScreen();  // what the end of the program runs; it waits for the bus
    EXPECT_EQ(screenSaver_->held(), 0);
}

TEST_F(MediaControls, SlowMotionCountsAsPlaying)
{
    command("PlayPause");
    window_->video().setPositionValue(120);
    w().SlowMotion_Click();
    ASSERT_TRUE(w().Timer4->isActive());
    EXPECT_EQ(status(), "Playing");
    EXPECT_EQ(screenSaver_->held(), 1);
    command("PlayPause");  // the pause place shows "not available": nothing changes
    EXPECT_TRUE(w().Timer4->isActive());
    w().Slowoff_Click();
    command("Stop");
    EXPECT_TRUE(screenSaverSaw({"Inhibit -> 1", "UnInhibit 1"}));
}

TEST_F(MediaControls, NextAndPreviousMoveAsTheButtonsDoAndTheMetadataNamesTheLesson)
{
    window_->select(1);
    const int before = w().List1->listIndex();
    command("Next");
    EXPECT_EQ(w().List1->listIndex(), before + 1);
    const std::string code = PlaybackWindow::codeOfEntry(before + 1);
    QVariantMap metadata;
    for (int waited = 0; waited < 5000 && metadata.value(QStringLiteral("kelvo:code")).toString().toStdString() != code;
         waited += 20) {
        metadata = qdbus_cast<QVariantMap>(property("Metadata"));
        QTest::qWait(20);
    }
    EXPECT_EQ(metadata.value(QStringLiteral("kelvo:code")).toString().toStdString(), code);
    EXPECT_EQ(metadata.value(QStringLiteral("xesam:title")).toString(),
              fromAnsi(w().recordBuffer.description()).trimmed());
    EXPECT_FALSE(metadata.value(QStringLiteral("xesam:title")).toString().isEmpty());
    EXPECT_TRUE(metadata.value(QStringLiteral("mpris:artUrl")).toString().startsWith(QStringLiteral("file://")));

    command("Previous");
    EXPECT_EQ(w().List1->listIndex(), before);
}

TEST_F(MediaControls, WithoutALessonWindowNothingIsControlled)
{
    windowOpen_ = false;
    EXPECT_FALSE(property("CanControl").toBool());
    command("PlayPause");
    EXPECT_EQ(w().MediaPlayer1->playerState(), VideoComponent::Stopped);
    EXPECT_EQ(status(), "Stopped");
    EXPECT_TRUE(qdbus_cast<QVariantMap>(property("Metadata")).isEmpty());
}

// The scripted video plays 25 frames a second: a unit is 20 ms.
constexpr qlonglong usPerUnit = 20'000;

TEST_F(MediaControls, PositionLengthAndSeekingFollowTheLoadedVideo)
{
    BusSignals changes(client_, QString::fromLatin1(MprisService::objectPath),
                       QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("PropertiesChanged"));
    ASSERT_TRUE(changes.ready());
    QTest::qWait(50);
    changes.clear();  // what the service told at its start
    EXPECT_FALSE(property("CanSeek").toBool());
    EXPECT_EQ(property("Position").toLongLong(), 0);
    EXPECT_FALSE(metadata().contains(QStringLiteral("mpris:length")));

    window_->video().setLengthValue(1000);
    command("PlayPause");
    window_->video().setPositionValue(120);
    EXPECT_TRUE(property("CanSeek").toBool());
    EXPECT_EQ(property("Position").toLongLong(), 120 * usPerUnit);
    EXPECT_EQ(metadata().value(QStringLiteral("mpris:length")).toLongLong(), 1000 * usPerUnit);
    EXPECT_TRUE(eventually([&] { return announced(changes, "CanSeek") == std::vector<QVariant>{true}; }));

    command("Stop");
    EXPECT_FALSE(property("CanSeek").toBool());
    EXPECT_EQ(property("Position").toLongLong(), 0);
    EXPECT_FALSE(metadata().contains(QStringLiteral("mpris:length")));
    EXPECT_TRUE(eventually([&] { return announced(changes, "CanSeek") == std::vector<QVariant>{true, false}; }));
    EXPECT_TRUE(announced(changes, "Position").empty()) << "clients read the position";
}

TEST_F(MediaControls, SeekAndSetPositionMoveThePictureAndAreTold)
{
    BusSignals seeked(client_, QString::fromLatin1(MprisService::objectPath),
                      QStringLiteral("org.mpris.MediaPlayer2.Player"), QStringLiteral("Seeked"));
    ASSERT_TRUE(seeked.ready());
    const auto told = [&] {
        QTest::qWait(20);
        std::vector<qlonglong> positions;
        for (const QDBusMessage& message : seeked.heard())
            positions.push_back(message.arguments().value(0).toLongLong());
        seeked.clear();
        return positions;
    };
    window_->video().setLengthValue(1000);
    command("PlayPause");
    command("PlayPause");
    window_->video().setPositionValue(120);

    command("Seek", {qlonglong(2'000'000)});
    EXPECT_EQ(w().MediaPlayer1->position(), 220);
    EXPECT_EQ(told(), std::vector<qlonglong>{220 * usPerUnit});
    command("Seek", {qlonglong(-60'000'000)});
    EXPECT_EQ(w().MediaPlayer1->position(), 0);
    EXPECT_EQ(told(), std::vector<qlonglong>{0});

    const QVariant track = metadata().value(QStringLiteral("mpris:trackid"));
    command("SetPosition", {track, qlonglong(3'000'000)});
    EXPECT_EQ(w().MediaPlayer1->position(), 150);
    EXPECT_EQ(told(), std::vector<qlonglong>{150 * usPerUnit});

    // Another lesson's track id, and places outside the video: nothing moves.
    command("SetPosition", {QVariant::fromValue(QDBusObjectPath(QStringLiteral("/org/kelvo/lesson/99"))),
                            qlonglong(1'000'000)});
    command("SetPosition", {track, qlonglong(-1)});
    command("SetPosition", {track, qlonglong(21'000'000)});
    EXPECT_EQ(w().MediaPlayer1->position(), 150);
    EXPECT_TRUE(told().empty());

    // The window's own buttons and keys are told as well; play is not.
    w().Rewind_Click();
    EXPECT_EQ(told(), std::vector<qlonglong>{100 * usPerUnit});
    w().stepOneFrame(+1);
    EXPECT_EQ(told(), std::vector<qlonglong>{102 * usPerUnit});
    window_->video().runByItself(5);
    command("Play");
    QTest::qWait(100);
    EXPECT_GT(property("Position").toLongLong(), 102 * usPerUnit);
    EXPECT_TRUE(told().empty());
}

TEST_F(MediaControls, RateIsThePracticeSpeed)
{
    BusSignals changes(client_, QString::fromLatin1(MprisService::objectPath),
                       QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("PropertiesChanged"));
    ASSERT_TRUE(changes.ready());
    QTest::qWait(50);
    changes.clear();  // what the service told at its start
    EXPECT_EQ(property("Rate").toDouble(), 1.0);
    EXPECT_EQ(property("MinimumRate").toDouble(), 0.5);
    EXPECT_EQ(property("MaximumRate").toDouble(), 1.25);

    setProperty("Rate", 0.83);
    EXPECT_EQ(w().practice().speed, 0.8);
    EXPECT_EQ(property("Rate").toDouble(), 0.8);
    // The window's speed keys are heard of as well.
    w().stepPracticeSpeed(-1);
    EXPECT_EQ(property("Rate").toDouble(), 0.7);
    EXPECT_TRUE(eventually([&] { return announced(changes, "Rate") == std::vector<QVariant>{0.8, 0.7}; }));

    // A rate of 0 pauses and keeps the speed.
    command("PlayPause");
    setProperty("Rate", 0.0);
    EXPECT_EQ(w().MediaPlayer1->playerState(), VideoComponent::Paused);
    EXPECT_EQ(w().practice().speed, 0.7);
}

// The program starts the service before any lesson window is open: the
// windows made later are followed all the same, by what their faces tell.
class MediaControlsFromTheStart : public MediaControls {
protected:
    void SetUp() override
    {
        bus_ = std::make_unique<PrivateBus>();
        if (!bus_->ready())
            GTEST_SKIP() << "dbus-daemon could not be started";
        screenSaver_ = std::make_unique<StandInScreenSaver>(*bus_);
        ASSERT_TRUE(screenSaver_->ready());
        service_ = MprisService::start(bus_->connect(QStringLiteral("kelvo-service")),
                                       [this]() -> QWidget* { return window_ ? &window_->w() : nullptr; });
        ASSERT_TRUE(service_);
        client_ = bus_->connect(QStringLiteral("test-client"));
        window_ = std::make_unique<PlaybackWindow>("kelvo1", 4);
        window_->video().runByItself(60'000);
    }
};

TEST_F(MediaControlsFromTheStart, ALessonWindowOpenedLaterIsFollowed)
{
    EXPECT_TRUE(property("CanControl").toBool());
    // Clicks in the window itself, not remote commands.
    w().Label2_Click();
    EXPECT_TRUE(screenSaverSaw({"Inhibit -> 1"}));
    EXPECT_EQ(status(), "Playing");
    w().pause_Click();
    EXPECT_TRUE(screenSaverSaw({"Inhibit -> 1", "UnInhibit 1"}));
    EXPECT_EQ(status(), "Paused");
    w().SlowMotion_Click();  // a paused video starts stepping
    EXPECT_TRUE(screenSaverSaw({"Inhibit -> 1", "UnInhibit 1", "Inhibit -> 2"}));
    w().stop_Click();
    EXPECT_TRUE(screenSaverSaw({"Inhibit -> 1", "UnInhibit 1", "Inhibit -> 2", "UnInhibit 2"}));
}

}  // namespace
}  // namespace kelvo::test
