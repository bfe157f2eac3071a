#pragma once
// LineRecord: the lines one stream (the engine log, or the system's standard output) received
// during a run, each with the frame it came in, for `expect log` / `expect stdout` and the
// timeline. Main loop only.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace bv {

struct RecordedLine {
  std::int64_t frame = 0;
  double time_seconds = 0.0;
  std::string text;
};

class LineRecord {
 public:
  void add(std::int64_t frame, double time_seconds, std::string_view text) {
    m_lines.push_back({frame, time_seconds, std::string(text)});
  }
  const std::vector<RecordedLine>& lines() const { return m_lines; }
  std::size_t size() const { return m_lines.size(); }

 private:
  std::vector<RecordedLine> m_lines;
};

}  // namespace bv
