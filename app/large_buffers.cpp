#include "app/large_buffers.h"

#include <malloc.h>

namespace bv {

void keep_large_buffers_for_reuse() {
  // Blocks up to 64 MB come from the heap rather than their own mappings, and the heap is given
  // back only beyond 256 MB free at its top: a few screens' worth stay ready for the next press.
  mallopt(M_MMAP_THRESHOLD, 64 << 20);
  mallopt(M_TRIM_THRESHOLD, 256 << 20);
}

}  // namespace bv
