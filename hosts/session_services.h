#pragma once
// SessionServices: the outside services of one session, owned by it and set up in one place
// (attach_simulated_services): the simulated ad network and share service, absent until a host
// attaches them, and the phone's opening of links, which every session has. The scenario
// extensions that drive them, the window and the monkey borrow them by type.
// Lifetime: the session destroys them after its runtime and its extensions. Main loop only.
#include <filesystem>
#include <memory>

#include "sim/sim_ad_network.h"
#include "sim/sim_share_service.h"
#include "sim/sim_url_opener.h"

namespace bv {

struct SessionServices {
  std::unique_ptr<SimAdNetwork> ads;
  std::unique_ptr<SimShareService> share;
  SimUrlOpener urls;
};

}  // namespace bv
