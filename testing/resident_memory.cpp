#include "testing/resident_memory.h"

#include <cstdio>

#include <unistd.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace bv {

ProcessMemory process_memory() {
  std::FILE* file = std::fopen("/proc/self/statm", "r");
  if (file == nullptr) return {};
  unsigned long long size = 0;
  unsigned long long resident = 0;
  unsigned long long shared = 0;  // resident pages of files and shared memory
  const int read = std::fscanf(file, "%llu %llu %llu", &size, &resident, &shared);
  std::fclose(file);
  if (read != 3) return {};
  const auto page = static_cast<std::uint64_t>(::sysconf(_SC_PAGESIZE));
  ProcessMemory memory{resident * page, shared * page, 0};
#if defined(__GLIBC__)
  // fordblks: the free chunks of all arenas, fast bins included.
  memory.heap_free = ::mallinfo2().fordblks;
#endif
  return memory;
}

std::uint64_t resident_memory_bytes() {
  return process_memory().resident;
}

}  // namespace bv
