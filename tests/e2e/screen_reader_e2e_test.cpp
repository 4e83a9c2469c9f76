// What a real screen reader's client finds of the lesson window: the test
// runs its own session bus, turns the desktop's screen reader on there as a
// screen reader does (org.a11y.Status), starts kelvo1 on it and reads the
// accessibility tree with pyatspi (tests/e2e/atspi_tree.py). Each lesson of
// the list reads as code and description, every button has a name, and the
// delete question's buttons, hidden until the delete button is pressed, are
// not reported as showing until then, nor is a face under the other face of
// its place.
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include "builds/build_profile.h"
#include "builds/layout_column.h"
#include "demo_library.h"
#include "e2e/e2e_session.h"
#include "e2e/e2e_windows.h"
#include "support/private_bus.h"

namespace kelvo::e2e {
namespace {

using namespace std::chrono_literals;

struct Accessible {
    std::string role;
    std::string name;
    std::set<std::string> states;
    std::vector<int> extents;  // x, y, width, height on the screen
    bool showing() const { return states.contains("showing"); }
};

class ScreenReaderClient {
public:
    ScreenReaderClient(const test::PrivateBus& bus, const E2eSession& session) : bus_(bus), session_(session) {}

    // Sets the accessibility bus's switches as a screen reader does when it starts.
    bool turnOn() const
    {
        for (const char* property : {"IsEnabled", "ScreenReaderEnabled"}) {
            if (!run("dbus-send", {"--session", "--print-reply", "--dest=org.a11y.Bus", "/org/a11y/bus",
                                   "org.freedesktop.DBus.Properties.Set", "string:org.a11y.Status",
                                   QStringLiteral("string:%1").arg(property), "variant:boolean:true"}))
                return false;
        }
        return true;
    }

    // The application's accessible objects; nothing while it is not on the bus.
    std::optional<std::vector<Accessible>> tree(const std::string& application) const
    {
        const auto printed = run(QStringLiteral(KELVO_SOURCE_DIR "/tests/e2e/atspi_tree.py"),
                                 {QString::fromStdString(application)});
        if (!printed)
            return std::nullopt;
        std::vector<Accessible> found;
        for (const QJsonValue& value : QJsonDocument::fromJson(QByteArray::fromStdString(*printed)).array()) {
            const QJsonObject object = value.toObject();
            Accessible accessible{object["role"].toString().toStdString(), object["name"].toString().toStdString(), {}};
            for (const QJsonValue& state : object["states"].toArray())
                accessible.states.insert(state.toString().toStdString());
            for (const QJsonValue& number : object["extents"].toArray())
                accessible.extents.push_back(number.toInt());
            found.push_back(std::move(accessible));
        }
        return found;
    }

private:
    std::optional<std::string> run(const QString& program, const QStringList& arguments) const
    {
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("DBUS_SESSION_BUS_ADDRESS", bus_.address());
        env.insert("DISPLAY", QString::fromStdString(session_.display()));
        process.setProcessEnvironment(env);
        process.start(program, arguments);
        if (!process.waitForFinished(20000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
            return std::nullopt;
        return process.readAllStandardOutput().toStdString();
    }

    const test::PrivateBus& bus_;
    const E2eSession& session_;
};

std::vector<Accessible> withRole(const std::vector<Accessible>& tree, const std::string& role)
{
    std::vector<Accessible> found;
    for (const Accessible& accessible : tree)
        if (accessible.role == role)
            found.push_back(accessible);
    return found;
}

std::optional<Accessible> buttonNamed(const std::vector<Accessible>& tree, const std::string& name)
{
    for (const Accessible& accessible : withRole(tree, "push button"))
        if (accessible.name == name)
            return accessible;
    return std::nullopt;
}

TEST(ScreenReader, FindsLessonsAsSpokenNamedButtonsAndOnlyTheFacesThatShow)
{
    test::PrivateBus bus;
    ASSERT_TRUE(bus.ready()) << "dbus-daemon could not be started";
    const BuildProfile& profile = kelvo1Profile();
    E2eSession session(profile.screenSize.width, profile.screenSize.height);
    ASSERT_TRUE(session.ready()) << "Xvfb did not start";
    ASSERT_TRUE(session.installExecutables());
    ScreenReaderClient reader(bus, session);
    ASSERT_TRUE(reader.turnOn()) << "the accessibility bus does not start (at-spi2-core)";

    demo::DemoOptions options;
    options.lessons = {{1, "B-2m", "Box step, leader's part", 1, ""}, {2, "C-10", "Cross body lead", 1, ""},
                       {3, "D-4", "Turns", 1, ""}};
    options.videos = false;
    options.listPos = 0;
    options.startFlag = "1";
    ASSERT_TRUE(demo::writeDemoLibrary(session.root().path(), options));
    session.setEnvironment(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), bus.address());
    ASSERT_GT(session.start("kelvo1"), 0);
    const auto window = windowWithRole(session, "frmSpell", 30s);
    ASSERT_TRUE(window) << "the lesson window does not show";

    std::vector<Accessible> tree;
    ASSERT_TRUE(E2eSession::pollUntil(
        [&] {
            const auto read = reader.tree("kelvo1");
            if (!read || withRole(*read, "list item").size() < 3)
                return false;
            tree = *read;
            return true;
        },
        30s))
        << "no screen reader finds the lesson list of kelvo1";

    // The lessons as a person says them, not as padded lines with TABs.
    std::vector<std::string> lessons;
    for (const Accessible& item : withRole(tree, "list item"))
        lessons.push_back(item.name);
    EXPECT_EQ(lessons, (std::vector<std::string>{"B-2m, Box step, leader's part", "C-10, Cross body lead", "D-4, Turns"}));

    // Every button has a name, and every hot spot of the window is a button by its tooltip.
    const std::vector<Accessible> buttons = withRole(tree, "push button");
    ASSERT_GT(buttons.size(), 10u);
    for (const Accessible& button : buttons)
        EXPECT_FALSE(button.name.empty()) << "a button without a name";
    for (const LayoutRow& row : profile.layoutColumn->lessonWindow) {
        if (row.kind == ControlKind::Label && !row.tooltip.empty() && !row.hidden)
            EXPECT_TRUE(buttonNamed(tree, QString::fromUtf8(row.tooltip.data(), qsizetype(row.tooltip.size()))
                                              .simplified()
                                              .toStdString()))
                << row.name << " is no button named by its tooltip";
    }

    // The delete question's buttons are hidden until the delete button is pressed.
    ASSERT_TRUE(buttonNamed(tree, "Delete current lesson"));
    const auto yes = buttonNamed(tree, "YES");
    EXPECT_FALSE(yes && yes->showing()) << "the hidden YES is reported as showing";
    const auto no = buttonNamed(tree, "NO");
    EXPECT_FALSE(no && no->showing()) << "the hidden NO is reported as showing";
    // What shows is reported as showing: the delete button and its face.
    EXPECT_TRUE(buttonNamed(tree, "Delete current lesson")->showing());

    ASSERT_TRUE(clickControl(session, *window, rowNamed(profile.layoutColumn->lessonWindow, "Label7")));
    EXPECT_TRUE(E2eSession::pollUntil(
        [&] {
            const auto read = reader.tree("kelvo1");
            if (!read)
                return false;
            const auto shownYes = buttonNamed(*read, "YES");
            const auto shownNo = buttonNamed(*read, "NO");
            tree = *read;
            return shownYes && shownYes->showing() && shownNo && shownNo->showing();
        },
        10s))
        << "the delete question's buttons are not reported as showing once asked";

    // No picture is reported as showing that the window hides: two faces of
    // one place (the states of a button) never both show, and each showing
    // face has a showing button of its name (the hot spot over it).
    std::set<std::vector<int>> places;
    for (const Accessible& face : withRole(tree, "image"))
        if (face.showing() && !face.extents.empty())
            EXPECT_TRUE(places.insert(face.extents).second)
                << face.name << ": a face under another face is reported as showing";
    for (const Accessible& face : withRole(tree, "image")) {
        if (!face.showing() || face.name.empty())
            continue;
        const auto spot = buttonNamed(tree, face.name);
        if (spot)
            EXPECT_TRUE(spot->showing()) << face.name << ": a face shows under a hidden button";
    }
}

}  // namespace
}  // namespace kelvo::e2e
