#pragma once
// Runs a file operation as an unprivileged user. Root ignores folder modes,
// so a test that needs a folder it cannot write runs the operation in a
// child process as the user and group "nobody" (65534), without root's
// supplementary groups; the child's result and its error text come back.
#include <functional>

#include "platform/atomic_file.h"

namespace kelvo::test {

// The uid and gid the child takes.
inline constexpr unsigned unprivilegedId = 65534;

// Forks, drops to the unprivileged user and runs the operation there. A child
// that could not drop its rights or did not end normally is a set-up failure.
FileResult runAsUnprivilegedUser(const std::function<FileResult()>& operation);

}  // namespace kelvo::test
