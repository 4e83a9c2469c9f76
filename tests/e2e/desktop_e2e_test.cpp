// The installed kelvo1 on a desktop session bus of the test's own: the
// desktop's media controls move the lesson window as clicks would and name
// the lesson, and a stand-in screen saver sees one request to keep the
// screen on while the video plays, released at pause and at the exit.
#include <chrono>
#include <memory>

#include <QDBusConnectionInterface>
#include <QDBusInterface>
#include <QDBusReply>
#include <QDBusVariant>
#include <gtest/gtest.h>

#include "builds/layout_column.h"
#include "demo_library.h"
#include "e2e/e2e_session.h"
#include "e2e/e2e_windows.h"
#include "support/private_bus.h"

namespace kelvo::e2e {
namespace {

using namespace std::chrono_literals;

const BuildProfile& profile() { return kelvo1Profile(); }

const QString mprisName = QStringLiteral("org.mpris.MediaPlayer2.kelvo");
const QString mprisPath = QStringLiteral("/org/mpris/MediaPlayer2");
const QString playerInterface = QStringLiteral("org.mpris.MediaPlayer2.Player");

// Each test gets its own bus, screen saver, X display and installed program. SetUp returns with
// the lesson window open and the media controls registered, so tests can call them at once.
class DesktopBus : public ::testing::Test {
protected:
    void SetUp() override
    {
        bus = std::make_unique<test::PrivateBus>();
        if (!bus->ready())
            GTEST_SKIP() << "dbus-daemon could not be started";
        screenSaver = std::make_unique<test::StandInScreenSaver>(*bus);
        ASSERT_TRUE(screenSaver->ready());
        client = bus->connect(QStringLiteral("e2e-client"));

        session = std::make_unique<E2eSession>(profile().screenSize.width, profile().screenSize.height);
        ASSERT_TRUE(session->ready()) << "Xvfb did not start";
        ASSERT_TRUE(session->installExecutables());
        demo::DemoOptions options;
        options.lessons = {{1, "A-1", "First level", 8, ""}, {2, "B-1", "Second level", 8, ""}};
        options.listPos = 0;
        options.startFlag = "1";
        ASSERT_TRUE(demo::writeDemoLibrary(session->root().path(), options));
        // Must come before the start: the program takes the bus address from the environment it is
        // started with.
        session->setEnvironment(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), bus->address());
        ASSERT_GT(session->start(std::string(profile().ownExecutable)), 0);
        const auto found = windowWithRole(*session, "frmSpell", 20s);
        ASSERT_TRUE(found) << "the lesson window did not show";
        window = *found;
        // The window can show before the bus name is taken, and a call made in between would fail.
        ASSERT_TRUE(E2eSession::pollUntil([&] { return client.interface()->isServiceRegistered(mprisName).value(); }, 10s))
            << "the program offers no media controls on the bus";
    }

    void TearDown() override
    {
        // The session goes before the screen saver and the bus that its program uses. After a
        // skipped SetUp some of these are null, and resetting them does nothing.
        session.reset();
        screenSaver.reset();
        bus.reset();
    }

    // True only says that the call was answered without an error; whether the player changed is
    // for the test to poll.
    bool command(const QString& method)
    {
        QDBusInterface player(mprisName, mprisPath, playerInterface, client);
        return player.call(method).type() != QDBusMessage::ErrorMessage;
    }

    QVariant property(const QString& name)
    {
        QDBusInterface properties(mprisName, mprisPath, QStringLiteral("org.freedesktop.DBus.Properties"), client);
        // Get wraps the value in a variant of its own, hence the two steps to unpack it. A failed
        // call gives an invalid QVariant, which reads as an empty string, so a polling caller
        // simply tries again.
        const QDBusReply<QDBusVariant> reply = properties.call(QStringLiteral("Get"), playerInterface, name);
        return reply.isValid() ? reply.value().variant() : QVariant();
    }

    bool statusBecomes(const QString& status)
    {
        return E2eSession::pollUntil([&] { return property(QStringLiteral("PlaybackStatus")).toString() == status; }, 10s);
    }

    QString lessonCode()
    {
        // The map arrives as a packed D-Bus argument, which qdbus_cast unpacks. Without the key
        // the code is empty.
        return qdbus_cast<QVariantMap>(property(QStringLiteral("Metadata"))).value(QStringLiteral("kelvo:code")).toString();
    }

    std::unique_ptr<test::PrivateBus> bus;
    std::unique_ptr<test::StandInScreenSaver> screenSaver;
    // QDBusConnection has no default constructor; this one is unconnected until SetUp assigns the
    // real connection.
    QDBusConnection client{QString()};
    std::unique_ptr<E2eSession> session;
    std::string window;
};

TEST_F(DesktopBus, MediaControlsMoveTheLessonWindowAndTheScreenStaysOnWhilePlaying)
{
    ASSERT_TRUE(statusBecomes(QStringLiteral("Stopped")));
    EXPECT_EQ(lessonCode(), QStringLiteral("A-1"));

    ASSERT_TRUE(command(QStringLiteral("PlayPause")));
    EXPECT_TRUE(statusBecomes(QStringLiteral("Playing")));
    // The request reaches the screen saver separately from the status change, so it is awaited on
    // its own.
    EXPECT_TRUE(E2eSession::pollUntil([&] { return screenSaver->held() == 1; }, 5s));

    ASSERT_TRUE(command(QStringLiteral("PlayPause")));
    EXPECT_TRUE(statusBecomes(QStringLiteral("Paused")));
    EXPECT_TRUE(E2eSession::pollUntil([&] { return screenSaver->held() == 0; }, 5s));

    ASSERT_TRUE(command(QStringLiteral("Next")));
    EXPECT_TRUE(E2eSession::pollUntil([&] { return lessonCode() == QStringLiteral("B-1"); }, 10s));
    ASSERT_TRUE(command(QStringLiteral("Previous")));
    EXPECT_TRUE(E2eSession::pollUntil([&] { return lessonCode() == QStringLiteral("A-1"); }, 10s));

    ASSERT_TRUE(command(QStringLiteral("PlayPause")));
    EXPECT_TRUE(statusBecomes(QStringLiteral("Playing")));
    // Seen held before the exit, so that the zero awaited after the click shows a release and not
    // a request that was never made.
    EXPECT_TRUE(E2eSession::pollUntil([&] { return screenSaver->held() == 1; }, 5s));

    // The exit button ends this process (and starts the build anew): the
    // request is released before the process goes.
    ASSERT_TRUE(clickControl(*session, window, rowNamed(profile().layoutColumn->lessonWindow, "Label4")));
    EXPECT_TRUE(E2eSession::pollUntil([&] { return screenSaver->held() == 0; }, 10s));
    const auto requests = screenSaver->requests();
    // Two plays and two releases, one at the pause and one at the exit, make four entries. A
    // repeated Inhibit during play would raise the count. Each UnInhibit must carry the number its
    // own Inhibit was given: 1 for the first play, 2 for the second. The assertion also guards the
    // indexing below.
    ASSERT_EQ(requests.size(), 4u);
    EXPECT_EQ(requests[0], "Inhibit -> 1");
    EXPECT_EQ(requests[1], "UnInhibit 1");
    EXPECT_EQ(requests[2], "Inhibit -> 2");
    EXPECT_EQ(requests[3], "UnInhibit 2");
}

}  // namespace
}  // namespace kelvo::e2e
