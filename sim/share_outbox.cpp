#include "sim/share_outbox.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <system_error>

namespace bv {

std::string outbox_problem(const std::filesystem::path& folder) {
  std::error_code ec;
  std::filesystem::path existing = folder;
  while (!existing.empty() && !std::filesystem::exists(existing, ec)) {
    if (existing == existing.parent_path()) break;
    existing = existing.parent_path();
  }
  if (existing.empty()) existing = ".";
  const std::string named = "\"" + existing.string() + "\"";
  if (!std::filesystem::is_directory(existing, ec)) return named + " is not a folder";
  if (::access(existing.c_str(), W_OK | X_OK) != 0)
    return named + " is a folder this user cannot write in";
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
    if (error == std::errc() && stop != digits && *stop == '.') highest = std::max(highest, number);
  }
  return highest + 1;
}

bool write_new_file(const std::filesystem::path& file, std::string_view bytes, std::string& error) {
  const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) {
    error = "cannot create " + file.string() + ": " + std::strerror(errno);
    return false;
  }
  std::size_t written = 0;
  while (written < bytes.size()) {
    const ssize_t step = ::write(fd, bytes.data() + written, bytes.size() - written);
    if (step < 0 && errno == EINTR) continue;
    if (step <= 0) break;
    written += static_cast<std::size_t>(step);
  }
  const bool closed = ::close(fd) == 0;
  if (written == bytes.size() && closed) return true;
  error = "cannot write " + file.string() + ": " + std::strerror(errno);
  return false;
}

}  // namespace bv
