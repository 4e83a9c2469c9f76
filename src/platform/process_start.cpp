/*
 * Builds a detached QProcess from the program and its argument list and reports the outcome as a
 * StartResult, whose error names the program when the start fails.
 */
#include "platform/process_start.h"

#include <QProcess>
#include <QStringList>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace kelvo {

StartResult startProgram(const std::string& program, const std::vector<std::string>& arguments, StartWindow window)
{
    if (program.empty())
        return {false, "Cannot start a program: no program named"};
    QStringList list;
    for (const auto& argument : arguments)
        list << QString::fromLocal8Bit(argument.c_str());

    QProcess process;
    process.setProgram(QString::fromLocal8Bit(program.c_str()));
    process.setArguments(list);
#ifdef Q_OS_WIN
    if (window == StartWindow::Maximised) {
        // Windows heeds wShowWindow only when STARTF_USESHOWWINDOW is set, so both fields change
        // together.
        process.setCreateProcessArgumentsModifier([](QProcess::CreateProcessArguments* args) {
            args->startupInfo->dwFlags |= STARTF_USESHOWWINDOW;
            args->startupInfo->wShowWindow = SW_SHOWMAXIMIZED;
        });
    }
#else
    (void)window;
#endif
    // Detached, the new process outlives this local QProcess object.
    if (!process.startDetached())
        return {false, "Cannot start " + program + ": " + process.errorString().toStdString()};
    return {};
}

}  // namespace kelvo
