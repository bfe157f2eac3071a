#pragma once
// The process's resident memory, as the kernel counts it (Linux: /proc/self/statm); 0 where it
// cannot be read. Any thread.
#include <cstdint>

namespace bv {

std::uint64_t resident_memory_bytes();

}  // namespace bv
