/*
 * Checks that a folder can take saved sheets, finds the number to go on from, and writes one file
 * without replacing any. The functions share no state and report trouble through their results,
 * with the error-code overloads keeping file system failures from throwing.
 */
#include "sim/share_outbox.h"

#include <unistd.h>

#include <charconv>
#include <system_error>

#include "core/output_file.h"

namespace bv {

Result<> check_outbox(const std::filesystem::path& folder) {
  std::error_code ec;
  std::filesystem::path existing = folder;
  // For a missing out/run1 this tries out, then reaches the empty path, which becomes the current
  // folder. The root is its own parent, so the climb stops there.
  while (!existing.empty() && !std::filesystem::exists(existing, ec)) {
    if (existing == existing.parent_path()) break;
    existing = existing.parent_path();
  }
  if (existing.empty()) existing = ".";
  const std::string named = "\"" + existing.string() + "\"";
  if (!std::filesystem::is_directory(existing, ec))
    return Problem::invalid(named + " is not a folder");
  if (::access(existing.c_str(), W_OK | X_OK) != 0)
    return Problem::invalid(named + " is a folder this user cannot write in");
  return {};
}

std::size_t first_free_sheet_number(const std::filesystem::path& folder) {
  std::size_t highest = 0;
  std::error_code ec;
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end;
       it.increment(ec)) {
    const std::string name = it->path().filename().string();
    constexpr std::string_view prefix = "sheet-";
    if (!name.starts_with(prefix)) continue;
    std::size_t number = 0;
    const char* digits = name.data() + prefix.size();
    const auto [stop, error] = std::from_chars(digits, name.data() + name.size(), number);
    // At the end of a name, stop points at the string's terminator, so sheet-12 without an
    // extension is passed over. sheet-0007.png and sheet-0012.json give 13.
    if (error == std::errc() && stop != digits && *stop == '.') highest = std::max(highest, number);
  }
  return highest + 1;
}

Result<> write_new_file(const std::filesystem::path& file, std::string_view bytes) {
  return write_output_file(file, bytes, OutputFile::Existing::keep);
}

}  // namespace bv
