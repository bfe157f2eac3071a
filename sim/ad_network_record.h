#pragma once
// What the simulated network was asked and what it shows, as plain values: a snapshot taken under
// the network's lock, safe to read on any thread afterwards.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/services/ad_on_screen.h"
#include "core/services/ad_sdk.h"

namespace bv {

enum class AdFormat { banner, fullscreen, rewarded };
enum class BannerState { none, loading, loaded, visible, hidden };

std::string_view to_text(AdFormat format);
std::string_view to_text(BannerState state);
std::string_view to_text(AdOnScreen showing);

struct AdRequestRecord {
  AdFormat format = AdFormat::banner;
  std::string unit_id;
  std::vector<std::string> test_devices;
  std::string outcome;  // "filled", or why the load fails ("No fill", "Network error")
};

struct AdShowRecord {
  int shown = 0;
  int ignored = 0;  // show() while nothing was loaded (a banner: after destroy)
};

// Everything asked of the network, in the order asked. Of the requests, which a network that
// never fills is asked in every frame, only the latest are kept, and counts of all.
struct AdNetworkRecord {
  static constexpr std::size_t kept_requests = 100;

  int initialize_count = 0;
  std::vector<std::string> app_ids;
  std::vector<AdRequestRecord> requests;  // the latest, at most 2 * kept_requests, oldest first
  std::size_t requests_dropped = 0;       // the number of requests[0] among all
  std::array<int, 3> requests_by_format{};
  std::vector<std::string> last_banner_test_devices;
  AdShowRecord banner_shows;
  AdShowRecord fullscreen_shows;
  AdShowRecord rewarded_shows;
  int banner_hides = 0;
  int banner_destroys = 0;

  int request_count(AdFormat format) const;
  std::size_t request_total() const { return requests_dropped + requests.size(); }
  void add_request(AdRequestRecord request);
};

struct OnScreenAd {
  AdOnScreen kind = AdOnScreen::none;
  std::uint64_t ad_id = 0;
  std::string unit_id;
};

// What an overlay draws and the queries read.
struct AdScreenState {
  std::vector<OnScreenAd> on_screen;       // in show order; the user acts on the last one
  BannerState banner = BannerState::none;  // of the current (latest created) banner
  std::string banner_unit_id;
  AdSize banner_size;
  AdPosition banner_position = AdPosition::bottom;
  bool fullscreen_loaded = false;  // of the latest created full-screen ad
  bool rewarded_loaded = false;
  std::string rewarded_unit_id;  // of the latest rewarded load

  AdOnScreen showing() const {
    return on_screen.empty() ? AdOnScreen::none : on_screen.back().kind;
  }
  bool banner_visible() const { return banner == BannerState::visible; }
};

// The screen's state without its texts and lists: read every frame (the window's overlays, a
// script waiting on a query), so it copies nothing that allocates.
struct AdScreenGlance {
  BannerState banner = BannerState::none;
  AdSize banner_size;
  AdOnScreen showing = AdOnScreen::none;
  std::size_t ads_on_screen = 0;  // full-screen and rewarded
  bool fullscreen_loaded = false;
  bool rewarded_loaded = false;

  bool banner_visible() const { return banner == BannerState::visible; }
};

struct AdNetworkSnapshot {
  AdNetworkRecord record;
  AdScreenState screen;
};

}  // namespace bv
