#include "tests/fuzz/fuzz_session.h"

#include "hosts/host_options.h"
#include "hosts/sim_extensions.h"

namespace bv::fuzz {
namespace {

// A session as `beatvolt play` makes one, its content given by `load`; null when that fails.
template <class Load>
std::unique_ptr<AppSession> session_with(const Load& load) {
  HostConfig config;
  config.settings = default_settings();
  auto session = std::make_unique<AppSession>(config, 0.02f, LineSink{}, LineSink{});
  if (!load(*session)) return nullptr;
  attach_simulated_services(*session, config.settings.network, std::filesystem::path{});
  return session;
}

}  // namespace

std::unique_ptr<AppSession> headless_session(const std::filesystem::path& content) {
  return session_with([&](AppSession& session) { return session.load_content(content).ok(); });
}

std::filesystem::path shipped_content() {
  return std::filesystem::path(BEATVOLT_SOURCE_DIR) / "content";
}

std::unique_ptr<AppSession> shipped_session() {
  // Kept for the process: its registry is what the checked content's classes point into.
  static const std::unique_ptr<AppSession> first = headless_session(shipped_content());
  return session_with(
      [](AppSession& session) { return session.use_content(first->content()).ok(); });
}

void CappedFrames::frame(float delta_seconds) {
  if (m_left-- <= 0) throw FrameBudgetSpent{};
  m_runtime->step(delta_seconds);
}

}  // namespace bv::fuzz
