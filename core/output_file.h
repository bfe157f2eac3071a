#pragma once
// OutputFile: every file the program writes for its user (reports, recordings, saved scripts,
// logs, timelines, screenshots, shares) goes through this, so a write that fails is never taken
// for one that held and a link planted where a file goes never redirects it.
//
// The bytes go to a new file beside the destination, created with O_EXCL | O_NOFOLLOW (so no
// link is followed and nothing that exists is truncated), and `finish` renames it into place
// once every write and the close have succeeded; until then the destination keeps what it held.
// A link at the destination is replaced, never written through. A destination that is a stream
// rather than a file (a character device, a named pipe, and anything in /dev or /proc, such as
// /dev/null or /dev/stdout) is written in place. A failure names the path and the system's reason;
// the temporary file is removed with the object. Move-only; one thread at a time.
#include <filesystem>
#include <string>
#include <string_view>

#include "core/result.h"

namespace bv {

class OutputFile {
 public:
  enum class Existing { replace, keep };  // keep: a file already at the destination is an error

  // Opens the temporary file (or the stream), so a path that cannot be written is reported
  // before any work is done. The problem's text: `cannot write "PATH": REASON`.
  static Result<OutputFile> create(std::filesystem::path path,
                                   Existing existing = Existing::replace);

  OutputFile(OutputFile&& other) noexcept;
  OutputFile& operator=(OutputFile&& other) noexcept;
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;
  ~OutputFile();  // unfinished: the temporary file is removed, the destination left as it was

  // Appends the bytes. The first failure is kept (later writes are skipped) for `finish`.
  void write(std::string_view bytes);
  bool failed() const { return m_error != 0; }

  // Closes the file and renames it into place; the first failure of any write, of the close or
  // of the rename is the problem. Once only.
  Result<> finish();

  const std::filesystem::path& path() const { return m_path; }

 private:
  OutputFile(std::filesystem::path path, std::filesystem::path temporary, int fd,
             Existing existing);
  void discard() noexcept;

  std::filesystem::path m_path;
  std::filesystem::path m_temporary;  // empty for a stream, written in place
  int m_fd = -1;
  int m_error = 0;  // errno of the first failure
  Existing m_existing = Existing::replace;
};

// The whole file at once: create, write, finish.
Result<> write_output_file(const std::filesystem::path& path, std::string_view bytes,
                           OutputFile::Existing existing = OutputFile::Existing::replace);

}  // namespace bv
