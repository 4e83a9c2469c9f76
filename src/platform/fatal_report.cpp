/*
 * Writes the failure to standard error before any message box, which blocks until it is dismissed,
 * and then leaves through _Exit, so no static destructors or atexit handlers run in the failed
 * program.
 */
#include "platform/fatal_report.h"

#include <cstdio>
#include <cstdlib>

#include <QApplication>
#include <QMessageBox>

namespace kelvo {

void endAfterReport(const std::string& whatFailed)
{
    std::fprintf(stderr, "kelvo: %s\n", whatFailed.c_str());
    std::fflush(stderr);
    const bool canShow = qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr
        && QGuiApplication::platformName() != QLatin1String("offscreen")
        && QGuiApplication::platformName() != QLatin1String("minimal");
    if (canShow)
        QMessageBox::critical(nullptr, QStringLiteral("kelvo"), QString::fromLocal8Bit(whatFailed.c_str()));
    std::_Exit(1);
}

}  // namespace kelvo
