#pragma once
// LineOutput: where a host writes plain lines: a standard stream it borrows, or a file it owns
// (written through OutputFile, so it appears whole under its name when finished). Each line is
// written whole and flushed, so the log, the runner's messages and the system's output
// interleave in the order they happened. A status line shown on standard error
// (hosts/progress_line.h) is wiped before a line goes there. One thread.
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string_view>
#include <utility>

#include "core/output_file.h"
#include "core/result.h"

namespace bv {

class LineOutput {
 public:
  static LineOutput borrow(std::FILE* stream) { return LineOutput(stream); }
  // The problem names the file and the reason when it cannot be written.
  static Result<LineOutput> create(const std::filesystem::path& file);

  LineOutput(LineOutput&& other) noexcept
      : m_stream(other.m_stream), m_file(std::exchange(other.m_file, std::nullopt)) {}
  LineOutput& operator=(LineOutput&& other) noexcept;
  // A file not finished is finished here; a failure then goes to standard error.
  ~LineOutput();

  void write(std::string_view line);

  // Puts a file in place; the first failed write or the close is the problem. A borrowed stream
  // always finishes well.
  Result<> finish();

  // Standard error's one status line, rewritten in place (a terminal only).
  static void show_status_line(std::string_view text);
  static void wipe_status_line();

 private:
  explicit LineOutput(std::FILE* stream) : m_stream(stream) {}
  explicit LineOutput(OutputFile file) : m_file(std::move(file)) {}

  std::FILE* m_stream = nullptr;
  std::optional<OutputFile> m_file;
};

}  // namespace bv
