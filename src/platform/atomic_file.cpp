#include "platform/atomic_file.h"

#include <cerrno>
#include <cstring>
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
    return done < bytes.size() ? ENOSPC : 0;
}

std::string temporaryNameFor(const std::string& target)
{
    static std::mt19937_64 generator{std::random_device{}()};
    return target + ".tmp" + std::to_string(::getpid()) + "-" + std::to_string(generator() % 1000000000ULL);
}

}  // namespace

FileResult replaceFileContents(const std::string& target, std::string_view bytes)
{
    const std::string temporary = temporaryNameFor(target);
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0)
        return FileResult::failure("Cannot create " + temporary + ": " + systemReason(errno));

    auto fail = [&](const std::string& what, int err) {
        ::close(fd);
        ::unlink(temporary.c_str());
        return FileResult::failure(what + " " + target + ": " + systemReason(err));
    };
    if (const int err = writeAll(fd, bytes))
        return fail("Cannot write", err);
    if (::fsync(fd) != 0)
        return fail("Cannot flush", errno);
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
    if (in.error() != QFileDevice::NoError)
        return FileResult::failure("Cannot read " + source + ": " + in.errorString().toStdString());
    in.close();
    return replaceFileContents(target, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

void setReplaceWriteLimitForTesting(std::optional<std::size_t> bytes) { writeLimitForTesting = bytes; }

}  // namespace kelvo
