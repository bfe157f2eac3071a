/*
 * Writes bytes to a uniquely named sibling file and puts it at the destination only when nothing
 * has failed. `create` classifies the destination with lstat and opens a descriptor, `write` fills
 * it, and `finish` closes it and publishes the result. The three share `m_fd`, `m_temporary` and
 * `m_error`: an empty temporary name means there is nothing to rename or unlink, and a non-zero
 * error blocks publication. `discard` is the common cleanup for finishing, destruction and move
 * assignment.
 */
#include "core/output_file.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <system_error>
#include <utility>

namespace bv {
namespace {

Problem cannot_write(const std::filesystem::path& path, int error) {
  return Problem::failed("cannot write \"" + path.string() +
                         "\": " + std::generic_category().message(error));
}

bool is_stream(mode_t mode) {
  return S_ISCHR(mode) || S_ISFIFO(mode);
}

// The system's own streams (/dev/null, /dev/stdout, /proc/self/fd/N) are written as they are,
// through their links: they are not files to replace, and no one else plants links there.
bool names_a_system_stream(const std::filesystem::path& path) {
  // Normalising is textual and resolves no links: "null" with /dev as the working directory gives
  // "/dev/null", while a link stored elsewhere that points into /dev does not match.
  std::error_code ec;
  const std::string whole = std::filesystem::absolute(path, ec).lexically_normal().string();
  return !ec && (whole.starts_with("/dev/") || whole.starts_with("/proc/"));
}

// Beside the destination, so the rename stays on one file system; a name no glob for the
// destination's kind picks up (`x.script.partial-1a2b3c`), cut to fit a file name's limit.
std::filesystem::path temporary_name(const std::filesystem::path& path, unsigned attempt) {
  static std::atomic<unsigned long> counter{0};
  // Only the low 24 bits reach the name, so two names can coincide; O_EXCL in `create` detects
  // that and the next attempt draws a new one.
  const unsigned long unique =
      (static_cast<unsigned long>(::getpid()) << 20) ^ counter.fetch_add(1) ^
      static_cast<unsigned long>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
      attempt;
  char suffix[32];
  std::snprintf(suffix, sizeof suffix, ".partial-%06lx", unique & 0xffffffUL);
  // 200 bytes plus the 15-byte suffix make at most 215, below the usual 255-byte limit.
  std::string name = path.filename().string().substr(0, 200);
  return path.parent_path() / (name + suffix);
}

}  // namespace

OutputFile::OutputFile(std::filesystem::path path, std::filesystem::path temporary, int fd,
                       Existing existing)
    : m_path(std::move(path)), m_temporary(std::move(temporary)), m_fd(fd), m_existing(existing) {}

OutputFile::OutputFile(OutputFile&& other) noexcept
    : m_path(std::move(other.m_path)),
      m_temporary(std::move(other.m_temporary)),
      m_fd(std::exchange(other.m_fd, -1)),
      m_error(other.m_error),
      m_existing(other.m_existing) {
  // A moved-from path's content is unspecified, so it is cleared; otherwise the source's
  // destructor could unlink the file this object now owns.
  other.m_temporary.clear();
}

OutputFile& OutputFile::operator=(OutputFile&& other) noexcept {
  if (this != &other) {
    discard();
    m_path = std::move(other.m_path);
    m_temporary = std::move(other.m_temporary);
    other.m_temporary.clear();
    m_fd = std::exchange(other.m_fd, -1);
    m_error = other.m_error;
    m_existing = other.m_existing;
  }
  return *this;
}

OutputFile::~OutputFile() {
  discard();
}

// Resets both members, so repeated calls do nothing more.
void OutputFile::discard() noexcept {
  if (m_fd >= 0) ::close(m_fd);
  m_fd = -1;
  if (!m_temporary.empty()) ::unlink(m_temporary.c_str());
  m_temporary.clear();
}

Result<OutputFile> OutputFile::create(std::filesystem::path path, Existing existing) {
  if (path.empty()) return Problem::failed("cannot write \"\": the path is empty");
  struct stat here {};
  // lstat looks at the link itself, so even a dangling link counts as existing and `keep` refuses
  // it.
  const bool exists = ::lstat(path.c_str(), &here) == 0;
  if (exists && existing == Existing::keep) return cannot_write(path, EEXIST);
  if ((exists && is_stream(here.st_mode)) || names_a_system_stream(path)) {
    // Without O_CREAT, a missing name under /dev or /proc is an error rather than a new file.
    const int opened = ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (opened < 0) return cannot_write(path, errno);
    return OutputFile(std::move(path), {}, opened, existing);
  }
  if (exists && S_ISDIR(here.st_mode)) return cannot_write(path, EISDIR);
  if (exists && !S_ISREG(here.st_mode) && !S_ISLNK(here.st_mode)) {
    return Problem::failed("cannot write \"" + path.string() + "\": not a regular file");
  }
  for (unsigned attempt = 0;; ++attempt) {
    std::filesystem::path temporary = temporary_name(path, attempt);
    const int fd =
        ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd >= 0) return OutputFile(std::move(path), std::move(temporary), fd, existing);
    if (errno != EEXIST || attempt == 100) return cannot_write(path, errno);
  }
}

void OutputFile::write(std::string_view bytes) {
  if (m_error != 0) return;
  if (m_fd < 0) {
    m_error = EBADF;
    return;
  }
  // A write may be partial: if 4 of 10 bytes are taken, the loop continues with the other 6. A
  // zero return becomes EIO, so the loop cannot spin.
  while (!bytes.empty()) {
    const ssize_t written = ::write(m_fd, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      m_error = written < 0 ? errno : EIO;
      return;
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
}

Result<> OutputFile::finish() {
  // A second call, or one on a moved-from object, reports EBADF instead of success.
  if (m_fd < 0 && m_error == 0) m_error = EBADF;
  if (m_fd >= 0) {
    // A close that fails (a delayed write-back, a full network disk) loses the bytes too.
    if (::close(m_fd) != 0 && m_error == 0 && errno != EINTR) m_error = errno;
    m_fd = -1;
  }
  if (m_error == 0 && !m_temporary.empty()) {
    int renamed = 0;
    if (m_existing == Existing::keep) {
      // A link refuses an existing name where a rename would replace it.
      renamed = ::link(m_temporary.c_str(), m_path.c_str());
    } else {
      renamed = ::rename(m_temporary.c_str(), m_path.c_str());
      if (renamed == 0) m_temporary.clear();
    }
    if (renamed != 0) m_error = errno;
  }
  // After a link, this removes the temporary name while the data stays under the destination's;
  // after a rename, the name is already cleared.
  discard();
  if (m_error != 0) return cannot_write(m_path, m_error);
  return {};
}

Result<> write_output_file(const std::filesystem::path& path, std::string_view bytes,
                           OutputFile::Existing existing) {
  Result<OutputFile> file = OutputFile::create(path, existing);
  if (!file) return file.problem();
  file->write(bytes);
  // A failed write needs no check here, since `finish` returns the stored error.
  return file->finish();
}

}  // namespace bv
