#pragma once
// The process's memory as the kernel and the C library count it. Any thread.
#include <cstdint>

namespace bv {

struct ProcessMemory {
  std::uint64_t resident = 0;  // bytes; 0: cannot be read
  // Of it, pages of mapped files (code, libraries, their data): the kernel drops them when memory
  // runs short and reads them back when touched, so they come and go with the machine's load.
  std::uint64_t file_backed = 0;
  // Of it, freed blocks the C library's heap keeps, on every thread's arena, for reuse: how many a
  // thread's arena keeps depends on which thread ran when.
  std::uint64_t heap_free = 0;

  // What the process itself holds: neither of those.
  std::uint64_t held() const {
    const std::uint64_t other = file_backed + heap_free;
    return resident > other ? resident - other : 0;
  }
};

// Linux: /proc/self/statm, and glibc's mallinfo2 for the heap (0 with another C library).
ProcessMemory process_memory();

// Resident memory alone.
std::uint64_t resident_memory_bytes();

}  // namespace bv
