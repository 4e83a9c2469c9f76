#pragma once
// Safe replacement of a whole file: the new bytes go to a temporary file in the
// target's folder, are flushed to disk and renamed over the target, so a crash,
// a full disk or a write error leaves the old file whole. On failure no
// temporary file is left behind.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace kelvo {

struct FileResult {
    bool ok = true;
    std::string error;  // operation, file and the system's reason; empty when ok
    explicit operator bool() const { return ok; }
    static FileResult failure(std::string message) { return {false, std::move(message)}; }
};

FileResult replaceFileContents(const std::string& target, std::string_view bytes);

// The temporary name a file is written under before its rename:
// "<target>.tmp<pid>-<n>", unique to this process and this call.
std::string temporaryNameFor(const std::string& target);

// True for a file name of that form.
bool isTemporaryName(std::string_view name);

// Removes from a folder (ending in a separator) every temporary of that form
// whose writing process has ended; a live writer's files stay.
void removeStaleTemporaryFiles(const std::string& folder);

// Whole-file copy of source over target through replaceFileContents.
FileResult copyFileOver(const std::string& source, const std::string& target);

// Tests steer a write failure: after this many bytes of the next replacements,
// writing fails as on a full disk. nullopt switches it off.
void setReplaceWriteLimitForTesting(std::optional<std::size_t> bytes);

}  // namespace kelvo
