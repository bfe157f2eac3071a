#include <cstdio>

#include "app/commands.h"

namespace bv {

int run_window(const HostOptions& /*options*/) {
  std::fputs("beatvolt run: no window host in this build; use beatvolt play\n", stderr);
  return 2;
}

}  // namespace bv
