#pragma once
// The services of a headless run beyond the engine's stand-ins (the simulated ad network, the
// share service, the offscreen screen capture) and the scenario extensions that drive them
// (`ads ...`, `share ...`, `screenshot`, the `ads.*` and `share.*` queries). Called once the
// session's content has loaded (session.content().screen is known) and before its first scene
// starts, so the scene's components meet the services from their creation on.
namespace bv {

class AppSession;
struct HostConfig;

void attach_headless_services(AppSession& session, const HostConfig& config);

}  // namespace bv
