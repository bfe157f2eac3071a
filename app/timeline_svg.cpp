/*
 * Draws a finished scenario run as one SVG string and can write it to a file. svg() scales a
 * Drawing to the run's end, lays down the four lanes, then the marks, then the seconds axis. SVG
 * paints in document order, so marks cover the lane lines. Each step appends to the Drawing's
 * text, which is moved out once at the end.
 */
#include "app/timeline_svg.h"

#include <algorithm>
#include <cmath>
#include <fstream>

#include "platform/class_info.h"

namespace bv {
namespace {

constexpr double left_px = 110.0;
constexpr double width_px = 1000.0;
constexpr double lane_px = 36.0;

// One pass over the input, so the ampersands it writes are not escaped again.
std::string escaped(std::string_view text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

std::string number(double value) {
  return query_text(static_cast<float>(std::round(value * 10.0) / 10.0));
}

// A round step for about ten labelled ticks.
double tick_step(double span) {
  // Span 30 gives raw 3 and magnitude 1, so the step is 5. Span 70 gives raw 7, past every factor,
  // so it is 10. The step is at least raw, which keeps the axis to about ten intervals.
  const double raw = span / 10.0;
  const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
  for (double factor : {1.0, 2.0, 5.0}) {
    if (raw <= factor * magnitude) return factor * magnitude;
  }
  return 10.0 * magnitude;
}

class Drawing {
 public:
  // The floor keeps a run that ended at 0 seconds from dividing by zero in x() and from taking
  // log10 of zero in tick_step().
  explicit Drawing(double end_seconds) : m_span(std::max(end_seconds, 1e-3)) {}

  // With a span of 20 s, 5 s lands at 110 + 1000 * 0.25 = 360. Times outside the run are held at
  // the edges, 110 and 1110.
  double x(double time) const { return left_px + width_px * std::clamp(time / m_span, 0.0, 1.0); }

  void lane(int index, std::string_view name) {
    const double y = lane_y(index);
    m_out += "<text x=\"8\" y=\"" + number(y + 4) + "\">" + escaped(name) + "</text>\n";
    m_out += "<line x1=\"" + number(left_px) + "\" y1=\"" + number(y) + "\" x2=\"" +
             number(left_px + width_px) + "\" y2=\"" + number(y) + "\" stroke=\"#ccc\"/>\n";
  }

  void mark(int lane_index, double time, std::int64_t frame, std::string_view color,
            std::string_view text) {
    const double y = lane_y(lane_index);
    m_out += "<circle cx=\"" + number(x(time)) + "\" cy=\"" + number(y) + "\" r=\"4\" fill=\"" +
             std::string(color) + "\"><title>frame " + std::to_string(frame) + ", " + number(time) +
             " s: " + escaped(text) + "</title></circle>\n";
  }

  void axis(int lanes) {
    const double y = lane_y(lanes) - lane_px / 2.0;
    const double step = tick_step(m_span);
    // Repeated adding of a step such as 0.2 can drift just past the span; the slack keeps that
    // last tick, and x() clamps it to the right edge.
    for (double t = 0.0; t <= m_span + step / 1000.0; t += step) {
      m_out += "<text x=\"" + number(x(t)) + "\" y=\"" + number(y + 14) +
               "\" text-anchor=\"middle\">" + number(t) + "</text>\n";
    }
    m_out += "<text x=\"8\" y=\"" + number(y + 14) + "\">seconds</text>\n";
  }

  static double lane_y(int index) { return 24.0 + lane_px * index; }
  std::string take() { return std::move(m_out); }

 private:
  double m_span;
  std::string m_out;
};

}  // namespace

std::string Timeline::svg(const LineRecord& log, const LineRecord& standard_output,
                          double end_seconds) const {
  constexpr int lanes = 4;
  Drawing drawing(end_seconds);
  drawing.lane(0, "script");
  drawing.lane(1, "expect");
  drawing.lane(2, "log");
  drawing.lane(3, "stdout");
  for (const Entry& entry : m_marks) {
    // Actions go to lane 0; both expect results share lane 1 and differ by colour.
    const bool action = entry.mark == Mark::action;
    const std::string_view color = action ? "#555" : entry.mark == Mark::held ? "#2a2" : "#d22";
    drawing.mark(action ? 0 : 1, entry.time_seconds, entry.frame, color, entry.text);
  }
  for (const RecordedLine& line : log.lines())
    drawing.mark(2, line.time_seconds, line.frame, "#c60", line.text);
  for (const RecordedLine& line : standard_output.lines()) {
    drawing.mark(3, line.time_seconds, line.frame, "#36c", line.text);
  }
  drawing.axis(lanes);
  // Four lanes give 24 + 36 * 4 + 8 = 176, which leaves room below the axis labels at 164.
  const double height = Drawing::lane_y(lanes) + 8.0;
  // The extra 20 pixels hold the right half of a label centred on the last tick.
  return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + number(left_px + width_px + 20) +
         "\" height=\"" + number(height) + "\" font-family=\"sans-serif\" font-size=\"12\">\n" +
         drawing.take() + "</svg>\n";
}

bool Timeline::write(const std::filesystem::path& file, const LineRecord& log,
                     const LineRecord& standard_output, double end_seconds) const {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << svg(log, standard_output, end_seconds);
  return static_cast<bool>(out);
}

}  // namespace bv
