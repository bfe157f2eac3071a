/*
 * Turns an executable's path into an ordered list of folders and takes the first that holds a
 * regular build.json, so list order decides when several do.
 */
#include "app/content_location.h"

#include <algorithm>
#include <system_error>

namespace bv {

std::vector<std::filesystem::path> content_candidates(const std::filesystem::path& executable) {
  const std::filesystem::path folder = executable.parent_path();
  // For /opt/x/bin/app the first entry is /opt/x/share/beatvolt/content. It is normalized because
  // unique compares spelling, and only between neighbours, so the two prefix entries must stay
  // adjacent.
  std::vector<std::filesystem::path> candidates = {
      (folder / ".." / "share" / "beatvolt" / "content").lexically_normal(),
      std::filesystem::path(BEATVOLT_DATA_DIR) / "content",
      folder / "content",
  };
  // The configured prefix is often the one the executable sits in: name it once.
  candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());
  return candidates;
}

std::optional<std::filesystem::path> find_content(
    const std::vector<std::filesystem::path>& candidates) {
  for (const std::filesystem::path& folder : candidates) {
    std::error_code ignored;
    // With the error code, a missing or unreadable folder counts as no match instead of throwing.
    if (std::filesystem::is_regular_file(folder / "build.json", ignored)) return folder;
  }
  return std::nullopt;
}

std::filesystem::path running_executable(const char* argv0) {
  std::error_code error;
  std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  if (!error) return self;
  return std::filesystem::absolute(argv0 != nullptr ? argv0 : "beatvolt", error);
}

}  // namespace bv
