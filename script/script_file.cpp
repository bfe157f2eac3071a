#include "script/script_file.h"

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
  std::string script = std::move(text).str();
  // Editors that write a byte-order mark write it invisibly; read past it, as JSON and TOML do.
  if (script.starts_with("\xEF\xBB\xBF")) script.erase(0, 3);
  return script;
}

}  // namespace bv
