// The desktop's media controls as a real client sees them: playerctl (and
// dbus-send for the rate, which playerctl does not set) on a bus of the
// test's own, against the lesson window playing a real video. The position
// advances while the lesson plays, a position set by the client moves the
// picture there, the metadata carries the lesson's length, a rate set shows
// the nearest practice speed, and a frame step is told by Seeked.
#include <cmath>
#include <filesystem>
#include <memory>

#include <QApplication>
#include <QDBusMessage>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <gtest/gtest.h>

#include "builds/build_profile.h"
#include "demo_library.h"
#include "desktop/mpris_service.h"
#include "media/mpv_video.h"
#include "media_fixture.h"
#include "platform/fonts.h"
#include "player/lesson_window.h"
#include "support/bus_signals.h"
#include "support/private_bus.h"
#include "support/temp_install_root.h"

namespace kelvo::test {
namespace {

constexpr double lessonSeconds = 4.0;  // 100 frames at 25 a second

class MediaControlsClient : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (QStandardPaths::findExecutable(QStringLiteral("playerctl")).isEmpty())
            GTEST_SKIP() << "playerctl is not installed (scripts/install-deps.sh)";
        bus = std::make_unique<PrivateBus>();
        if (!bus->ready())
            GTEST_SKIP() << "dbus-daemon could not be started";
        screenSaver = std::make_unique<StandInScreenSaver>(*bus);
        ASSERT_TRUE(screenSaver->ready());

        installFontSubstitutions();
        demo::DemoOptions options;
        options.lessons = {{1, "A-1", "First lesson", lessonSeconds, ""}, {2, "B-1", "Second lesson", lessonSeconds, ""}};
        options.videos = false;
        options.listPos = 0;
        ASSERT_TRUE(demo::writeDemoLibrary(root.path(), options));
        const std::string video = lessonVideo(lessonSeconds);
        for (const char* code : {"A-1", "B-1"})
            std::filesystem::copy_file(video, root.file(std::string("av/") + code + ".mpg"));
        mpv = new MpvVideo(nullptr, {QStringLiteral("null")});
        window = std::make_unique<frmSpell>(kelvoProfile(), mpv);
        window->setRestartProgram([] {});
        window->show();
        QApplication::processEvents();

        service = MprisService::start(bus->connect(QStringLiteral("kelvo-service")),
                                      [this]() -> QWidget* { return window.get(); });
        ASSERT_TRUE(service);
        client = bus->connect(QStringLiteral("test-client"));
    }

    void TearDown() override
    {
        service.reset();
        window.reset();
        screenSaver.reset();
        bus.reset();
    }

    // Runs a client on the test's bus while this process's event loop
    // answers it; its output, trimmed.
    QString run(const QString& program, const QStringList& arguments)
    {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), bus->address());
        process.setProcessEnvironment(environment);
        process.start(program, arguments);
        EXPECT_TRUE(process.waitForStarted(5000)) << program.toStdString();
        EXPECT_TRUE(waitUntil([&] { return process.state() == QProcess::NotRunning; }, 10'000))
            << program.toStdString() << " did not finish";
        EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
        return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
    }

    QString playerctl(const QStringList& arguments)
    {
        return run(QStringLiteral("playerctl"), QStringList{QStringLiteral("--player=kelvo")} + arguments);
    }

    double secondsShown() { return mpv->position() / (2 * mpv->framesPerSecond()); }

    TempInstallRoot root;
    std::unique_ptr<PrivateBus> bus;
    std::unique_ptr<StandInScreenSaver> screenSaver;
    MpvVideo* mpv = nullptr;
    std::unique_ptr<frmSpell> window;
    std::unique_ptr<MprisService> service;
    QDBusConnection client{QString()};
};

TEST_F(MediaControlsClient, PositionLengthSeekRateAndSeeked)
{
    playerctl({QStringLiteral("play")});
    ASSERT_TRUE(waitUntil([&] { return mpv->playerState() == VideoComponent::Playing; }, 5000));

    // The metadata carries the lesson's length once its video is loaded.
    ASSERT_TRUE(waitUntil([&] { return mpv->length() > 0; }, 5000));
    EXPECT_EQ(playerctl({QStringLiteral("metadata"), QStringLiteral("mpris:length")}), QStringLiteral("4000000"));
    EXPECT_EQ(mpv->length(), 2 * lessonSeconds * mpv->framesPerSecond());

    // The position advances while the lesson plays.
    const double first = playerctl({QStringLiteral("position")}).toDouble();
    ASSERT_TRUE(waitUntil([&] { return secondsShown() > first + 0.5; }, 5000));
    const double later = playerctl({QStringLiteral("position")}).toDouble();
    EXPECT_GT(later, first + 0.4);
    EXPECT_LT(later, lessonSeconds);

    // A position set by the client: the picture goes there, to the frame.
    playerctl({QStringLiteral("pause")});
    ASSERT_TRUE(waitUntil([&] { return mpv->playerState() == VideoComponent::Paused; }, 5000));
    playerctl({QStringLiteral("position"), QStringLiteral("2")});
    EXPECT_NEAR(mpv->position(), 100, 2) << "2 s is frame 50";
    std::optional<int> frame;
    EXPECT_TRUE(waitUntil([&] {
        frame = frameShownBy(mpv->container());
        return frame && std::abs(*frame - 50) <= 1;
    }, 5000)) << "the picture shows frame " << frame.value_or(-1);
    EXPECT_NEAR(playerctl({QStringLiteral("position")}).toDouble(), 2.0, 0.04);

    // A frame step in the window is told by Seeked, with where it went.
    BusSignals seeked(client, QString::fromLatin1(MprisService::objectPath),
                      QStringLiteral("org.mpris.MediaPlayer2.Player"), QStringLiteral("Seeked"));
    ASSERT_TRUE(seeked.ready());
    ASSERT_EQ(mpv->framesPerSecond(), 25);
    const long next = long(std::floor(mpv->position() / 2)) + 1;
    window->stepOneFrame(+1);
    ASSERT_TRUE(waitUntil([&] { return !seeked.heard().empty(); }, 5000)) << "no Seeked after a frame step";
    EXPECT_EQ(seeked.heard().front().arguments().value(0).toLongLong(), next * 40'000);  // 40 ms a frame
    QTest::qWait(100);  // the landing's own report is no second jump
    EXPECT_EQ(seeked.heard().size(), 1u);

    // A rate set shows the nearest practice speed, as the window plays it.
    run(QStringLiteral("dbus-send"),
        {QStringLiteral("--session"), QStringLiteral("--print-reply"), QStringLiteral("--dest=org.mpris.MediaPlayer2.kelvo"),
         QStringLiteral("/org/mpris/MediaPlayer2"), QStringLiteral("org.freedesktop.DBus.Properties.Set"),
         QStringLiteral("string:org.mpris.MediaPlayer2.Player"), QStringLiteral("string:Rate"),
         QStringLiteral("variant:double:0.72")});
    EXPECT_EQ(window->practice().speed, 0.7);
    EXPECT_EQ(mpv->practiceSpeed(), 0.7);
    const QString rate = run(QStringLiteral("dbus-send"),
                             {QStringLiteral("--session"), QStringLiteral("--print-reply"),
                              QStringLiteral("--dest=org.mpris.MediaPlayer2.kelvo"), QStringLiteral("/org/mpris/MediaPlayer2"),
                              QStringLiteral("org.freedesktop.DBus.Properties.Get"),
                              QStringLiteral("string:org.mpris.MediaPlayer2.Player"), QStringLiteral("string:Rate")});
    EXPECT_TRUE(rate.endsWith(QStringLiteral("double 0.7"))) << rate.toStdString();
}

}  // namespace
}  // namespace kelvo::test
