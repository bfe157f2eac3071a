#pragma once
// Timeline: a small SVG picture of a scenario run over frame time: the script's actions, its
// expects (held or not), and the log and standard-output lines, one lane each, every mark with
// its text as a tooltip. Written once, when the run ends (`--timeline FILE.svg`). Main loop only.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "app/line_record.h"

namespace bv {

class Timeline {
 public:
  enum class Mark { action, held, failed };

  void add(double time_seconds, std::int64_t frame, Mark mark, std::string text) {
    m_marks.push_back({time_seconds, frame, mark, std::move(text)});
  }

  std::string svg(const LineRecord& log, const LineRecord& standard_output,
                  double end_seconds) const;
  // False when the file cannot be written.
  bool write(const std::filesystem::path& file, const LineRecord& log,
             const LineRecord& standard_output, double end_seconds) const;

 private:
  struct Entry {
    double time_seconds;
    std::int64_t frame;
    Mark mark;
    std::string text;
  };
  std::vector<Entry> m_marks;
};

}  // namespace bv
