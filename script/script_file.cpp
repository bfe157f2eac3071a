#include "script/script_file.h"

#include <cstdint>
#include <filesystem>
#include <fstream>

namespace bv {

std::optional<std::string> read_script_file(const std::string& file) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(file, error)) return std::nullopt;
  const std::uintmax_t size = std::filesystem::file_size(file, error);
  if (error) return std::nullopt;
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  // Read in one piece at its size: a stream that grows as it reads would hold twice the text.
  std::string script(static_cast<std::size_t>(size), '\0');
  in.read(script.data(), static_cast<std::streamsize>(script.size()));
  script.resize(static_cast<std::size_t>(in.gcount()));
  // A file holding more than its size says (one still being written, a system file): all of it.
  for (char more[4096]; in.read(more, sizeof more) || in.gcount() > 0;)
    script.append(more, static_cast<std::size_t>(in.gcount()));
  if (in.bad()) return std::nullopt;
  // Editors that write a byte-order mark write it invisibly; read past it, as JSON and TOML do.
  if (script.starts_with("\xEF\xBB\xBF")) script.erase(0, 3);
  return script;
}

}  // namespace bv
