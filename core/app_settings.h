#pragma once
// The settings the system itself reads: the running platform, the ad identifiers and the store
// host of the shared URL. The host loads and checks them before the first frame.
#include <string>

namespace bv {

struct AdSettings {
  std::string app_id;
  std::string banner_unit;
  std::string fullscreen_unit;
  std::string rewarded_unit;
  std::string test_device;
};

struct AppSettings {
  std::string platform = "android";
  AdSettings ads;
  std::string store_host;
};

}  // namespace bv
