#pragma once
// How the simulated network's loads end and what its rewarded video pays: the settings'
// [ads.network] table. The network copies it at construction; the user's switches change it later.
#include <string>

namespace bv {

struct AdNetworkConfig {
  bool fill = true;
  bool online = true;
  double latency_seconds = 0.5;
  std::string reward_type = "coins";
  double reward_amount = 10.0;
};

}  // namespace bv
