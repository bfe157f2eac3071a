#pragma once
// Where the binary finds its shipped content when --content names none: the data folder of the
// prefix it was installed into (found from the executable's own place, so an unpacked package
// works too), then the data folder the build was configured to install into, then a `content`
// folder beside the executable (a build tree links the sources' content there).
#include <filesystem>
#include <optional>
#include <vector>

namespace bv {

// The folders looked at, in order, for an executable at `executable`.
std::vector<std::filesystem::path> content_candidates(const std::filesystem::path& executable);

// The first candidate that holds a build list.
std::optional<std::filesystem::path> find_content(
    const std::vector<std::filesystem::path>& candidates);

// The running executable's path (argv0 when the system does not say).
std::filesystem::path running_executable(const char* argv0);

}  // namespace bv
