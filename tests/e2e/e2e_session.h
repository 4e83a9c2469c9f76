#pragma once
// End-to-end driver: an Xvfb screen of a given size, the installed
// executables copied into a temporary install root, and xdotool and
// ImageMagick to find windows, click, type and take screenshots.
// Waiting is always by polling with a timeout.
#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <QProcess>

#include "support/temp_install_root.h"

namespace kelvo::e2e {

struct WindowGeometry {
    int x = 0, y = 0, width = 0, height = 0;
};

struct RunningProgram {
    int pid;
    std::string executable;  // file name inside the install root ("kelvo1")
};

struct RunningExecutable {
    int pid;
    std::filesystem::path executable;  // as /proc/<pid>/exe names it
};
// Every running process of the machine with its executable (ended, unreaped ones left out).
std::vector<RunningExecutable> runningExecutables();

class E2eSession {
public:
    // Starts Xvfb with one screen of width x height pixels. With a window
    // manager, openbox runs on it too (full screen needs one).
    E2eSession(int width, int height, bool windowManager = false);
    ~E2eSession();
    E2eSession(const E2eSession&) = delete;
    E2eSession& operator=(const E2eSession&) = delete;

    bool ready() const { return !display_.empty(); }
    const std::string& display() const { return display_; }
    test::TempInstallRoot& root() { return root_; }

    // Copies kelvo, kelvo1, kelvo2 and kelvo-lessons from the install prefix into the root.
    bool installExecutables();
    // Starts an executable of the root as the user would; returns its pid.
    int start(const std::string& executable);
    // A variable of the environment of every program started from now on.
    void setEnvironment(const QString& name, const QString& value) { environment_.insert(name, value); }

    // Programs now running from this session's root.
    std::vector<RunningProgram> running() const;
    // Waits until exactly one program of the root runs and its window shows.
    std::optional<RunningProgram> waitForSoleProgram(std::chrono::milliseconds timeout) const;
    bool waitUntilNoneRunning(std::chrono::milliseconds timeout) const;

    // The visible window whose caption starts with the text; nothing on timeout.
    std::optional<std::string> findWindow(const std::string& captionStart, std::chrono::milliseconds timeout) const;
    std::optional<WindowGeometry> geometry(const std::string& window) const;

    // Clicks at a place of the window's client area given in twips, on a
    // window the program draws `scale` times larger than laid out.
    bool clickTwips(const std::string& window, int leftTwips, int topTwips, double scale = 1);
    bool key(const std::string& window, const std::string& keyName);
    bool screenshot(const std::string& path) const;

    // Runs a helper program on the session's display; its standard output.
    std::optional<std::string> runOnDisplay(const std::string& program, const QStringList& arguments,
                                            std::chrono::milliseconds timeout = std::chrono::seconds(20)) const;

    static bool pollUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout);

private:
    void killAll();

    test::TempInstallRoot root_;
    QProcess xvfb_;
    QProcess windowManager_;
    std::string display_;
    std::vector<int> started_;
    QProcessEnvironment environment_;
};

}  // namespace kelvo::e2e
