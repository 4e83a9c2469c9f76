// Work the lesson window hands to a thread of its own: its result comes back
// on the window's thread, and the program's end waits for work still running.
#include <atomic>
#include <chrono>
#include <thread>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QObject>
#include <QTest>
#include <QThread>

#include "player/window_work.h"
#include "program/program_control.h"

namespace kelvo {
namespace {

TEST(WindowWork, TheResultComesBackOnTheOwnersThreadOnceTheWorkIsDone)
{
    QObject owner;
    // Atomic because the work writes it on its own thread. The two below are written by the
    // callback on this thread and can be plain.
    std::atomic<QThread*> workThread{nullptr};
    QThread* doneThread = nullptr;
    bool done = false;
    startWindowWork(
        &owner, "test", [&] { workThread = QThread::currentThread(); },
        [&] {
            doneThread = QThread::currentThread();
            done = true;
        });
    // The callback arrives through this thread's event loop, so blocking without running events
    // would never see it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return done; }, 5000));
    EXPECT_NE(workThread.load(), owner.thread());
    EXPECT_EQ(doneThread, owner.thread());
}

TEST(WindowWork, TheProgramsEndWaitsForWorkStillRunning)
{
    QObject owner;
    std::atomic<bool> started{false};
    std::atomic<bool> finished{false};
    startWindowWork(
        &owner, "test",
        [&] {
            started = true;
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            finished = true;
        },
        [] {});
    // Makes sure the work is inside its sleep when the end is asked for.
    ASSERT_TRUE(QTest::qWaitFor([&] { return started.load(); }, 5000));
    int ends = 0;
    // Counts the end instead of leaving the process, so the checks after it can run.
    setProgramEndForTesting([&] { ++ends; });
    endProgram();
    setProgramEndForTesting(nullptr);
    EXPECT_EQ(ends, 1);
    EXPECT_TRUE(finished.load()) << "the end came before the work had finished";
    // Lets a callback still queued arrive while the owner exists.
    QCoreApplication::processEvents();
}

TEST(WindowWork, AnOwnerGoneBeforeTheWorkEndsIsNotCalled)
{
    // Declared outside the block, as the work goes on reading it after the owner is gone.
    std::atomic<bool> release{false};
    bool called = false;
    {
        QObject owner;
        startWindowWork(
            &owner, "test",
            [&] {
                while (!release)
                    std::this_thread::sleep_for(std::chrono::milliseconds(5));
            },
            [&] { called = true; });
    }
    release = true;
    // Once the work is over, running the events gives a wrongly queued callback its chance to
    // show.
    waitForWindowWork();
    QCoreApplication::processEvents();
    EXPECT_FALSE(called);
}

}  // namespace
}  // namespace kelvo
