#pragma once

#include <functional>

class QObject;

namespace kelvo {

// Runs work of the lesson window on a thread of its own (finding a lesson's
// beat, copying in and lining up a take), so the window never waits for it;
// done runs on the owner's thread once the work has finished, unless the
// owner is gone. The program's end waits for work still running, so that a
// take being copied in or a beat grid being written is finished rather than
// cut off halfway.
void startWindowWork(QObject* owner, const char* name, std::function<void()> work, std::function<void()> done);

// Blocks until every piece of work started above has finished.
void waitForWindowWork();

}  // namespace kelvo
