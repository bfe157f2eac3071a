// The timeline's picture: a real time axis that squeezes idle stretches, marks of one instant
// kept apart, state lanes for what changed only, and the page with zoom.
#include "testing/timeline_svg.h"

#include <algorithm>
#include <map>
#include <regex>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace bv {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// Reads the cx values in the order the circles are written and does not sort them, so a test that
// compares neighbours checks drawing order as well as position. The pattern takes digits and dots
// alone: a negative position would be left out, which the tests' size checks then catch.
std::vector<double> circle_xs(const std::string& svg) {
  std::vector<double> xs;
  const std::regex circle("<circle cx=\"([0-9.]+)\"");
  for (auto it = std::sregex_iterator(svg.begin(), svg.end(), circle); it != std::sregex_iterator();
       ++it)
    xs.push_back(std::stod((*it)[1]));
  return xs;
}

// Takes the width from the opening svg tag. If there is none, the empty capture makes std::stod
// throw, so the test fails instead of going on with a zero.
double svg_width(const std::string& svg) {
  std::smatch match;
  std::regex_search(svg, match, std::regex("<svg [^>]*width=\"([0-9.]+)\""));
  return std::stod(match[1]);
}

TEST(Timeline, AnIdleStretchIsSqueezedAndMarked) {
  Timeline timeline;
  timeline.add(0.5, 30, Timeline::Mark::action, "press A", 1);
  timeline.add(1.0, 60, Timeline::Mark::held, "expect A.active false", 2);
  timeline.add(3601.0, 216060, Timeline::Mark::held, "expect B.active true", 4);
  // The gap between the second and third mark, 3601.0 - 1.0, is the 3600.0 s the idle label must
  // state.
  const std::string svg = timeline.svg({}, {}, 3601.0);
  EXPECT_THAT(svg, HasSubstr("3600.0 s idle</text>"));
  EXPECT_LT(svg_width(svg), 2000.0);  // an hour at the rate of the busy part would be 144000 px
  const std::vector<double> xs = circle_xs(svg);
  ASSERT_EQ(xs.size(), 3u);
  EXPECT_LT(xs[0], xs[1]);
  EXPECT_LT(xs[1], xs[2]);
}

TEST(Timeline, MarksOfOneInstantStayApartInOrder) {
  Timeline timeline;
  for (int line = 1; line <= 5; ++line)
    timeline.add(2.5, 150, Timeline::Mark::held, "expect", line);
  const std::vector<double> xs = circle_xs(timeline.svg({}, {}, 2.5));
  ASSERT_EQ(xs.size(), 5u);
  // Placed by time alone, the five marks would share one x. Steps of at least 18 put the last one
  // 72 or more to the right of the first, and a mark out of order gives a negative step and fails
  // too.
  for (std::size_t i = 1; i < xs.size(); ++i) EXPECT_GE(xs[i] - xs[i - 1], 18.0);
}

TEST(Timeline, StateLanesShowOnlyWhatChangedWithNamedSpans) {
  Timeline timeline;
  timeline.state("Song5 (c5)", 0.0, "locked");
  timeline.state("Song5 (c5)", 3.0, "watching a video");
  timeline.state("Song5 (c5)", 3.0, "watching a video");  // no change: no new span
  timeline.state("Song5 (c5)", 4.0, "waiting for the reward's delay");
  timeline.state("Song4 (c4)", 0.0, "locked");
  timeline.event("ads", 3.0, "rewarded shown");
  timeline.event("cadence", 5.0, "counter 2");
  const std::string svg = timeline.svg({}, {}, 20.0);
  EXPECT_THAT(svg, HasSubstr(">Song5 (c5)</text>"));
  EXPECT_THAT(svg, Not(HasSubstr(">Song4 (c4)</text>")));
  const std::regex span("<g class=\"span\">");
  // Song5's four calls give three spans: locked from 0, watching from 3, waiting from 4. The two
  // events add texts but no spans, and Song4, with one state throughout, gets no lane.
  EXPECT_EQ(
      std::distance(std::sregex_iterator(svg.begin(), svg.end(), span), std::sregex_iterator()), 3);
  EXPECT_THAT(svg, HasSubstr(">rewarded shown</text>"));
  EXPECT_THAT(svg, HasSubstr(">counter 2</text>"));
  EXPECT_THAT(svg, HasSubstr("class=\"legend\" x=\""));
  EXPECT_THAT(svg, HasSubstr(">counting down</text>"));  // in the legend though no span has it
}

// Every text of a class ("tick", "legend", or any text) with where it starts.
struct PlacedText {
  double x;
  std::string text;
};
// Matches the raw markup, so an entity stays as written and counts at its escaped length in the
// width estimates. With a class given, class and then x must be the first attributes; without one,
// x may follow other attributes.
std::vector<PlacedText> texts(const std::string& svg, const std::string& css_class = "") {
  std::vector<PlacedText> found;
  const std::regex text(
      css_class.empty() ? std::string("<text[^>]* x=\"([0-9.]+)\"[^>]*>([^<]*)</text>")
                        : "<text class=\"" + css_class + "\" x=\"([0-9.]+)\"[^>]*>([^<]*)</text>");
  for (auto it = std::sregex_iterator(svg.begin(), svg.end(), text); it != std::sregex_iterator();
       ++it)
    found.push_back({std::stod((*it)[1]), (*it)[2]});
  return found;
}

TEST(Timeline, AxisLabelsDifferFromOneAnother) {
  struct Case {
    const char* what;
    std::vector<double> times;
  };
  std::vector<Case> cases;
  cases.push_back({"thirty marks of one instant", std::vector<double>(30, 2.5)});
  Case close{"marks a millisecond apart, past ten seconds", {}};
  // These run from 10.001 to 10.030. With two decimals 10.001 and 10.002 would both read 10.00, so
  // labels this close need finer digits or have to be left out.
  for (int i = 0; i < 30; ++i) close.times.push_back(10.001 + 0.001 * i);
  cases.push_back(close);
  Case frames{"marks a frame apart", {}};
  for (int i = 0; i < 30; ++i) frames.times.push_back(20.0 + i / 60.0);
  cases.push_back(frames);
  for (const Case& c : cases) {
    Timeline timeline;
    int line = 0;
    for (const double time : c.times) timeline.add(time, 0, Timeline::Mark::held, "expect", ++line);
    const std::vector<PlacedText> ticks = texts(timeline.svg({}, {}, c.times.back()), "tick");
    // The pair loop below would pass on no tick or a single one, so two are required first.
    EXPECT_GE(ticks.size(), 2u) << c.what;
    for (std::size_t i = 0; i < ticks.size(); ++i)
      for (std::size_t j = i + 1; j < ticks.size(); ++j)
        EXPECT_NE(ticks[i].text, ticks[j].text) << c.what;
  }
}

TEST(Timeline, EveryLabelAndTheLegendFitInThePicture) {
  Timeline timeline;
  timeline.add(0.5, 30, Timeline::Mark::action, "press A", 1);
  // This text is 138 characters, over 880 px at 6.4 px each, while the marks are half a second
  // apart, so the picture has to make room for the label or cut it.
  timeline.add(1.0, 60, Timeline::Mark::failed,
               "expect Songs/Song5/Timer.text \"00:59\" failed: expected \"00:59\", actual "
               "\"01:00\" and a good deal more said about why, to make the label long",
               2);
  const std::string svg = timeline.svg({}, {}, 1.0);
  const double width = svg_width(svg);
  const std::vector<PlacedText> all = texts(svg);
  ASSERT_FALSE(texts(svg, "legend").empty());
  for (const PlacedText& text : all) {
    // The idle and tick labels are centred on their x; the others start there.
    EXPECT_LE(text.x + static_cast<double>(text.text.size()) * 6.4, width) << text.text;
  }
}

// A lane crowded past its rows: each label ends before the next one of its row begins, those cut
// short say so, and every mark's tooltip keeps its whole text.
TEST(Timeline, LabelsOfACrowdedLaneNeverOverlap) {
  Timeline timeline;
  for (int i = 0; i < 40; ++i) {
    timeline.add(1.0 + 0.01 * i, 60 + i, Timeline::Mark::held,
                 "expect SongList/Songs/Song" + std::to_string(i) + "/Lock.active false", 10 + i);
  }
  const std::string svg = timeline.svg({}, {}, 2.0);
  std::map<double, std::vector<PlacedText>> rows;  // by the label's y
  // x and y must come first here, so texts that open with a class, such as ticks and legend
  // entries, stay out of the rows.
  const std::regex text("<text x=\"([0-9.]+)\" y=\"([0-9.]+)\"[^>]*>([^<]*)</text>");
  for (auto it = std::sregex_iterator(svg.begin(), svg.end(), text); it != std::sregex_iterator();
       ++it) {
    const std::string label = (*it)[3];
    // A shortened label may have lost the word expect, so the dots also mark a text as a label.
    if (label.find("expect") == std::string::npos && label.find("...") == std::string::npos)
      continue;
    rows[std::stod((*it)[2])].push_back({std::stod((*it)[1]), label});
  }
  ASSERT_GE(rows.size(), 2u);
  std::size_t cut = 0;
  for (auto& [y, row] : rows) {
    std::sort(row.begin(), row.end(), [](const auto& a, const auto& b) { return a.x < b.x; });
    for (std::size_t i = 0; i + 1 < row.size(); ++i) {
      EXPECT_LE(row[i].x + static_cast<double>(row[i].text.size()) * 6.4, row[i + 1].x)
          << "\"" << row[i].text << "\" runs into \"" << row[i + 1].text << "\"";
    }
    // Looks at the end of the text because dots inside a label can stand for a shortened path, as
    // in .../Song5/Lock.active, and do not mean that it was cut for space.
    for (const PlacedText& label : row) cut += label.text.ends_with("...") ? 1 : 0;
  }
  EXPECT_GT(cut, 0u);
  EXPECT_THAT(svg, HasSubstr("line 10: expect SongList/Songs/Song0/Lock.active false</title>"));
}

TEST(Timeline, ExpectMarksShowTheExpectsText) {
  Timeline timeline;
  // The label shortens SongList/Songs/Song5 to .../Song5 and puts the script line in front as L7.
  timeline.add(1.0, 60, Timeline::Mark::held, "expect SongList/Songs/Song5/Lock.active false", 7);
  EXPECT_THAT(timeline.svg({}, {}, 1.0),
              HasSubstr(">L7 expect .../Song5/Lock.active false</text>"));
}

TEST(Timeline, ThePageHoldsThePictureWithAZoom) {
  Timeline timeline;
  timeline.add(1.0, 60, Timeline::Mark::action, "press A", 1);
  const std::string page = timeline.html({}, {}, 1.0);
  EXPECT_THAT(page, HasSubstr("<!DOCTYPE html>"));
  EXPECT_THAT(page, HasSubstr("<svg xmlns="));
  EXPECT_THAT(page, HasSubstr("id=\"zoom\" type=\"range\""));
}

}  // namespace
}  // namespace bv
