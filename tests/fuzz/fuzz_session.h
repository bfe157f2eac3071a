#pragma once
// Sessions for the fuzz targets, made as `beatvolt play` makes them but writing nothing outside:
// built-in settings, the simulated ad network and share service (no outbox), the engine's blank
// screen capture (no `screenshot` lines), the log kept in the session's record only.
#include <cstdint>
#include <filesystem>
#include <memory>

#include "hosts/app_session.h"
#include "input/headless_input.h"
#include "script/scenario_runner.h"

namespace bv::fuzz {

// Null when the content has problems (the fuzz input was refused, as `check` would).
std::unique_ptr<AppSession> headless_session(const std::filesystem::path& content);

// The shipped content folder of the source tree.
std::filesystem::path shipped_content();

// A fresh session on the shipped content, as headless_session(shipped_content()) makes it, from
// content read and checked once per process: a run gets its own runtime, scene and services.
std::unique_ptr<AppSession> shipped_session();

// Frames for a fuzzed run: at most `budget` of them, then it throws FrameBudgetSpent, which the
// target catches; no script can keep a target busy for longer.
struct FrameBudgetSpent {};

class CappedFrames final : public FrameDriver {
 public:
  CappedFrames(Runtime& runtime, std::int64_t budget)
      : m_runtime(&runtime), m_input(runtime), m_left(budget) {}
  void frame(float delta_seconds) override;
  HeadlessInput& input() override { return m_input; }

 private:
  Runtime* m_runtime;
  HeadlessInput m_input;
  std::int64_t m_left;
};

}  // namespace bv::fuzz
