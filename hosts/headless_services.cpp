#include "hosts/headless_services.h"

#include "hosts/app_session.h"
#include "hosts/host_options.h"
#include "hosts/screenshot_extension.h"
#include "hosts/sim_extensions.h"

namespace bv {

void attach_headless_services(AppSession& session, const HostConfig& config) {
  Runtime& runtime = session.runtime();
  const Settings& settings = config.settings;
  session.add_extension(std::make_unique<AdsExtension>(runtime, settings.network));
  session.add_extension(std::make_unique<ShareExtension>(runtime, settings.share_outbox));
  attach_screenshots(session);
}

}  // namespace bv
