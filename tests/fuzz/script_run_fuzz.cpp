// A script that passes its check runs on the shipped content in a fresh session, as
// `beatvolt play` would, with its frames capped so that no script keeps the target busy.
#include "tests/fuzz/content_archive.h"
#include "tests/fuzz/fuzz_session.h"
#include "tests/fuzz/fuzz_target.h"

namespace {

constexpr std::int64_t frame_budget = 3000;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto session = bv::fuzz::shipped_session();
  bv::fuzz::CappedFrames frames(session->runtime(), frame_budget);
  bv::ScenarioRunner runner(*session, frames, 1.0f / 60.0f, {});
  const bv::ScenarioRunner::CheckedScript script =
      runner.check(std::string(bv::fuzz::as_text(data, size)), "fuzz.script");
  if (!script.valid) return 0;
  session->start(0);
  try {
    (void)runner.run(script);
  } catch (const bv::fuzz::FrameBudgetSpent&) {
    // The script wanted more frames than a fuzzed run gets; what ran so far was checked.
  }
  return 0;
}
