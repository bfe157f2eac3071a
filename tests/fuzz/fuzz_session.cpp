#include "tests/fuzz/fuzz_session.h"

#include "hosts/host_options.h"
#include "hosts/sim_extensions.h"

namespace bv::fuzz {

std::unique_ptr<AppSession> headless_session(const std::filesystem::path& content) {
  HostConfig config;
  config.settings = default_settings();
  auto session = std::make_unique<AppSession>(config, 0.02f, LineSink{}, LineSink{});
  if (!session->load_content(content)) return nullptr;
  attach_simulated_services(*session, config.settings.network, std::filesystem::path{});
  return session;
}

std::filesystem::path shipped_content() {
  return std::filesystem::path(BEATVOLT_SOURCE_DIR) / "content";
}

void CappedFrames::frame(float delta_seconds) {
  if (m_left-- <= 0) throw FrameBudgetSpent{};
  m_runtime->step(delta_seconds);
}

}  // namespace bv::fuzz
