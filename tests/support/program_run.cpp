/*
 * Starts a program, waits for it and gathers its result; the timeout applies separately to
 * starting and to finishing.
 */
#include "support/program_run.h"

#include <QProcess>

namespace kelvo::test {

ProgramRun runProgram(const std::string& program, const QStringList& arguments, int timeoutMs)
{
    QProcess process;
    process.start(QString::fromStdString(program), arguments);
    ProgramRun run;
    if (!process.waitForStarted(timeoutMs))
        return run;
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished();
        return run;
    }
    run.out = process.readAllStandardOutput().toStdString();
    run.err = process.readAllStandardError().toStdString();
    // After a crash the status stays -1, but the output gathered so far is kept; a timeout returns
    // none.
    if (process.exitStatus() == QProcess::NormalExit)
        run.status = process.exitCode();
    return run;
}

}  // namespace kelvo::test
