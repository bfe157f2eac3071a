#pragma once
// Where the text face, DejaVu Sans, lives on this machine (Debian: fonts-dejavu-core).
#include <filesystem>
#include <stdexcept>
#include <vector>

namespace bv {

class FontNotFound : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The folders searched, in order: each data folder of XDG_DATA_DIRS (default /usr/local/share and
// /usr/share) followed by "fonts".
std::vector<std::filesystem::path> default_font_folders();

// The first DejaVuSans.ttf under the folders: at the usual package places first, then anywhere
// below them. Throws FontNotFound naming the folders and the package to install.
std::filesystem::path find_font_file(
    const std::vector<std::filesystem::path>& folders = default_font_folders());

}  // namespace bv
