#pragma once
// The line both counting places of the interstitial cadence write.
#include <cstdint>
#include <string>
#include <string_view>

namespace bv {

inline constexpr std::string_view cadence_text = "OnSceneLoaded:************** ";

inline std::string cadence_line(std::int32_t counter) {
  std::string line{cadence_text};
  line += std::to_string(counter);
  return line;
}

}  // namespace bv
