/*
 * Routes the runtime's log and output into this object's vectors before building it, then steps it
 * on request.
 */
#include "tests/support/test_runtime.h"

namespace bv::test {

TestRuntime::TestRuntime() : TestRuntime(RuntimeOptions{}) {}

TestRuntime::TestRuntime(RuntimeOptions options) {
  // Both sinks capture `this`, replacing any the caller set, so this object must not be moved.
  options.log = [this](std::string_view line) { log.emplace_back(line); };
  options.standard_output = [this](std::string_view line) { out.emplace_back(line); };
  m_runtime = std::make_unique<Runtime>(std::move(options));
}

void TestRuntime::frames(int count, float delta_seconds) {
  // A zero or negative count steps nothing.
  for (int i = 0; i < count; ++i) m_runtime->step(delta_seconds);
}

}  // namespace bv::test
