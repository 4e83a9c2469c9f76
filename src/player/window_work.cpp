/*
 * Runs each piece of work on its own low-priority thread and keeps a list of those threads, so
 * that the program's end can wait for them.
 */
#include "player/window_work.h"

#include <QList>
#include <QPointer>
#include <QThread>

#include "program/program_control.h"

namespace kelvo {

namespace {

QList<QPointer<QThread>>& running()
{
    static QList<QPointer<QThread>> threads;
    return threads;
}

}  // namespace

void startWindowWork(QObject* owner, const char* name, std::function<void()> work, std::function<void()> done)
{
    // A static initialiser runs once, so the end step is added only with the first work.
    static const bool endWaits = [] {
        addProgramEndStep(waitForWindowWork);
        return true;
    }();
    (void)endWaits;
    QThread* thread = QThread::create(std::move(work));
    thread->setObjectName(QString::fromLatin1(name));
    QObject::connect(thread, &QThread::finished, owner, std::move(done));
    QObject::connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    // Finished threads delete themselves, which turns their QPointers null; those entries are
    // swept out here.
    running().removeAll(nullptr);
    running().append(thread);
    thread->start(QThread::LowPriority);
}

void waitForWindowWork()
{
    for (const QPointer<QThread>& thread : running())
        if (thread)
            thread->wait();
    running().removeAll(nullptr);
}

}  // namespace kelvo
