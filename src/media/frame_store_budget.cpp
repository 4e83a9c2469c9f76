/*
 * Works out how many bytes decoded frames may take and how many frames that is. ofThisProcess
 * reads the machine and the environment and hands both to bytesFor, which falls back to
 * defaultBytes. The live TakeShown objects are counted process-wide; lessonShare takes its flag as
 * an argument and does not read that count.
 */
#include "media/frame_store_budget.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cstdlib>

#include <unistd.h>

namespace kelvo::frame_budget {

namespace {

constexpr std::size_t mebibyte = std::size_t(1) << 20;

std::atomic<int> takesShown{0};

}  // namespace

std::size_t defaultBytes(std::size_t physicalMemoryBytes)
{
    return std::min(512 * mebibyte, physicalMemoryBytes / 4);
}

std::size_t bytesFor(const std::optional<std::string>& setting, std::size_t physicalMemoryBytes)
{
    // An empty setting counts as unset. Parsing must use up the whole text, so "64MB", " 64" and
    // "-1" all give the default.
    if (setting && !setting->empty()) {
        std::size_t megabytes = 0;
        const char* end = setting->data() + setting->size();
        const auto [at, error] = std::from_chars(setting->data(), end, megabytes);
        // Far beyond any machine's memory: taken as the memory itself.
        if (error == std::errc() && at == end)
            return megabytes > physicalMemoryBytes / mebibyte ? physicalMemoryBytes : megabytes * mebibyte;
    }
    return defaultBytes(physicalMemoryBytes);
}

std::size_t ofThisProcess()
{
    const long pages = ::sysconf(_SC_PHYS_PAGES);
    const long pageSize = ::sysconf(_SC_PAGESIZE);
    // sysconf returns -1 for what it cannot tell; the memory then counts as 0, and so does the
    // budget.
    const std::size_t memory = pages > 0 && pageSize > 0 ? std::size_t(pages) * std::size_t(pageSize) : 0;
    const char* setting = std::getenv("KELVO_FRAME_STORE_MB");
    return bytesFor(setting ? std::optional<std::string>(setting) : std::nullopt, memory);
}

std::size_t lessonShare(std::size_t budgetBytes, bool takeShown)
{
    // Subtracting instead of taking two thirds loses no byte to rounding: 100 splits into 33 and
    // 67.
    return takeShown ? budgetBytes - takeShare(budgetBytes) : budgetBytes;
}

std::size_t takeShare(std::size_t budgetBytes) { return budgetBytes / 3; }

bool takeShownInProcess() { return takesShown.load() > 0; }
TakeShown::TakeShown() { ++takesShown; }
TakeShown::~TakeShown() { --takesShown; }

long framesThatFit(std::size_t budgetBytes, std::size_t frameBytes, long wanted)
{
    if (frameBytes == 0 || wanted <= 0)
        return 0;
    return long(std::min<std::size_t>(std::size_t(wanted), budgetBytes / frameBytes));
}

}  // namespace kelvo::frame_budget
