#pragma once
// LineRecord: the most recent lines one stream (the engine log, or the system's standard output)
// received during a run, each with the frame it came in, for `expect log` / `expect stdout` and
// the timeline. Lines are numbered in arrival order from 0; only the last `kept_lines` are kept,
// so a run that logs every frame for hours holds a bounded record (the lines themselves have
// been written out as they came). Main loop only.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

namespace bv {

struct RecordedLine {
  std::int64_t frame = 0;
  double time_seconds = 0.0;
  std::string text;
};

class LineRecord {
 public:
  static constexpr std::size_t kept_lines = 10'000;

  void add(std::int64_t frame, double time_seconds, std::string_view text) {
    if (m_lines.size() == kept_lines) m_lines.pop_front();
    m_lines.push_back({frame, time_seconds, std::string(text)});
    ++m_count;
  }
  // Every line so far, kept or not; the number the next line will have.
  std::size_t size() const { return m_count; }
  // The number of the oldest line still kept.
  std::size_t first_kept() const { return m_count - m_lines.size(); }
  // A kept line by its number (first_kept() <= number < size()).
  const RecordedLine& line(std::size_t number) const { return m_lines[number - first_kept()]; }
  // The kept lines, oldest first.
  const std::deque<RecordedLine>& lines() const { return m_lines; }

 private:
  std::deque<RecordedLine> m_lines;
  std::size_t m_count = 0;
};

}  // namespace bv
