#pragma once
// The heap allocations the process has made so far, on every thread: the inspector's frame
// statistics, the no-allocation test and the frame benchmark read it. Programs that link the
// heap_counting library count (it replaces the global operator new); any thread.
#include <cstdint>

namespace bv {

std::uint64_t heap_allocations();

}  // namespace bv
