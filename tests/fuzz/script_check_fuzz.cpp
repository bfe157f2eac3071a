// The scenario reader as `beatvolt play` runs it before anything starts: every line checked
// against the shipped content's registry and the simulated services' lines.
#include "tests/fuzz/content_archive.h"
#include "tests/fuzz/fuzz_session.h"
#include "tests/fuzz/fuzz_target.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const auto session = bv::fuzz::headless_session(bv::fuzz::shipped_content());
  bv::fuzz::CappedFrames frames(session->runtime(), 0);
  bv::ScenarioRunner runner(*session, frames, 1.0f / 60.0f, {});
  (void)runner.check(std::string(bv::fuzz::as_text(data, size)), "fuzz.script");
  return 0;
}
