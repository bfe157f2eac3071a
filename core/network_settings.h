#pragma once
// How the simulated ad network's loads end and what its rewarded video pays: the settings'
// `[ads.network]` table, read by the settings loader and handed to the network, which copies it at
// construction (the user's switches change its copy later). A plain value: any thread.
#include <string>

namespace bv {

struct NetworkSettings {
  bool fill = true;
  bool online = true;
  double latency_seconds = 0.5;  // frame time a load takes
  std::string reward_type = "coins";
  double reward_amount = 10.0;
};

}  // namespace bv
