#pragma once
// LineOutput: where a host writes plain lines: a standard stream it borrows, or a file it owns
// (closed with the output). Each line is written whole and flushed, so the log, the runner's
// messages and the system's output interleave in the order they happened. A status line shown
// on standard error (app/progress_line.h) is wiped before a line goes there. One thread.
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>

namespace bv {

class LineOutput {
 public:
  static LineOutput borrow(std::FILE* stream) { return LineOutput(stream, nullptr); }
  // Nothing when the file cannot be opened for writing.
  static std::optional<LineOutput> create(const std::filesystem::path& file);

  void write(std::string_view line) const;

  // Standard error's one status line, rewritten in place (a terminal only).
  static void show_status_line(std::string_view text);
  static void wipe_status_line();

 private:
  struct Closer {
    void operator()(std::FILE* file) const { std::fclose(file); }
  };
  LineOutput(std::FILE* stream, std::FILE* owned) : m_stream(stream), m_owned(owned) {}

  std::FILE* m_stream;
  std::unique_ptr<std::FILE, Closer> m_owned;
};

}  // namespace bv
