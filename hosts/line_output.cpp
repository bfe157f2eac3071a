/*
 * Writes lines to a borrowed stream or an owned file, chosen by whether m_file is set, and keeps a
 * status line on standard error out of their way. A process-wide flag remembers that a status line
 * is showing, so the next line to a standard stream erases it first.
 */
#include "hosts/line_output.h"

#include <string>

namespace bv {

Result<LineOutput> LineOutput::create(const std::filesystem::path& file) {
  Result<OutputFile> opened = OutputFile::create(file);
  if (!opened) return opened.problem();
  return LineOutput(std::move(*opened));
}

LineOutput& LineOutput::operator=(LineOutput&& other) noexcept {
  if (this != &other) {
    if (m_file) static_cast<void>(finish());
    m_stream = other.m_stream;
    // A moved-from optional would still hold a file, so the exchange empties `other` and leaves
    // one owner to finish it.
    m_file = std::exchange(other.m_file, std::nullopt);
  }
  return *this;
}

LineOutput::~LineOutput() {
  if (!m_file) return;
  if (Result<> finished = finish(); !finished) {
    const std::string text = to_text(finished.problem());
    std::fprintf(stderr, "%s\n", text.c_str());
  }
}

Result<> LineOutput::finish() {
  if (!m_file) return {};
  Result<> finished = m_file->finish();
  // With the file gone, a second finish() succeeds at once and the destructor has nothing left to
  // do.
  m_file.reset();
  return finished;
}

namespace {

bool g_status_line_shown = false;  // standard error is one per process, and so is its status

}  // namespace

void LineOutput::show_status_line(std::string_view text) {
  // The carriage return goes back to the first column and the escape sequence clears what follows
  // the text, so a shorter status leaves no tail of a longer one.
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

void LineOutput::write(std::string_view line) {
  if (m_file) {
    std::string whole;
    whole.reserve(line.size() + 1);
    whole.append(line).push_back('\n');
    m_file->write(whole);
    return;
  }
  if (m_stream == nullptr) return;  // a file already finished: the run's teardown
  if (m_stream == stderr || m_stream == stdout) wipe_status_line();
  std::fwrite(line.data(), 1, line.size(), m_stream);
  std::fputc('\n', m_stream);
  std::fflush(m_stream);
}

}  // namespace bv
