// Opening a pack from the desktop: the start's one argument read as a file,
// the message one start hands the running program, and the hand-off over a
// real local socket: taken once and acknowledged, anything else dropped
// without a word, a name already served refused, a dead socket taken over.
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <thread>

#include <QElapsedTimer>
#include <QLocalSocket>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include "app/pack_hand_off.h"

namespace kelvo {
namespace {

struct ArgumentCase {
    const char* name;
    QStringList arguments;
    std::optional<QString> pack;
};
void PrintTo(const ArgumentCase& c, std::ostream* out) { *out << c.name; }

class PackArgument : public ::testing::TestWithParam<ArgumentCase> {};

TEST_P(PackArgument, IsTheFirstArgumentAsAnAbsoluteFile)
{
    EXPECT_EQ(lessonPackArgument(GetParam().arguments, QStringLiteral("/home/anna/Downloads")), GetParam().pack);
}

INSTANTIATE_TEST_SUITE_P(Table, PackArgument, ::testing::Values(
    ArgumentCase{"none", {}, std::nullopt},
    ArgumentCase{"empty", {""}, std::nullopt},
    ArgumentCase{"absolute", {"/srv/class/rumba.kelvo"}, "/srv/class/rumba.kelvo"},
    ArgumentCase{"relative", {"rumba.kelvo"}, "/home/anna/Downloads/rumba.kelvo"},
    ArgumentCase{"climbing", {"../x/../rumba.kelvo"}, "/home/anna/rumba.kelvo"},
    ArgumentCase{"file_url", {"file:///srv/class/cha%20cha.kelvo"}, "/srv/class/cha cha.kelvo"},
    ArgumentCase{"other_url", {"file://server/share/a.kelvo"}, std::nullopt},
    // What looks like an option is a file name all the same, and the rest are not read.
    ArgumentCase{"option_like", {"-stylesheet", "evil.qss"}, "/home/anna/Downloads/-stylesheet"}),
    [](const auto& info) { return std::string(info.param.name); });

struct MessageCase {
    const char* name;
    QByteArray bytes;
    HandOffRead::State state;
    QString pack;
};
void PrintTo(const MessageCase& c, std::ostream* out) { *out << c.name; }

class HandOffMessages : public ::testing::TestWithParam<MessageCase> {};

TEST_P(HandOffMessages, AreReadAsOneAbsolutePathOrNothing)
{
    const HandOffRead read = readHandOffMessage(GetParam().bytes);
    EXPECT_EQ(read.state, GetParam().state);
    EXPECT_EQ(read.pack, GetParam().pack);
}

using State = HandOffRead::State;
INSTANTIATE_TEST_SUITE_P(Table, HandOffMessages, ::testing::Values(
    MessageCase{"whole", handOffMessage("/srv/a b.kelvo"), State::Complete, "/srv/a b.kelvo"},
    MessageCase{"utf8", handOffMessage(QString::fromUtf8("/srv/Übung.kelvo")), State::Complete,
                QString::fromUtf8("/srv/Übung.kelvo")},
    MessageCase{"first_part", handOffMessage("/srv/a.kelvo").left(20), State::Incomplete, {}},
    MessageCase{"word_only_so_far", "kelvo-imp", State::Incomplete, {}},
    MessageCase{"other_word", "kelvo-remove-all /srv/a\n", State::Invalid, {}},
    MessageCase{"relative", "kelvo-import-pack a.kelvo\n", State::Invalid, {}},
    MessageCase{"no_path", "kelvo-import-pack \n", State::Invalid, {}},
    MessageCase{"two_lines", handOffMessage("/a") + handOffMessage("/b"), State::Invalid, {}},
    MessageCase{"control_character", "kelvo-import-pack /a\tb\n", State::Invalid, {}},
    MessageCase{"nul", QByteArray("kelvo-import-pack /a\0b\n", 23), State::Invalid, {}},
    MessageCase{"not_utf8", "kelvo-import-pack /a\xff\n", State::Invalid, {}},
    MessageCase{"too_long", "kelvo-import-pack /" + QByteArray(maxHandOffBytes, 'a'), State::Invalid, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(HandOffServerName, IsTheUsersAndTheLibrarys)
{
    QTemporaryDir runtime;
    const QString name = handOffServerName("/home/anna/.local/share/qorvast/wd/wd.ddt", runtime.path(), 1000);
    EXPECT_TRUE(name.startsWith(runtime.path() + "/kelvo-")) << name.toStdString();
    EXPECT_NE(name, handOffServerName("/tmp/other/wd/wd.ddt", runtime.path(), 1000));
    // Without a runtime folder: a name of this user's in the temporary folder.
    const QString shared = handOffServerName("/home/anna/.local/share/qorvast/wd/wd.ddt", {}, 1000);
    EXPECT_TRUE(shared.startsWith("kelvo-1000-")) << shared.toStdString();
    EXPECT_NE(shared, handOffServerName("/home/anna/.local/share/qorvast/wd/wd.ddt", {}, 1001));
}

// Runs work on a thread of its own (the client's blocking calls) while this
// thread's event loop serves the server; true when it finished in time.
bool runBesideTheEventLoop(const std::function<void()>& work, int limitMs = 10000)
{
    std::atomic<bool> done = false;
    std::thread thread([&] {
        work();
        done = true;
    });
    QElapsedTimer clock;
    clock.start();
    while (!done && clock.elapsed() < limitMs)
        QTest::qWait(5);
    thread.join();
    return done;
}

class HandOff : public ::testing::Test {
protected:
    QTemporaryDir runtime;
    QString name = handOffServerName("/tmp/library/wd/wd.ddt", runtime.path(), ::geteuid());
    QStringList opened;
};

TEST_F(HandOff, APackHandedOverIsOpenedOnceAndAcknowledged)
{
    auto server = PackHandOffServer::start(name, [&](QString pack) { opened << pack; });
    ASSERT_TRUE(server);
    bool taken = false;
    ASSERT_TRUE(runBesideTheEventLoop([&] { taken = handPackToRunningProgram(name, "/srv/class/rumba.kelvo"); }));
    EXPECT_TRUE(taken);
    QTest::qWait(20);
    EXPECT_EQ(opened, QStringList{"/srv/class/rumba.kelvo"});

    // A second program at the same name is refused while the first listens.
    EXPECT_FALSE(PackHandOffServer::start(name, [&](QString pack) { opened << pack; }));
}

TEST_F(HandOff, AnythingButTheMessageIsDroppedAndOpensNothing)
{
    auto server = PackHandOffServer::start(name, [&](QString pack) { opened << pack; });
    ASSERT_TRUE(server);
    for (const QByteArray& junk : {QByteArray("open /etc/passwd\n"), QByteArray("kelvo-import-pack relative\n")}) {
        QByteArray answer = "none";
        ASSERT_TRUE(runBesideTheEventLoop([&] {
            QLocalSocket socket;
            socket.connectToServer(name);
            if (!socket.waitForConnected(2000))
                return;
            socket.write(junk);
            socket.waitForBytesWritten(2000);
            socket.waitForReadyRead(1000);
            answer = socket.readAll();
        }));
        EXPECT_TRUE(answer.isEmpty()) << answer.toStdString();
    }
    QTest::qWait(20);
    EXPECT_TRUE(opened.isEmpty());
}

TEST_F(HandOff, NoProgramListeningMeansNoHandOffAndADeadSocketIsTakenOver)
{
    EXPECT_FALSE(handPackToRunningProgram(name, "/srv/a.kelvo", 500));

    // A socket file left by a program that ended without removing it.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    const QByteArray path = name.toLocal8Bit();
    std::memcpy(address.sun_path, path.constData(), std::size_t(path.size()));
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ::close(fd);
    EXPECT_FALSE(handPackToRunningProgram(name, "/srv/a.kelvo", 500));

    auto server = PackHandOffServer::start(name, [&](QString pack) { opened << pack; });
    ASSERT_TRUE(server);
    bool taken = false;
    ASSERT_TRUE(runBesideTheEventLoop([&] { taken = handPackToRunningProgram(name, "/srv/a.kelvo"); }));
    EXPECT_TRUE(taken);
    QTest::qWait(20);
    EXPECT_EQ(opened, QStringList{"/srv/a.kelvo"});
}

}  // namespace
}  // namespace kelvo
