#pragma once
// SessionServices: the outside services of one session, owned by it and set up in one place
// (attach_simulated_services, attach_screenshots): the simulated ad network and share service
// and a headless host's screen capture (offscreen, or blank where nothing draws), absent until a
// host attaches them, and the phone's opening of links, which every session has. The scenario
// extensions that drive them, the window and the monkey borrow them by type.
// Lifetime: the session destroys them after its runtime and its extensions. Main loop only.
#include <filesystem>
#include <functional>
#include <memory>
#include <string_view>

#include "core/services/screen.h"
#include "sim/sim_ad_network.h"
#include "sim/sim_share_service.h"
#include "sim/sim_url_opener.h"

namespace bv {

class Runtime;

// What a host that draws the app (the desktop's window, the browser's canvas) borrows from its
// session: the runtime it drives, the screen it draws, the simulated services whose screens it
// draws over the scene, the phone's link record it hands links on from, and where its own
// remarks go (no sound, a link not opened). All of them outlive the host.
struct BorrowedServices {
  Runtime& runtime;
  ScreenSize screen;
  SimAdNetwork& ads;
  SimShareService& share;
  SimUrlOpener& urls;
  std::function<void(std::string_view)> notes;
};

struct SessionServices {
  std::unique_ptr<SimAdNetwork> ads;
  std::unique_ptr<SimShareService> share;
  // The runtime's capture when the host draws none of its own (the window captures as drawn).
  std::unique_ptr<ScreenCapture> capture;
  SimUrlOpener urls;
};

}  // namespace bv
