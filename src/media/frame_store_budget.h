#pragma once
// How much memory the store of decoded frames may take, and how many frames
// of a section fit in it. Pure: the environment and the machine's memory
// come in as arguments.
#include <cstddef>
#include <optional>
#include <string>

namespace kelvo::frame_budget {

// The default: the smaller of 512 MiB and a quarter of the memory.
std::size_t defaultBytes(std::size_t physicalMemoryBytes);

// The budget from the setting KELVO_FRAME_STORE_MB (megabytes; 0 turns the
// store off); without it, or when it is not a whole number of 0 or more, the
// default.
std::size_t bytesFor(const std::optional<std::string>& setting, std::size_t physicalMemoryBytes);

// The budget of this process: its environment and its machine.
std::size_t ofThisProcess();

// While a take is shown beside or over the lesson, the budget is shared: a
// third is the take's store's (side by side its picture is half the box the
// lesson's fills, as a ghost the same box), the rest the lesson's.
std::size_t lessonShare(std::size_t budgetBytes, bool takeShown);
std::size_t takeShare(std::size_t budgetBytes);

// Whether a take's store may be made in this process now: a take engine with
// a file counts from its load to its unload.
bool takeShownInProcess();
class TakeShown {
public:
    TakeShown();
    ~TakeShown();
    TakeShown(const TakeShown&) = delete;
    TakeShown& operator=(const TakeShown&) = delete;
};

// Frames of `frameBytes` each that fit into `budgetBytes`, at most `wanted`.
long framesThatFit(std::size_t budgetBytes, std::size_t frameBytes, long wanted);

}  // namespace kelvo::frame_budget
