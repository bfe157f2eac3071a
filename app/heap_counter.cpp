/*
 * Keeps one process-wide tally; relaxed order is enough because no other data is published through
 * it.
 */
#include "app/heap_counter.h"

#include <atomic>

namespace bv {
namespace {

std::atomic<std::uint64_t> allocations{0};

}  // namespace

std::uint64_t heap_allocations() {
  return allocations.load(std::memory_order_relaxed);
}

void count_heap_allocation() {
  allocations.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace bv
