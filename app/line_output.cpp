/*
 * Writes flushed lines to a stream and keeps one process-wide status line on standard error, which
 * a flag lets write() clear first.
 */
#include "app/line_output.h"

namespace bv {

std::optional<LineOutput> LineOutput::create(const std::filesystem::path& file) {
  std::FILE* opened = std::fopen(file.c_str(), "wb");
  if (opened == nullptr) return std::nullopt;
  // Passed twice: once to write to, once to close; a borrowed stream has no owner.
  return LineOutput(opened, opened);
}

namespace {

bool g_status_line_shown = false;  // standard error is one per process, and so is its status

}  // namespace

void LineOutput::show_status_line(std::string_view text) {
  // The return overwrites the old text and the escape erases what a longer one left.
  std::fprintf(stderr, "\r%.*s\x1b[K", static_cast<int>(text.size()), text.data());
  std::fflush(stderr);
  g_status_line_shown = true;
}

void LineOutput::wipe_status_line() {
  if (!g_status_line_shown) return;
  std::fputs("\r\x1b[K", stderr);
  std::fflush(stderr);
  g_status_line_shown = false;
}

void LineOutput::write(std::string_view line) const {
  // Standard output may share the terminal; files leave the status alone.
  if (m_stream == stderr || m_stream == stdout) wipe_status_line();
  std::fwrite(line.data(), 1, line.size(), m_stream);
  std::fputc('\n', m_stream);
  std::fflush(m_stream);
}

}  // namespace bv
