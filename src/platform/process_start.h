#pragma once
// Starts another program as an independent process: the program by its path
// and its arguments as a list, never through a shell, so no argument can
// change what is started. Nothing waits for the new process; whether the
// start itself failed is known at once.
#include <string>
#include <vector>

namespace kelvo {

enum class StartWindow { Normal, Maximised };

struct StartResult {
    bool ok = true;
    std::string error;  // the program and the system's reason; empty when ok
    explicit operator bool() const { return ok; }
};

// Maximised is asked for where the platform lets the starter choose the new
// program's first window state (Windows); elsewhere the program decides.
StartResult startProgram(const std::string& program, const std::vector<std::string>& arguments,
                         StartWindow window = StartWindow::Normal);

}  // namespace kelvo
