#pragma once
// What `beatvolt monkey` takes beyond the content options.
#include <cstdint>
#include <filesystem>
#include <optional>

namespace bv {

struct MonkeyOptions {
  std::optional<std::uint64_t> seed;          // none: a random one, printed
  double hours = 1.0;                         // simulated hours of use
  std::optional<std::filesystem::path> save;  // the actions as a scenario script
  bool shrink = false;                        // a broken invariant's script shrunk as well
};

}  // namespace bv
