#pragma once
// TimelineSampler: what the timeline shows beyond the script's own marks, read after every frame
// of a `--timeline` run: each song's unlock state (from its countdown's `Myself` timer object and
// `Playvide_bu` lock button, and the ad manager's `videoNumber` while a rewarded video shows), the
// ad network's lifecycle (requests, loads, failures, shows, closes), the cadence counter
// (`Admanager.counter`) and scene loads. Reads through the registry, so it knows no class of the
// system. Main loop only; costs a walk of the scene a frame, so only runs that ask for a
// timeline make one.
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/runtime.h"
#include "sim/ad_network_record.h"
#include "testing/timeline_svg.h"

namespace bv {

class SimAdNetwork;

class TimelineSampler {
 public:
  // `network` may be null (no ad lane).
  TimelineSampler(Timeline& timeline, Runtime& runtime, const SimAdNetwork* network)
      : m_timeline(&timeline), m_runtime(&runtime), m_network(network) {}

  void sample();

 private:
  void sample_songs(double time);
  void sample_ads(double time);

  Timeline* m_timeline;
  Runtime* m_runtime;
  const SimAdNetwork* m_network;
  int m_scene = -1;
  std::optional<std::string> m_counter;
  std::map<std::string, bool> m_counted;  // a song that has counted down: locked "again"
  std::optional<AdNetworkSnapshot> m_ads;
};

}  // namespace bv
