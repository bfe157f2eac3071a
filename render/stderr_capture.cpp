/*
 * Swaps file descriptor 2 for an unnamed temporary file, then puts the original back and splits
 * the file into lines. If setup fails, capturing is abandoned and take() returns no lines.
 */
#include "render/stderr_capture.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace bv {

StderrCapture::StderrCapture() {
  std::FILE* scratch = std::tmpfile();
  if (scratch == nullptr) return;  // nothing captured: the lines reach the terminal as before
  m_scratch = ::dup(::fileno(scratch));
  std::fclose(scratch);  // the duplicate keeps the unnamed file open
  // Text buffered before the capture must leave for the real destination before the descriptor
  // changes.
  std::fflush(stderr);
  m_saved = ::dup(STDERR_FILENO);
  if (m_saved < 0 || m_scratch < 0 || ::dup2(m_scratch, STDERR_FILENO) < 0) restore();
}

StderrCapture::~StderrCapture() {
  restore();
  if (m_scratch >= 0) ::close(m_scratch);
}

void StderrCapture::restore() {
  std::fflush(stderr);
  if (m_saved >= 0) {
    ::dup2(m_saved, STDERR_FILENO);
    ::close(m_saved);
    // Marks the restore as done, so the destructor can call it again after take().
    m_saved = -1;
  }
}

std::vector<std::string> StderrCapture::take() {
  restore();
  std::vector<std::string> lines;
  if (m_scratch < 0) return lines;
  std::string text;
  char buffer[512];
  ::lseek(m_scratch, 0, SEEK_SET);
  // The duplicates share one file offset, left at the end by the writes, hence the rewind before
  // reading.
  for (ssize_t got; (got = ::read(m_scratch, buffer, sizeof buffer)) > 0;)
    text.append(buffer, static_cast<std::size_t>(got));
  ::close(m_scratch);
  m_scratch = -1;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    // Blank lines are dropped, and a last line without a newline is kept.
    if (end > start) lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

}  // namespace bv
