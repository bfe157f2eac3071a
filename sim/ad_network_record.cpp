/*
 * Names the ad enums as text and keeps the request log, whose per-format counters go on counting
 * after old entries are dropped. Values outside an enum's list read as "unknown".
 */
#include "sim/ad_network_record.h"

#include <algorithm>

namespace bv {

std::string_view to_text(AdFormat format) {
  switch (format) {
    case AdFormat::banner:
      return "banner";
    case AdFormat::fullscreen:
      return "fullscreen";
    case AdFormat::rewarded:
      return "rewarded";
  }
  return "unknown";
}

std::string_view to_text(BannerState state) {
  switch (state) {
    case BannerState::none:
      return "none";
    case BannerState::loading:
      return "loading";
    case BannerState::loaded:
      return "loaded";
    case BannerState::visible:
      return "visible";
    case BannerState::hidden:
      return "hidden";
  }
  return "unknown";
}

std::string_view to_text(AdOnScreen showing) {
  switch (showing) {
    case AdOnScreen::none:
      return "none";
    case AdOnScreen::fullscreen:
      return "fullscreen";
    case AdOnScreen::rewarded:
      return "rewarded";
  }
  return "unknown";
}

int AdNetworkRecord::request_count(AdFormat format) const {
  return requests_by_format[static_cast<std::size_t>(format)];
}

void AdNetworkRecord::add_request(AdRequestRecord request) {
  // The format is the array index, so a new AdFormat needs a larger array; it is read before the
  // request is moved from.
  ++requests_by_format[static_cast<std::size_t>(request.format)];
  // With 200 held, the next request drops the oldest 100 and leaves 101; requests_dropped grows by
  // 100, so request_total() gives 201.
  if (requests.size() == 2 * kept_requests) {  // trimmed in halves: each request costs O(1)
    requests.erase(requests.begin(), requests.begin() + kept_requests);
    requests_dropped += kept_requests;
  }
  requests.push_back(std::move(request));
}

}  // namespace bv
