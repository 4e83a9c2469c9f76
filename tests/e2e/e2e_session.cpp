/*
 * Gives a test its own X screen, a temporary root holding copies of the executables, and
 * command-line tools to watch and drive what runs there. The constructor learns the display
 * number, and the programs and helpers started later receive it as DISPLAY. A test therefore
 * checks ready() first, then installs, then starts. Programs are recognised by where their
 * executable lies, not by who started them, so one launched by another program of the root is
 * found too. The destructor ends the programs before the window manager and the screen they draw
 * on.
 */
#include "e2e/e2e_session.h"

#include <csignal>
#include <filesystem>
#include <thread>

#include <QProcessEnvironment>
#include <QRegularExpression>

#include "builds/layout_row.h"

namespace kelvo::e2e {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// The condition is tried before the clock is read, so a timeout of 0 still gives one try. A
// running condition is not interrupted: a slow one can carry the wait past the deadline.
bool E2eSession::pollUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (true) {
        if (condition())
            return true;
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(50ms);
    }
}

E2eSession::E2eSession(int width, int height, bool windowManager)
{
    xvfb_.setProgram(QStringLiteral("Xvfb"));
    // With -displayfd 1 Xvfb picks a free display number itself and writes it to its standard
    // output, so sessions can run side by side. -noreset keeps the server from resetting when its
    // last client leaves, as the short-lived helper tools do.
    xvfb_.setArguments({"-displayfd", "1", "-screen", "0", QStringLiteral("%1x%2x24").arg(width).arg(height),
                        "-nolisten", "tcp", "-noreset"});
    xvfb_.start();
    // Every early return leaves display_ empty, which is what ready() reports as failure.
    if (!xvfb_.waitForStarted(10000))
        return;
    QByteArray number;
    pollUntil(
        [&] {
            xvfb_.waitForReadyRead(50);
            // The output can come in pieces, so it is gathered until the newline shows that the
            // number is whole: "1" alone could be the start of "12".
            number += xvfb_.readAllStandardOutput();
            return number.contains('\n');
        },
        20s);
    if (!number.contains('\n'))
        return;
    display_ = ":" + number.trimmed().toStdString();
    if (windowManager) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("DISPLAY", QString::fromStdString(display_));
        windowManager_.setProcessEnvironment(env);
        windowManager_.start(QStringLiteral("openbox"), {});
        windowManager_.waitForStarted(10000);
        // A started openbox does not manage windows at once. It announces itself by a property of
        // the root window, and only then does xprop print a window id.
        pollUntil([&] { return runOnDisplay("xprop", {"-root", "_NET_SUPPORTING_WM_CHECK"}).value_or("").find("window id") != std::string::npos; }, 10s);
    }
}

E2eSession::~E2eSession()
{
    killAll();
    if (windowManager_.state() != QProcess::NotRunning) {
        windowManager_.kill();
        windowManager_.waitForFinished(5000);
    }
    if (xvfb_.state() != QProcess::NotRunning) {
        // Xvfb is asked to end before it is killed, so that it can remove its own lock file and
        // socket.
        xvfb_.terminate();
        if (!xvfb_.waitForFinished(5000)) {
            xvfb_.kill();
            xvfb_.waitForFinished(5000);
        }
    }
}

bool E2eSession::installExecutables()
{
    const char* prefix = std::getenv("KELVO_E2E_INSTALL_PREFIX");
    if (!prefix)
        return false;
    std::error_code error;
    // The three launchers and the program module they load.
    for (const char* name : {"kelvo", "kelvo1", "kelvo2", "kelvo-program.so", "kelvo-lessons"}) {
        // Real copies are needed: the /proc link of a program started through a symbolic link
        // would name the file in the prefix, and running() would not count it.
        fs::copy_file(fs::path(prefix) / name, fs::path(root_.path()) / name, fs::copy_options::overwrite_existing, error);
        if (error)
            return false;
    }
    return true;
}

int E2eSession::start(const std::string& executable)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DISPLAY", QString::fromStdString(display_));
    env.insert("QT_QPA_PLATFORM", "xcb");
    env.insert("QORVAST_ROOT", QString::fromStdString(root_.path()));
    // The test machine has no sound card: the video's sound goes nowhere.
    env.insert("KELVO_AUDIO_OUTPUT", "null");
    // Inserted last, so a variable given to setEnvironment() replaces one of the same name set
    // above.
    env.insert(environment_);
    process.setProcessEnvironment(env);
    // The two strings are joined as they stand, so the root's path must bring its own trailing
    // slash.
    process.setProgram(QString::fromStdString(root_.path() + executable));
    process.setWorkingDirectory(QString::fromStdString(root_.path()));
    qint64 pid = 0;
    // Detached, because an attached program would be killed when the local QProcess goes out of
    // scope at the end of this method.
    if (!process.startDetached(&pid))
        return -1;
    started_.push_back(static_cast<int>(pid));
    return static_cast<int>(pid);
}

// Takes the all-digit directory names of /proc as process ids and resolves each one's exe link.
std::vector<RunningExecutable> runningExecutables()
{
    std::vector<RunningExecutable> found;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator("/proc", error)) {
        const std::string name = entry.path().filename().string();
        if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos)
            continue;
        std::error_code linkError;
        const fs::path exe = fs::read_symlink(entry.path() / "exe", linkError);
        // The link cannot be read when the process ended since the listing, belongs to another
        // user or is a kernel thread; such entries are passed over.
        if (linkError)
            continue;
        // A process that has ended but is not yet reaped is not running.
        const std::string status = test::readWholeFile((entry.path() / "stat").string());
        // The process name stands in parentheses and may itself hold spaces or parentheses, so the
        // last one counts. In "812 (a) b) Z 1" it is at 9, and the state letter at 11.
        const auto close = status.rfind(')');
        if (close != std::string::npos && close + 2 < status.size() && status[close + 2] == 'Z')
            continue;
        found.push_back({std::stoi(name), exe});
    }
    return found;
}

std::vector<RunningProgram> E2eSession::running() const
{
    std::vector<RunningProgram> programs;
    // The exe links come with symbolic links resolved, so the root must be resolved the same way
    // or no parent path would equal it.
    const fs::path root = fs::canonical(root_.path());
    for (const RunningExecutable& process : runningExecutables()) {
        if (process.executable.parent_path() == root)
            programs.push_back({process.pid, process.executable.filename().string()});
    }
    return programs;
}

std::optional<RunningProgram> E2eSession::waitForSoleProgram(std::chrono::milliseconds timeout) const
{
    std::optional<RunningProgram> sole;
    pollUntil(
        [&] {
            const auto programs = running();
            // While one program hands over to another there may be none or two for a moment. Both
            // conditions must hold in the same try, and the window search gets 0 ms because the
            // outer poll does the waiting.
            if (programs.size() != 1)
                return false;
            if (!findWindow("Tarvello Kestrova", 0ms))
                return false;
            sole = programs.front();
            return true;
        },
        timeout);
    return sole;
}

bool E2eSession::waitUntilNoneRunning(std::chrono::milliseconds timeout) const
{
    return pollUntil([&] { return running().empty(); }, timeout);
}

// Blocks until the helper ends. A helper that does not start, runs out of time or exits with a
// code other than 0 gives nothing; empty output with code 0 gives an empty string.
std::optional<std::string> E2eSession::runOnDisplay(const std::string& program, const QStringList& arguments,
                                                    std::chrono::milliseconds timeout) const
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DISPLAY", QString::fromStdString(display_));
    process.setProcessEnvironment(env);
    process.start(QString::fromStdString(program), arguments);
    if (!process.waitForFinished(static_cast<int>(timeout.count())) || process.exitCode() != 0)
        return std::nullopt;
    return process.readAllStandardOutput().toStdString();
}

std::optional<std::string> E2eSession::findWindow(const std::string& captionStart, std::chrono::milliseconds timeout) const
{
    std::optional<std::string> window;
    pollUntil(
        [&] {
            // xdotool reads the name as a regular expression: ^ ties it to the start of the
            // caption, and escaping makes the dot of "v1.08" match a dot only.
            const auto found = runOnDisplay("xdotool", {"search", "--onlyvisible", "--name",
                                                        QStringLiteral("^") + QRegularExpression::escape(QString::fromStdString(captionStart))});
            if (!found || found->empty())
                return false;
            // One window id per line; the first is taken when several windows match.
            window = found->substr(0, found->find('\n'));
            return true;
        },
        timeout);
    return window;
}

std::optional<WindowGeometry> E2eSession::geometry(const std::string& window) const
{
    const auto shell = runOnDisplay("xdotool", {"getwindowgeometry", "--shell", QString::fromStdString(window)});
    if (!shell)
        return std::nullopt;
    WindowGeometry g;
    // The output has lines such as WIDTH=793. Other names are ignored, and a value not printed
    // stays 0.
    for (const QString& line : QString::fromStdString(*shell).split('\n')) {
        const auto parts = line.split('=');
        if (parts.size() != 2)
            continue;
        const int value = parts[1].toInt();
        if (parts[0] == "X") g.x = value;
        else if (parts[0] == "Y") g.y = value;
        else if (parts[0] == "WIDTH") g.width = value;
        else if (parts[0] == "HEIGHT") g.height = value;
    }
    return g;
}

bool E2eSession::clickTwips(const std::string& window, int leftTwips, int topTwips, double scale)
{
    const auto g = geometry(window);
    if (!g)
        return false;
    // Only the distance inside the window is scaled; the window's own position is already in
    // screen pixels.
    const int x = g->x + qRound(twipsToPixels(leftTwips) * scale);
    const int y = g->y + qRound(twipsToPixels(topTwips) * scale);
    // --sync holds the click back until the pointer has moved, so successive clicks should aim at
    // different points.
    return runOnDisplay("xdotool", {"mousemove", "--sync", QString::number(x), QString::number(y), "click", "1"}).has_value();
}

bool E2eSession::key(const std::string& window, const std::string& keyName)
{
    // The result is not needed: activation depends on a window manager, while the key below is
    // addressed to the window itself.
    runOnDisplay("xdotool", {"windowactivate", "--sync", QString::fromStdString(window)}, 5s);
    return runOnDisplay("xdotool", {"key", "--window", QString::fromStdString(window), QString::fromStdString(keyName)}).has_value();
}

bool E2eSession::screenshot(const std::string& path) const
{
    return runOnDisplay("import", {"-display", QString::fromStdString(display_), "-window", "root", QString::fromStdString(path)}).has_value();
}

void E2eSession::killAll()
{
    // Catches programs of the root that this session did not start itself; the recorded pids
    // follow.
    for (const auto& program : running())
        ::kill(program.pid, SIGKILL);
    for (int pid : started_)
        ::kill(pid, SIGKILL);
    waitUntilNoneRunning(5s);
}

}  // namespace kelvo::e2e
