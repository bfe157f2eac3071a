/*
 * Finds the text face on disk by trying cheap guesses before a full walk. The data folders from
 * the environment become font folders, the usual package places in them are tested, and then their
 * trees are walked until the file name matches. File system errors count as not found, so a
 * missing folder just moves the search on; when nothing matches, the exception lists the folders
 * searched.
 */
#include "render/font_file.h"

#include <array>
#include <cstdlib>
#include <string>
#include <string_view>
#include <system_error>

namespace bv {
namespace {

constexpr std::string_view font_name = "DejaVuSans.ttf";
// Debian and its derivatives, Fedora, Arch.
constexpr std::array<std::string_view, 3> usual_subfolders = {"truetype/dejavu", "dejavu", "TTF"};

bool is_file(const std::filesystem::path& path) {
  std::error_code error;
  return std::filesystem::is_regular_file(path, error);
}

std::filesystem::path search_below(const std::filesystem::path& folder) {
  std::error_code error;
  const auto options = std::filesystem::directory_options::skip_permission_denied;
  // The default-constructed iterator marks the end. A folder that can't be opened sets error at
  // once, so the loop body never runs for it.
  for (std::filesystem::recursive_directory_iterator it(folder, options, error), end;
       !error && it != end; it.increment(error)) {
    if (it->path().filename() == font_name && is_file(it->path())) return it->path();
  }
  return {};
}

}  // namespace

std::vector<std::filesystem::path> default_font_folders() {
  const char* variable = std::getenv("XDG_DATA_DIRS");
  std::string_view dirs = variable != nullptr && *variable != '\0'
                              ? std::string_view(variable)
                              : std::string_view("/usr/local/share:/usr/share");
  std::vector<std::filesystem::path> folders;
  while (!dirs.empty()) {
    const std::size_t colon = dirs.find(':');
    // Without a colon, substr takes all that is left. "/a::/b" gives /a/fonts and /b/fonts, the
    // empty entry being skipped.
    const std::string_view dir = dirs.substr(0, colon);
    if (!dir.empty()) folders.push_back(std::filesystem::path(dir) / "fonts");
    dirs = colon == std::string_view::npos ? std::string_view() : dirs.substr(colon + 1);
  }
  return folders;
}

std::filesystem::path find_font_file(const std::vector<std::filesystem::path>& folders) {
  for (const auto& folder : folders) {
    for (std::string_view sub : usual_subfolders) {
      auto candidate = folder / sub / font_name;
      if (is_file(candidate)) return candidate;
    }
  }
  // Starts after the usual places have failed in every folder, so a usual place in a later folder
  // wins over a deeper file in an earlier one.
  for (const auto& folder : folders) {
    if (auto found = search_below(folder); !found.empty()) return found;
  }
  std::string searched;
  for (const auto& folder : folders) {
    if (!searched.empty()) searched += ", ";
    searched += folder.string();
  }
  throw FontNotFound("the text face " + std::string(font_name) + " was not found under " +
                     (searched.empty() ? std::string("no folder") : searched) +
                     "; install the package fonts-dejavu-core (tools/install-deps.sh)");
}

}  // namespace bv
