#pragma once
// A runtime wired to a FakeAdSdk, with the ads and unlock classes registered (which starts their
// class-wide values afresh) and an ad manager on "Ads". Nothing has run a frame yet: start()
// runs the first one, in which the manager sets up its ads, and forgets the calls so far.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ads/admanager.h"
#include "ads/register_ads.h"
#include "tests/support/fake_ad_sdk.h"
#include "tests/support/test_runtime.h"
#include "unlock/register_unlock.h"

namespace bv::test {

// dt 0.25 s is exact in binary: 40 frames are exactly 10 seconds of frame time.
inline constexpr float ad_frame_seconds = 0.25f;

inline RuntimeOptions options_with_ad_settings(NumberFormat number_format = {}) {
  RuntimeOptions options;
  options.settings.ads = test_ad_settings();
  options.number_format = std::move(number_format);
  return options;
}

class AdScene {
 public:
  AdScene() : AdScene(NumberFormat{}) {}
  explicit AdScene(NumberFormat number_format)
      : t(options_with_ad_settings(std::move(number_format))) {
    register_ads(t.registry());
    register_unlock(t.registry());
    t.runtime().set_ad_sdk(sdk);
    t.runtime().add_frame_listener(sdk);
    manager = &t.add<Admanager>(t.object("Ads"));
  }

  void start() {
    t.frame(ad_frame_seconds);
    sdk.calls.clear();
  }
  void frames(int count) { t.frames(count, ad_frame_seconds); }

  // Runs a command as a control bound to it would: under the engine's guard.
  void call(Component& component, std::string_view command, CommandArg arg = {}) {
    t.runtime().call(component, *component.class_info().find_command(command), arg);
  }

  std::vector<std::string> take_log() { return std::exchange(t.log, {}); }

  // The query form of a declared field, public or private.
  static std::string field(const Component& component, std::string_view name) {
    const FieldInfo* info = component.class_info().find_field(name);
    return info != nullptr ? info->text(component) : "<no field " + std::string(name) + ">";
  }

  FakeAdSdk sdk;  // declared first: the SDK outlives the app, as on a phone
  TestRuntime t;
  Admanager* manager = nullptr;
};

}  // namespace bv::test
