#include "hosts/headless_services.h"

#include <cstdio>
#include <exception>

#include "hosts/app_session.h"
#include "hosts/host_options.h"
#include "hosts/sim_extensions.h"

namespace bv {

void attach_headless_services(AppSession& session, const HostConfig& config) {
  Runtime& runtime = session.runtime();
  const Settings& settings = config.settings;
  session.add_extension(std::make_unique<AdsExtension>(runtime, settings.network));
  session.add_extension(std::make_unique<ShareExtension>(runtime, settings.share_outbox));
  try {
    session.add_extension(std::make_unique<ScreenshotExtension>(runtime, session.content().screen));
  } catch (const std::exception& error) {
    // Without an offscreen renderer the app still runs; captures are blank and `screenshot`
    // lines are not available.
    std::fprintf(stderr, "beatvolt: screen capture unavailable: %s\n", error.what());
  }
}

}  // namespace bv
