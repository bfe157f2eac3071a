#pragma once
// The heap allocations the process has made so far, for the inspector's frame statistics. The
// beatvolt executable counts them (app/main.cpp replaces the global operator new); elsewhere,
// as in the tests, the count stays 0. Any thread.
#include <cstdint>

namespace bv {

std::uint64_t heap_allocations();
void count_heap_allocation();

}  // namespace bv
