/*
 * Gives the fuzz targets real files to work on, inside one temporary folder made once per process.
 * A target takes its paths from scratchLibrary or scratchFolder, writes its input there, runs the
 * library code and reads the result back. The folder outlives each input, so a file stays until
 * something overwrites it. When an open, read, write or stat fails here the process aborts, so
 * callers have no error to check.
 */
#include "fuzz_support.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace kelvo::fuzz {

namespace {

[[noreturn]] void failSystem(const std::string& what)
{
    std::fprintf(stderr, "fuzz harness: %s: %s\n", what.c_str(), std::strerror(errno));
    std::abort();
}

}  // namespace

const std::string& scratchFolder()
{
    // The initialiser runs on the first call only. mkdtemp fills in the X's in place, hence the
    // mutable string, and the closing slash lets callers append a file name directly.
    static const std::string folder = [] {
        const char* base = std::getenv("TMPDIR");
        std::string pattern = std::string(base && *base ? base : "/tmp") + "/kelvo-fuzz-XXXXXX";
        if (!mkdtemp(pattern.data()))
            failSystem("cannot make a scratch folder");
        // Canonical, so that paths built on it compare with normalised ones.
        return std::filesystem::canonical(pattern).string() + "/";
    }();
    return folder;
}

void writeFile(const std::string& path, std::string_view bytes)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        failSystem("cannot create " + path);
    std::size_t done = 0;
    while (done < bytes.size()) {
        // write may take fewer bytes than asked, so each pass goes on from done. Empty input skips
        // the loop and leaves an empty file.
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n <= 0)
            failSystem("cannot write " + path);
        done += static_cast<std::size_t>(n);
    }
    ::close(fd);
}

std::string readFileRange(const std::string& path, long long offset, std::size_t length)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        failSystem("cannot open " + path);
    std::string bytes(length, '\0');
    std::size_t done = 0;
    while (done < length) {
        const ssize_t n = ::pread(fd, bytes.data() + done, length - done, static_cast<off_t>(offset + done));
        if (n < 0)
            failSystem("cannot read " + path);
        // End of file: the result is cut to what was read, so asking for 100 bytes with 30 left
        // returns 30.
        if (n == 0)
            break;
        done += static_cast<std::size_t>(n);
    }
    ::close(fd);
    bytes.resize(done);
    return bytes;
}

long long fileSize(const std::string& path)
{
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        failSystem("cannot stat " + path);
    // The size counts holes too, as in a file extended by truncate.
    return static_cast<long long>(info.st_size);
}

std::string readFile(const std::string& path)
{
    return readFileRange(path, 0, static_cast<std::size_t>(fileSize(path)));
}

LibraryFiles scratchLibrary()
{
    LibraryFiles files;
    files.database = scratchFolder() + "wd.ddt";
    files.scratchCopy = scratchFolder() + "wc.ddt";
    files.scratchList = scratchFolder() + "we.ddt";
    files.mediaFolder = scratchFolder();
    return files;
}

std::string withoutCarriageReturns(std::string_view bytes)
{
    std::string plain;
    // Drops every CR, not just those before LF: "a\rb\r\n" becomes "ab\n".
    for (const char c : bytes)
        if (c != '\r')
            plain += c;
    return plain;
}

}  // namespace kelvo::fuzz
