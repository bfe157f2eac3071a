/*
 * Reads a whole script file as raw bytes; a path that is no regular file or cannot be opened gives
 * nothing.
 */
#include "app/script_file.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace bv {

std::optional<std::string> read_script_file(const std::string& file) {
  std::error_code ignored;
  if (!std::filesystem::is_regular_file(file, ignored)) return std::nullopt;
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  if (!in && !in.eof()) return std::nullopt;
  return std::move(text).str();
}

}  // namespace bv
