#pragma once
// SessionServices: the outside services of one session, owned by it and set up in one place
// (attach_simulated_services, attach_screenshots): the simulated ad network and share service
// and a headless host's screen capture (offscreen, or blank where nothing draws), absent until a
// host attaches them, and the phone's opening of links, which every session has. The scenario
// extensions that drive them, the window and the monkey borrow them by type.
// Lifetime: the session destroys them after its runtime and its extensions. Main loop only.
#include <filesystem>
#include <memory>

#include "core/services/screen.h"
#include "sim/sim_ad_network.h"
#include "sim/sim_share_service.h"
#include "sim/sim_url_opener.h"

namespace bv {

struct SessionServices {
  std::unique_ptr<SimAdNetwork> ads;
  std::unique_ptr<SimShareService> share;
  // The runtime's capture when the host draws none of its own (the window captures as drawn).
  std::unique_ptr<ScreenCapture> capture;
  SimUrlOpener urls;
};

}  // namespace bv
