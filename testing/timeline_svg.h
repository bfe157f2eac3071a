#pragma once
// Timeline: a picture of a scenario run that reads without hovering (`--timeline FILE.svg`, or
// FILE.html: the same in a page with zoom). Time runs left to right on a real axis; stretches
// where nothing happens for more than a few seconds are squeezed to a short marked gap, so the
// marks around them stay apart. One lane each for the script's actions, its expects (each with
// its line; a failed one in red with its message), scene loads, every song whose unlock state
// changed (locked / watching a video / waiting for the reward's delay / counting down / locked
// again, as coloured spans), the ad network's lifecycle, the cadence counter, and the log and
// standard-output lines. Labels are printed; a legend says what the colours mean.
// Written once, when the run ends. Main loop only.
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "core/output_file.h"
#include "core/result.h"
#include "script/line_record.h"
#include "script/run_marks.h"

namespace bv {

class Timeline final : public RunMarks {
 public:
  struct Span {
    double start_seconds;
    std::string state;
  };

  void add(double time_seconds, std::int64_t frame, Mark mark, std::string text,
           int line = 0) override {
    m_marks.push_back({time_seconds, frame, mark, std::move(text), line, m_order++});
  }
  // A lane of states over time (a song's unlock state): each call starts a span.
  void state(const std::string& lane, double time_seconds, std::string state_name);
  void event(const std::string& lane, double time_seconds, std::string label) override;
  // A state lane's spans in order (none for a lane never given a state).
  std::vector<Span> spans(const std::string& lane) const;

  std::string svg(const LineRecord& log, const LineRecord& standard_output,
                  double end_seconds) const;
  std::string html(const LineRecord& log, const LineRecord& standard_output,
                   double end_seconds) const;
  // SVG, or HTML when the file's name ends in .html, put in place.
  Result<> write(OutputFile file, const LineRecord& log, const LineRecord& standard_output,
                 double end_seconds) const;

 private:
  struct Entry {
    double time_seconds;
    std::int64_t frame;
    Mark mark;
    std::string text;
    int line;
    std::uint64_t order;  // marks of one instant keep the order they came in
  };
  struct Point {
    double time_seconds;
    std::string label;
    std::uint64_t order;
  };
  std::vector<Entry> m_marks;
  std::vector<std::string> m_state_lanes;  // in the order first seen
  std::map<std::string, std::vector<Span>> m_spans;
  std::vector<std::string> m_event_lanes;
  std::map<std::string, std::vector<Point>> m_points;
  std::uint64_t m_order = 0;
};

}  // namespace bv
