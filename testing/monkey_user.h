#pragma once
// MonkeyUser: the random user of `beatvolt monkey`. Each call picks the next action as one
// scenario line: taps at a point of an active control (hit testing then decides what the tap
// reaches), drags on scroll views, scene loads, idle stretches from a frame to an hour, switches of
// the network's fill, connection and latency, and the user's answers to what the services show
// (reward, close or leave an ad after watching it a while; close a share sheet; the rating
// prompt, shown and answered). While an ad, a sheet or the rating prompt covers the screen, the
// user only waits or answers it.
// Deterministic for a seed. Main loop only.
#include <cstdint>
#include <random>
#include <string>

#include "core/services/screen.h"

namespace bv {

class Runtime;
class SimAdNetwork;
class SimShareService;

class MonkeyUser {
 public:
  MonkeyUser(std::uint64_t seed, int scene_count, ScreenSize screen, SimAdNetwork* network,
             SimShareService* share);

  std::string next_line(Runtime& runtime);

 private:
  std::string answer_ad(bool rewarded);
  std::string tap(Runtime& runtime);
  std::string drag(Runtime& runtime);
  std::string network_switch();
  std::string idle();
  int between(int low, int high);
  bool chance(double probability);

  std::mt19937_64 m_random;
  int m_scene_count;
  ScreenSize m_screen;
  SimAdNetwork* m_network;
  SimShareService* m_share;
  bool m_rewarded_once = false;  // the ad on screen has paid its reward
  int m_watching_frames = 0;     // how long the user keeps looking at what covers the screen
};

}  // namespace bv
