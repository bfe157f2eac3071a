/*
 * Draws collected marks, events, state spans and output lines as an SVG picture, alone or inside
 * an HTML page with zoom. Timeline stores entries as they arrive, and svg() does the layout when
 * asked. It first gathers the time and order of every mark into one TimeAxis, since a mark's x
 * depends on what comes before it in all lanes. Picture then stacks the parts downwards, and its
 * calls must keep their order: lanes, end_lanes(), axis(), legend(), finish(). What spans all
 * lanes is drawn in finish(), when their height is known.
 */
#include "testing/timeline_svg.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>

#include "testing/xml_text.h"

namespace bv {
namespace {

constexpr double left_px = 170.0;     // lane names
constexpr double right_px = 260.0;    // room for the last labels
constexpr double seconds_px = 40.0;   // a second of frame time, where time passes
constexpr double step_px = 18.0;      // at least this between marks, even within one frame
constexpr double idle_seconds = 4.0;  // a longer stretch without a mark is squeezed
constexpr double idle_px = 70.0;
constexpr double row_px = 15.0;  // one row of labels
constexpr double char_px = 6.4;  // a label character, at 11 px
constexpr int max_rows = 6;

// Coordinates to a tenth of a pixel, so 180 gives "180.0". A number too long for the buffer is cut
// off by snprintf, not written past its end.
std::string px(double value) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.1f", value);
  return buffer;
}

std::string seconds_text(double seconds, int decimals) {
  char buffer[48];
  std::snprintf(buffer, sizeof buffer, "%.*f s", decimals, seconds);
  return buffer;
}

// Two decimals below ten seconds and one from there on: 9.5 gives "9.50 s", 12.34 gives "12.3 s".
std::string seconds_text(double seconds) {
  return seconds_text(seconds, seconds < 10.0 ? 2 : 1);
}

// `most` counts the three dots too: at 56, a longer text keeps 53 characters. It must be at least
// 3, or most - 3 wraps around; marks_lane, which passes a computed length, checks for 4 first.
std::string shortened(std::string_view text, std::size_t most = 56) {
  if (text.size() <= most) return std::string(text);
  return std::string(text.substr(0, most - 3)) + "...";
}

// "press SongList/Songs/Content/Song5/Lock" reads as "press .../Song5/Lock".
std::string short_paths(const std::string& text) {
  // Each word between spaces is cut by itself, so the command and its other arguments stay whole.
  // A word needs two slashes to be cut, and the earlier of the last two must not be its first
  // character: "a/b/c" becomes ".../b/c", while "b/c" and "/b/c" stay as they are.
  std::string out;
  std::size_t start = 0;
  while (start <= text.size()) {
    const std::size_t end = std::min(text.find(' ', start), text.size());
    std::string word = text.substr(start, end - start);
    const std::size_t last = word.rfind('/');
    const std::size_t before = last == std::string::npos ? last : word.rfind('/', last - 1);
    if (before != std::string::npos && before != 0) word = ".../" + word.substr(before + 1);
    out += (out.empty() ? "" : " ") + word;
    start = end + 1;
  }
  return out;
}

struct StateStyle {
  std::string_view name;
  std::string_view color;
};
// The names must match, letter for letter, the states TimelineSampler sends. A state not listed
// here is drawn in the fallback grey and has no entry in the legend, which is built from this same
// table.
constexpr StateStyle state_styles[] = {
    {"locked", "#a9afb7"},
    {"watching a video", "#8e44ad"},
    {"waiting for the reward's delay", "#f4d03f"},
    {"counting down", "#e67e22"},
    {"locked again", "#566573"},
};

std::string_view state_color(std::string_view state) {
  for (const StateStyle& style : state_styles)
    if (style.name == state) return style.color;
  return "#cccccc";
}

// Frame time to x: every mark gets its own place, in the order of (time, arrival), at least
// step_px after the one before; time between marks counts at seconds_px a second, except idle
// stretches, which take idle_px.
class TimeAxis {
 public:
  // Time decides first and the order number only breaks ties, so marks made within one frame still
  // sort in one fixed way and get places of their own.
  struct Key {
    double time;
    std::uint64_t order;
    friend bool operator<(const Key& a, const Key& b) {
      return a.time < b.time || (a.time == b.time && a.order < b.order);
    }
  };

  explicit TimeAxis(std::vector<Key> keys) {
    std::sort(keys.begin(), keys.end());
    double x = left_px + 10.0;
    for (std::size_t i = 0; i < keys.size(); ++i) {
      if (i > 0) {
        const double gap = keys[i].time - keys[i - 1].time;
        // With marks at 0, 0.1, 2.1 and 12.1 s, x starts at 180. The gap of 0.1 s is worth 4 px,
        // so step_px wins and gives 198; 2 s add 80 px, giving 278; 10 s count as idle and add 70
        // px, giving 348. A gap of exactly 4 s isn't idle and takes its full 160 px.
        if (gap > idle_seconds) {
          m_idle.push_back({x, gap});
          x += idle_px;
        } else {
          x += std::max(step_px, gap * seconds_px);
        }
      }
      m_stops.push_back({keys[i], x});
    }
    // place(), at() and end() read m_stops.back(), which needs at least one stop even when no keys
    // were given.
    if (m_stops.empty()) m_stops.push_back({{0.0, 0}, x});
  }

  // Finds the stop made for this very key, so callers must pass the same time and order they gave
  // the constructor. Of equal keys the first stop is taken; a key that was not given gets the next
  // stop, or the last one when none follows.
  double place(double time, std::uint64_t order) const {
    const auto it = std::lower_bound(m_stops.begin(), m_stops.end(), Key{time, order},
                                     [](const Stop& s, const Key& k) { return s.key < k; });
    return it == m_stops.end() ? m_stops.back().x : it->x;
  }
  // Where a span starts or ends at `time`: the first place of that time, or between places.
  double at(double time) const {
    // The search goes by time alone, which works because the stops are sorted by time before
    // order. With stops at 0.1 s (198 px) and 2.1 s (278 px), 1.1 s is halfway and gives 238.
    // Times outside the stops are held to the first or last place, and inside an idle stretch the
    // share is taken of its squeezed width.
    const auto it = std::lower_bound(m_stops.begin(), m_stops.end(), time,
                                     [](const Stop& s, double t) { return s.key.time < t; });
    if (it == m_stops.end()) return m_stops.back().x;
    if (it == m_stops.begin() || it->key.time == time) return it->x;
    const Stop& before = *(it - 1);
    const double share = (time - before.key.time) / (it->key.time - before.key.time);
    return before.x + (it->x - before.x) * share;
  }
  double end() const { return m_stops.back().x; }

  struct Idle {
    double x;
    double seconds;
  };
  const std::vector<Idle>& idle() const { return m_idle; }
  struct Stop {
    Key key;
    double x;
  };
  const std::vector<Stop>& stops() const { return m_stops; }

 private:
  std::vector<Stop> m_stops;
  std::vector<Idle> m_idle;
};

// An estimate from the number of bytes, as no font is measured: "ad event" has 8 and counts as
// 51.2 px.
double label_width(std::string_view text) {
  return static_cast<double>(text.size()) * char_px;
}

// Labels of one lane in rows, each in the first row where it fits after the last one. When
// every row is taken, the row with the most room takes it and the label before it there is
// shortened to end in time (its whole text stays in the mark's tooltip): labels never overlap.
class LabelRows {
 public:
  struct Place {
    int row = 0;
    std::optional<std::size_t> shorten;  // the index of the label before it to shorten
    std::size_t characters = 0;          // to this many
  };
  // Labels must come from left to right, since a row remembers only its last one. Ten characters
  // at x 180 take 64 px and 8 px of space, so the row is free again from 252: a label at 198 opens
  // a second row, and one at 260 goes back to the first.
  Place place(std::size_t index, double x, std::size_t characters) {
    const double width = static_cast<double>(characters) * char_px + 8.0;
    for (std::size_t row = 0; row < m_rows.size(); ++row) {
      if (m_rows[row].end <= x) {
        m_rows[row] = {x + width, x, index};
        return {static_cast<int>(row), std::nullopt, 0};
      }
    }
    if (m_rows.size() < static_cast<std::size_t>(max_rows)) {
      m_rows.push_back({x + width, x, index});
      return {static_cast<int>(m_rows.size() - 1), std::nullopt, 0};
    }
    const auto roomiest = std::min_element(
        m_rows.begin(), m_rows.end(), [](const Row& a, const Row& b) { return a.end < b.end; });
    // The room is what the earlier label may keep, from its own start to 8 px before the new one.
    // If it starts at 198 and the new one at 300, that is 94 px, or 14 whole characters.
    const double room = x - roomiest->start - 8.0;
    // Built before the row is overwritten, because it hands back the index of the label that the
    // new one displaces.
    const Place placed{static_cast<int>(roomiest - m_rows.begin()), roomiest->last,
                       room > 0.0 ? static_cast<std::size_t>(room / char_px) : 0};
    *roomiest = {x + width, x, index};
    return placed;
  }
  int rows() const { return std::max<int>(1, static_cast<int>(m_rows.size())); }

 private:
  struct Row {
    double end;        // where its last label ends
    double start;      // where its last label starts
    std::size_t last;  // that label's index
  };
  std::vector<Row> m_rows;
};

struct LaneMark {
  double x;
  std::string label;
  std::string tooltip;
  std::string color;
  bool strong = false;  // a failed expect
};

// The drawing grows as one string, m_body, and m_y is the top of the next free strip: each lane,
// the axis and the legend draw from there and then move it down past themselves.
class Picture {
 public:
  // Only a pointer is kept, so the axis must outlive the picture.
  explicit Picture(const TimeAxis& axis) : m_axis(&axis) {}

  // The marks are taken by value because their labels may be cut here.
  void marks_lane(const std::string& name, std::vector<LaneMark> marks) {
    LabelRows rows;
    std::vector<int> row_of;
    // All labels get their rows before anything is drawn: a later mark can still shorten an
    // earlier label, and the lane's height depends on the final number of rows. With room for
    // fewer than four characters the earlier label is emptied, since the dots alone would fill it.
    for (std::size_t i = 0; i < marks.size(); ++i) {
      const LabelRows::Place place = rows.place(i, marks[i].x, marks[i].label.size());
      row_of.push_back(place.row);
      if (place.shorten) {
        std::string& label = marks[*place.shorten].label;
        if (label.size() > place.characters)
          label = place.characters >= 4 ? shortened(label, place.characters) : std::string();
      }
    }
    const double top = m_y;
    // Two rows make a lane 42 px high, with the text baselines at top + 23 and top + 38. A lane
    // without marks still gets the height of one row.
    const double height = 12.0 + row_px * rows.rows();
    lane_frame(name, top, height);
    for (std::size_t i = 0; i < marks.size(); ++i) {
      const LaneMark& mark = marks[i];
      const double y = top + 8.0;
      const double label_y = top + 8.0 + row_px * (row_of[i] + 1);
      // The title element is what a browser shows on hover, so the full text stays readable there
      // after its label was cut. Tooltips and labels carry text from scripts and output, so both
      // must be escaped or a "<" in them would break the markup.
      m_body += "<g class=\"mark" + std::string(mark.strong ? " failed" : "") + "\"><title>" +
                xml_escaped(mark.tooltip) + "</title>";
      // A failed expect is a diamond reaching 7 px from its centre instead of a dot, so it stands
      // out by shape as well as by color.
      if (mark.strong) {
        m_body += "<path d=\"M" + px(mark.x) + " " + px(y - 7) + " l7 7 l-7 7 l-7 -7 z\" fill=\"" +
                  mark.color + "\"/>";
      } else {
        m_body += "<circle cx=\"" + px(mark.x) + "\" cy=\"" + px(y) + "\" r=\"3.5\" fill=\"" +
                  mark.color + "\"/>";
      }
      m_body += "<line x1=\"" + px(mark.x) + "\" y1=\"" + px(y) + "\" x2=\"" + px(mark.x) +
                "\" y2=\"" + px(label_y - 9) + "\" stroke=\"" + mark.color +
                "\" stroke-opacity=\"0.35\"/>";
      // Measured after the shortening, so the picture's width follows the text that is really
      // drawn.
      m_right = std::max(m_right, mark.x + 2 + label_width(mark.label));
      m_body += "<text x=\"" + px(mark.x + 2) + "\" y=\"" + px(label_y) + "\" fill=\"" +
                (mark.strong ? mark.color : std::string("#222")) + "\"" +
                (mark.strong ? " font-weight=\"bold\"" : "") + ">" + xml_escaped(mark.label) +
                "</text></g>\n";
      if (mark.strong) m_failures.push_back(mark.x);
    }
    m_y += height;
  }

  void states_lane(const std::string& name,
                   const std::vector<std::pair<double, std::string>>& spans, double end_seconds) {
    const double top = m_y;
    const double height = 34.0;
    lane_frame(name, top, height);
    for (std::size_t i = 0; i < spans.size(); ++i) {
      const double from = m_axis->at(spans[i].first);
      // A span has no end of its own: it lasts until the next one starts, and the last until
      // end_seconds, with at least 2 px so that a change at the very end can be seen. Two changes
      // at one instant give both ends the same x, and the first is then drawn 1 px wide.
      const double to = i + 1 < spans.size() ? m_axis->at(spans[i + 1].first)
                                             : std::max(from + 2.0, m_axis->at(end_seconds));
      const std::string& state = spans[i].second;
      m_body += "<g class=\"span\"><title>" +
                xml_escaped(name + ": " + state + " from " + seconds_text(spans[i].first)) +
                "</title><rect x=\"" + px(from) + "\" y=\"" + px(top + 6) + "\" width=\"" +
                px(std::max(1.0, to - from)) + "\" height=\"14\" fill=\"" +
                std::string(state_color(state)) + "\"/>";
      // The name is written only where the band is about wide enough: "counting down", 13
      // characters, needs more than 74.88 px. A narrower band still names its state in the
      // tooltip.
      if (to - from > static_cast<double>(state.size()) * char_px * 0.9)
        m_body += "<text x=\"" + px(from + 3) + "\" y=\"" + px(top + 31) + "\">" +
                  xml_escaped(state) + "</text>";
      m_body += "</g>\n";
    }
    m_y += height;
  }

  void axis(double end_seconds) {
    const double top = m_y + 6.0;
    m_body += "<line x1=\"" + px(left_px) + "\" y1=\"" + px(top) + "\" x2=\"" +
              px(m_axis->end() + 20.0) + "\" y2=\"" + px(top) + "\" stroke=\"#444\"/>\n";
    double last_x = -1e9;
    std::optional<double> last_time;
    std::string last_text;
    int decimals = 1;
    for (const TimeAxis::Stop& stop : m_axis->stops()) {
      // Ticks stand at least 80 px apart. last_x moves only when a tick is drawn, so a skipped
      // stop doesn't push the next one away; its start value lets the first stop through.
      if (stop.x - last_x < 80.0) continue;
      // Marks of one instant share a time: one label for them. Times apart that read the same
      // get the digits that tell them apart, and the ticks after keep them, so that no two
      // labels read the same.
      if (last_time && stop.key.time == *last_time) continue;
      // The digits only grow. The first tick below 10 s sets two, so 12.3 s later reads "12.30 s".
      // If 2.001 s was written as "2.00 s", 2.004 s would read the same and goes on to three
      // digits, "2.004 s".
      decimals = std::max(decimals, stop.key.time < 10.0 ? 2 : 1);
      std::string text = seconds_text(stop.key.time, decimals);
      while (text == last_text && decimals < 4) text = seconds_text(stop.key.time, ++decimals);
      // Still the same text at four decimals: the stop gets no tick, and the next one is tried.
      if (text == last_text) continue;
      last_x = stop.x;
      last_time = stop.key.time;
      last_text = text;
      m_body += "<line x1=\"" + px(stop.x) + "\" y1=\"" + px(top) + "\" x2=\"" + px(stop.x) +
                "\" y2=\"" + px(top + 5) + "\" stroke=\"#444\"/><text class=\"tick\" x=\"" +
                px(stop.x) + "\" y=\"" + px(top + 17) + "\" text-anchor=\"middle\">" + text +
                "</text>\n";
    }
    m_body += "<text x=\"8\" y=\"" + px(top + 17) + "\" font-weight=\"bold\">frame time (end " +
              seconds_text(end_seconds) + ")</text>\n";
    m_y = top + 26.0;
  }

  // In rows as wide as the picture.
  void legend(double width) {
    double x = 8.0;
    double y = m_y + 10.0;
    auto item = [&](std::string_view color, std::string_view text, bool band = false) {
      const double item_width = 16.0 + label_width(text) + 18.0;
      // An item that would pass the right edge starts a new row, unless it is already first in its
      // row: one wider than the whole picture is drawn there anyway, without leaving an empty row
      // above it.
      if (x > 8.0 && x + item_width > width) {
        x = 8.0;
        y += 18.0;
      }
      m_body += "<rect x=\"" + px(x) + "\" y=\"" + px(y) + "\" width=\"12\" height=\"12\" fill=\"" +
                std::string(color) + "\"" + (band ? " fill-opacity=\"0.5\"" : "") +
                "/><text class=\"legend\" x=\"" + px(x + 16) + "\" y=\"" + px(y + 10) + "\">" +
                xml_escaped(text) + "</text>\n";
      x += item_width;
    };
    item("#555", "script action");
    item("#2a9d2a", "expect held");
    item("#d22", "expect failed");
    item("#7b3fa0", "ad event");
    item("#2c7fb8", "scene or cadence");
    item("#c60", "log line");
    item("#36c", "stdout line");
    for (const StateStyle& style : state_styles) item(style.color, style.name);
    item("#ddd", "idle stretch, squeezed", true);
    m_y = y + 22.0;
  }

  std::string finish(double width) {
    std::string overlay;
    for (const TimeAxis::Idle& idle : m_axis->idle()) {
      // The shaded band leaves 6 px free on both sides of the 70 px gap, so it is 58 px wide and
      // keeps clear of the marks' own positions.
      overlay += "<g class=\"idle\"><rect x=\"" + px(idle.x + 6) + "\" y=\"0\" width=\"" +
                 px(idle_px - 12) + "\" height=\"" + px(m_lanes_bottom) +
                 "\" fill=\"#ddd\" fill-opacity=\"0.5\"/><text x=\"" + px(idle.x + idle_px / 2) +
                 "\" y=\"12\" text-anchor=\"middle\" fill=\"#666\">" + seconds_text(idle.seconds) +
                 " idle</text></g>\n";
    }
    for (double x : m_failures) {
      overlay += "<line class=\"failure\" x1=\"" + px(x) + "\" y1=\"0\" x2=\"" + px(x) +
                 "\" y2=\"" + px(m_lanes_bottom) +
                 "\" stroke=\"#d22\" stroke-dasharray=\"4 3\"/>\n";
    }
    // SVG paints in document order, so the overlay put first lies under the lanes. The idle bands
    // and failure lines still show through, because the lane backgrounds are only 60 percent
    // opaque, and they don't cover marks or labels.
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + px(width) + "\" height=\"" +
           px(m_y + 8.0) + "\" viewBox=\"0 0 " + px(width) + " " + px(m_y + 8.0) +
           "\" font-family=\"DejaVu Sans, sans-serif\" font-size=\"11\">\n<rect width=\"100%\" "
           "height=\"100%\" fill=\"white\"/>\n" +
           overlay + m_body + "</svg>\n";
  }

  // Must be called after the last lane and before axis(), which moves m_y on: the idle bands and
  // failure lines reach down to this height.
  void end_lanes() { m_lanes_bottom = m_y; }
  // Where the rightmost label ends.
  double right() const { return m_right; }

 private:
  // Has to be called before the lane's own content is added, or the background would be painted
  // over it. The count alternates two background colors to tell neighbours apart.
  void lane_frame(const std::string& name, double top, double height) {
    m_body += "<g class=\"lane\"><rect x=\"0\" y=\"" + px(top) + "\" width=\"100%\" height=\"" +
              px(height) + "\" fill=\"" + (m_lane_count % 2 == 0 ? "#f7f7f9" : "#ffffff") +
              "\" fill-opacity=\"0.6\"/><text class=\"lane-name\" x=\"8\" y=\"" + px(top + 12) +
              "\" font-weight=\"bold\">" + xml_escaped(name) + "</text></g>\n";
    ++m_lane_count;
  }

  const TimeAxis* m_axis;
  std::string m_body;
  // The free strip above the first lane holds the captions of the idle stretches, written at y 12.
  double m_y = 22.0;
  double m_lanes_bottom = 0.0;
  double m_right = 0.0;
  int m_lane_count = 0;
  std::vector<double> m_failures;
};

}  // namespace

void Timeline::state(const std::string& lane, double time_seconds, std::string state_name) {
  auto [it, fresh] = m_spans.try_emplace(lane);
  if (fresh) m_state_lanes.push_back(lane);
  // Makes it fine to report the state on every frame: "locked", "locked", "counting down" leaves
  // two spans, each with the time it began. Only the latest span is compared, so a state that
  // comes back later gets a new one.
  if (!it->second.empty() && it->second.back().state == state_name) return;
  it->second.push_back({time_seconds, std::move(state_name)});
}

std::vector<Timeline::Span> Timeline::spans(const std::string& lane) const {
  // Gives a copy. A lane that was never written yields an empty list and is not created by the
  // question.
  const auto found = m_spans.find(lane);
  return found != m_spans.end() ? found->second : std::vector<Span>{};
}

void Timeline::event(const std::string& lane, double time_seconds, std::string label) {
  // m_event_lanes records lanes in the order they first appear, which is the order svg() draws
  // them in. The number from m_order is shared by all event lanes, so events of one instant in
  // different lanes still get separate places.
  auto [it, fresh] = m_points.try_emplace(lane);
  if (fresh) m_event_lanes.push_back(lane);
  it->second.push_back({time_seconds, std::move(label), m_order++});
}

std::string Timeline::svg(const LineRecord& log, const LineRecord& standard_output,
                          double end_seconds) const {
  // Lines of the log and standard output come after the marks of their instant, in order.
  const std::uint64_t log_order = m_order;
  // If m_order is 5 and the log has 3 lines, these take 5 to 7 and standard output starts at 8;
  // with 2 lines there, the closing key gets 10 and so sorts behind every line of the same
  // instant.
  const std::uint64_t stdout_order = log_order + log.size();
  // These two keys pin the start and the end of the run, so the axis covers the whole time even
  // when nothing was marked.
  std::vector<TimeAxis::Key> keys{{0.0, 0}, {end_seconds, stdout_order + standard_output.size()}};
  for (const Entry& entry : m_marks) keys.push_back({entry.time_seconds, entry.order});
  for (const auto& [lane, points] : m_points)
    for (const Point& point : points) keys.push_back({point.time_seconds, point.order});
  for (std::size_t i = 0; i < log.size(); ++i)
    keys.push_back({log.lines()[i].time_seconds, log_order + i});
  for (std::size_t i = 0; i < standard_output.size(); ++i)
    keys.push_back({standard_output.lines()[i].time_seconds, stdout_order + i});
  // Spans take no place of their own: they run between the places of their instants.
  const TimeAxis axis(std::move(keys));
  Picture picture(axis);

  std::vector<LaneMark> actions;
  std::vector<LaneMark> expects;
  for (const Entry& entry : m_marks) {
    const std::string where = entry.line > 0 ? "L" + std::to_string(entry.line) : "";
    const std::string tip =
        "frame " + std::to_string(entry.frame) + ", " + seconds_text(entry.time_seconds) +
        (where.empty() ? "" : ", line " + std::to_string(entry.line)) + ": " + entry.text;
    if (entry.mark == Mark::action) {
      actions.push_back(
          {axis.place(entry.time_seconds, entry.order),
           shortened((where.empty() ? "" : where + " ") + short_paths(entry.text), 40), tip,
           "#555"});
    } else if (entry.mark == Mark::held) {
      expects.push_back(
          {axis.place(entry.time_seconds, entry.order),
           shortened((where.empty() ? "" : where + " ") + short_paths(entry.text), 40), tip,
           "#2a9d2a"});
    } else {
      // A failure keeps up to 110 characters and its full paths, where the other marks get 40 with
      // the paths cut. The line prefix is added after the cut and comes on top of the 110.
      expects.push_back({axis.place(entry.time_seconds, entry.order),
                         (where.empty() ? "" : where + " ") + shortened(entry.text, 110), tip,
                         "#d22", true});
    }
  }
  picture.marks_lane("script", std::move(actions));
  picture.marks_lane("expects", std::move(expects));
  for (const std::string& lane : m_event_lanes) {
    std::vector<LaneMark> marks;
    // The sampler's lane "ads" takes the legend's ad color this way; the other event lanes get the
    // one for scene or cadence.
    const bool ads = lane.starts_with("ad");
    for (const Point& point : m_points.at(lane)) {
      marks.push_back({axis.place(point.time_seconds, point.order), shortened(point.label, 40),
                       seconds_text(point.time_seconds) + ": " + point.label,
                       ads ? "#7b3fa0" : "#2c7fb8"});
    }
    picture.marks_lane(lane, std::move(marks));
  }
  for (const std::string& lane : m_state_lanes) {
    const std::vector<Span>& spans = m_spans.at(lane);
    if (spans.size() < 2) continue;  // a song that never changed tells nothing
    std::vector<std::pair<double, std::string>> pairs;
    for (const Span& span : spans) pairs.emplace_back(span.start_seconds, span.state);
    picture.states_lane(lane, pairs, end_seconds);
  }
  for (const auto& [name, record, color, first] :
       {std::tuple{"log", &log, "#c60", log_order},
        std::tuple{"stdout", &standard_output, "#36c", stdout_order}}) {
    std::vector<LaneMark> marks;
    // Counts from the same base as the keys above, line by line. Any other numbering would make
    // place() return the stop of a different mark.
    std::uint64_t order = first;
    for (const RecordedLine& line : record->lines()) {
      marks.push_back({axis.place(line.time_seconds, order++), shortened(line.text, 44),
                       "frame " + std::to_string(line.frame) + ", " +
                           seconds_text(line.time_seconds) + ": " + line.text,
                       color});
    }
    picture.marks_lane(name, std::move(marks));
  }
  picture.end_lanes();
  picture.axis(end_seconds);
  // Wide enough for the last labels, a long failure's included.
  const double width = std::max({axis.end() + right_px, picture.right() + 12.0, 1500.0});
  picture.legend(width);
  return picture.finish(width);
}

std::string Timeline::html(const LineRecord& log, const LineRecord& standard_output,
                           double end_seconds) const {
  // The script reads the picture's size once and each zoom multiplies that base, so repeated steps
  // don't add up errors: a width of 1500 at factor 2 is 3000. The drawing scales along because the
  // SVG has a viewBox. The wheel listener must not be passive, or preventDefault couldn't stop the
  // browser's own Ctrl + wheel zoom.
  return R"(<!DOCTYPE html>
<html><head><meta charset="utf-8"><title>beatvolt play: timeline</title>
<style>
body { font-family: "DejaVu Sans", sans-serif; margin: 0; }
#bar { position: sticky; top: 0; background: #fff; padding: 6px 10px; border-bottom: 1px solid #ccc; }
#view { overflow: auto; }
#view svg { transform-origin: 0 0; }
</style></head><body>
<div id="bar">zoom <input id="zoom" type="range" min="0.25" max="6" step="0.05" value="1">
<span id="factor">1.00x</span> (Ctrl + wheel zooms too; hover a mark for its frame and full text)</div>
<div id="view">
)" + svg(log, standard_output, end_seconds) +
         R"(</div>
<script>
const svg = document.querySelector('#view svg');
const base = [svg.width.baseVal.value, svg.height.baseVal.value];
const zoom = document.getElementById('zoom');
function apply(f) {
  f = Math.min(6, Math.max(0.25, f));
  zoom.value = f;
  document.getElementById('factor').textContent = f.toFixed(2) + 'x';
  svg.setAttribute('width', base[0] * f);
  svg.setAttribute('height', base[1] * f);
}
zoom.addEventListener('input', () => apply(parseFloat(zoom.value)));
document.getElementById('view').addEventListener('wheel', (e) => {
  if (!e.ctrlKey) return;
  e.preventDefault();
  apply(parseFloat(zoom.value) * (e.deltaY < 0 ? 1.1 : 1 / 1.1));
}, { passive: false });
</script></body></html>
)";
}

Result<> Timeline::write(OutputFile file, const LineRecord& log, const LineRecord& standard_output,
                         double end_seconds) const {
  // The extension is compared exactly: ".html" gets the page with zoom, and anything else, ".htm"
  // and ".HTML" included, the bare SVG. The caller learns from finish() how the writing went.
  file.write(file.path().extension() == ".html" ? html(log, standard_output, end_seconds)
                                                : svg(log, standard_output, end_seconds));
  return file.finish();
}

}  // namespace bv
