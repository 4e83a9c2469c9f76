/*
 * Replaces a file's contents through a temporary file in the same folder, and clears away
 * temporaries whose writers have ended. replaceFileContents sweeps the target's stale temporaries,
 * then writes, flushes and closes a new one and renames it over the target; a failure on the way
 * unlinks it. The name carries the writer's process id, put in by temporaryNameFor and read back
 * by writerOfTemporary, so the two must keep the same form. copyFileOver reads its source whole
 * and goes the same way.
 */
#include "platform/atomic_file.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>

namespace kelvo {

namespace {

std::optional<std::size_t> writeLimitForTesting;

std::string systemReason(int err) { return std::strerror(err); }

std::string folderOf(const std::string& path)
{
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash + 1);
}

// Writes all bytes, honouring the test write limit; returns errno or 0.
int writeAll(int fd, std::string_view bytes)
{
    std::size_t allowed = bytes.size();
    if (writeLimitForTesting && *writeLimitForTesting < allowed)
        allowed = *writeLimitForTesting;
    std::size_t done = 0;
    while (done < allowed) {
        const ssize_t n = ::write(fd, bytes.data() + done, allowed - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        done += static_cast<std::size_t>(n);
    }
    // A test limit below the size ends the loop early: with a limit of 10 and 25 bytes, 10 are
    // written and ENOSPC comes back, so the caller cleans up as on a full disk.
    return done < bytes.size() ? ENOSPC : 0;
}


// The process id in a temporary name of temporaryNameFor's form for the file
// `base` ("<base>.tmp<pid>-<number>"); 0 when the name has another form.
pid_t writerOfTemporary(std::string_view name, std::string_view base)
{
    const std::string_view marker = ".tmp";
    if (name.size() <= base.size() + marker.size() || name.substr(0, base.size()) != base ||
        name.substr(base.size(), marker.size()) != marker)
        return 0;
    name.remove_prefix(base.size() + marker.size());
    const auto dash = name.find('-');
    // Both numbers need at least one digit: ".tmp-5" and ".tmp12-" are refused.
    if (dash == 0 || dash == std::string_view::npos || dash + 1 == name.size())
        return 0;
    pid_t pid = 0;
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (i == dash)
            continue;
        if (name[i] < '0' || name[i] > '9')
            return 0;
        if (i < dash) {
            // Checked before the next digit is added: 99999999 can still grow to 999999999, which
            // fits a 32-bit pid_t, and a larger value is refused before it could overflow.
            if (pid > 99999999)
                return 0;
            pid = pid * 10 + (name[i] - '0');
        }
    }
    return pid;
}

// Without a base, the text before a name's last ".tmp" serves as its base, so the sweep covers the
// temporaries of every target in the folder. The folder must end in a separator, as entry names
// are appended to it directly.
void removeStaleTemporaries(const std::string& folder, std::optional<std::string_view> base)
{
    DIR* entries = ::opendir(folder.c_str());
    if (!entries)
        return;
    while (const dirent* entry = ::readdir(entries)) {
        const std::string_view name(entry->d_name);
        const auto marker = name.rfind(".tmp");
        if (marker == std::string_view::npos)
            continue;
        const pid_t writer = writerOfTemporary(name, base.value_or(name.substr(0, marker)));
        if (writer <= 0 || writer == ::getpid())
            continue;
        // Signal 0 sends nothing and only asks whether the process exists. EPERM means it exists
        // under another user, so ESRCH alone counts as ended.
        if (::kill(writer, 0) == 0 || errno != ESRCH)
            continue;
        const std::string path = folder + entry->d_name;
        struct stat status {};
        if (::lstat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode))
            ::unlink(path.c_str());
    }
    ::closedir(entries);
}

// A process killed during a replacement (power loss, SIGKILL) leaves its
// temporary file behind. Each replacement removes those of its target whose
// writer no longer runs, so they cannot pile up and fill the disk; a live
// writer's file (another instance of the program) is left alone.
void removeStaleTemporaries(const std::string& target)
{
    const auto slash = target.find_last_of('/');
    const std::string folder = slash == std::string::npos ? std::string("./") : target.substr(0, slash + 1);
    const std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
    removeStaleTemporaries(folder, base);
}

}  // namespace

std::string temporaryNameFor(const std::string& target)
{
    static std::mt19937_64 generator{std::random_device{}()};
    return target + ".tmp" + std::to_string(::getpid()) + "-" + std::to_string(generator() % 1000000000ULL);
}

bool isTemporaryName(std::string_view name)
{
    const auto marker = name.rfind(".tmp");
    return marker != std::string_view::npos && writerOfTemporary(name, name.substr(0, marker)) > 0;
}

void removeStaleTemporaryFiles(const std::string& folder) { removeStaleTemporaries(folder, std::nullopt); }

FileResult replaceFileContents(const std::string& target, std::string_view bytes)
{
    removeStaleTemporaries(target);
    const std::string temporary = temporaryNameFor(target);
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0)
        return FileResult::failure("Cannot create " + temporary + ": " + systemReason(errno));

    // For failures while fd is still open. The error number is passed by value, so close and
    // unlink cannot change the reported reason.
    auto fail = [&](const std::string& what, int err) {
        ::close(fd);
        ::unlink(temporary.c_str());
        return FileResult::failure(what + " " + target + ": " + systemReason(err));
    };
    if (const int err = writeAll(fd, bytes))
        return fail("Cannot write", err);
    // The bytes must reach the disk before the rename, or a crash could leave the target's name on
    // incomplete contents.
    if (::fsync(fd) != 0)
        return fail("Cannot flush", errno);
    // The descriptor must not be closed twice, so this failure does not go through fail.
    if (::close(fd) != 0) {
        const int err = errno;
        ::unlink(temporary.c_str());
        return FileResult::failure("Cannot write " + target + ": " + systemReason(err));
    }
    if (::rename(temporary.c_str(), target.c_str()) != 0) {
        const int err = errno;
        ::unlink(temporary.c_str());
        return FileResult::failure("Cannot replace " + target + ": " + systemReason(err));
    }
    // Make the rename itself durable.
    const int folder = ::open(folderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
    return {};
}

FileResult copyFileOver(const std::string& source, const std::string& target)
{
    QFile in(QString::fromLocal8Bit(source.c_str()));
    if (!in.open(QIODevice::ReadOnly))
        return FileResult::failure("Cannot open " + source + ": " + in.errorString().toStdString());
    const QByteArray bytes = in.readAll();
    // readAll returns what it got before an error, so this check keeps a partial read from
    // replacing the target.
    if (in.error() != QFileDevice::NoError)
        return FileResult::failure("Cannot read " + source + ": " + in.errorString().toStdString());
    in.close();
    return replaceFileContents(target, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

void setReplaceWriteLimitForTesting(std::optional<std::size_t> bytes) { writeLimitForTesting = bytes; }

}  // namespace kelvo
