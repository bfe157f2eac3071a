/*
 * Attaches the simulated services first and the screen capture second, taking the network and
 * share outbox from the resolved settings.
 */
#include "hosts/headless_services.h"

#include "hosts/app_session.h"
#include "hosts/host_options.h"
#include "hosts/screenshot_extension.h"
#include "hosts/sim_extensions.h"

namespace bv {

void attach_headless_services(AppSession& session, const HostConfig& config) {
  attach_simulated_services(session, config.settings.network, config.settings.share_outbox);
  attach_screenshots(session);
}

}  // namespace bv
