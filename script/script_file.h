#pragma once
// Reading a scenario script file whole, for the hosts that play one (`play`, `run --script`).
#include <optional>
#include <string>

namespace bv {

// The file's text; nothing when it is not a regular file or cannot be read.
std::optional<std::string> read_script_file(const std::string& file);

}  // namespace bv
