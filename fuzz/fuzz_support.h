#pragma once
// Shared pieces of the fuzz targets: a failed property check that stops the
// run with a message (libFuzzer then saves the input as a crash), and a
// scratch folder per process for targets that go through real files.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "library/library_files.h"

namespace kelvo::fuzz {

[[noreturn]] inline void fail(const char* file, int line, const char* what)
{
    std::fprintf(stderr, "%s:%d: property violated: %s\n", file, line, what);
    std::abort();
}

// A folder of its own for this process under TMPDIR (or /tmp), made once.
const std::string& scratchFolder();

// Writes `bytes` to `path`, replacing what was there; aborts when it cannot.
void writeFile(const std::string& path, std::string_view bytes);

// The whole file; aborts when it cannot be read.
std::string readFile(const std::string& path);

// The bytes at [offset, offset + length) of a file, fewer at its end.
std::string readFileRange(const std::string& path, long long offset, std::size_t length);

long long fileSize(const std::string& path);

// A library whose database, scratch files and lesson files all lie in
// scratchFolder().
LibraryFiles scratchLibrary();

// The bytes with every CR left out: a file written with CR LF line ends
// reads as the writer's LF-only bytes.
std::string withoutCarriageReturns(std::string_view bytes);

}  // namespace kelvo::fuzz

#define FUZZ_CHECK(condition) \
    do { \
        if (!(condition)) \
            ::kelvo::fuzz::fail(__FILE__, __LINE__, #condition); \
    } while (0)
