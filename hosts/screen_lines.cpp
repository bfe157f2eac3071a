/*
 * Holds the verb rows of the screenshot and window lines, reads their words into typed commands
 * and writes the commands back as text. Nothing here draws or touches a window: a command is plain
 * data for a host to act on. The three verb functions hand out views of a single array, so what
 * each one offers follows from the order of its rows. The `inspector` line has a row and a text
 * form here, but its words are not read here.
 */
#include "hosts/screen_lines.h"

#include <array>
#include <limits>

#include "core/class_info.h"
#include "core/limits.h"
#include "script/script_words.h"

namespace bv {
namespace {

// The screenshot's row first: the window takes it too.
constexpr std::array<ScriptVerb, 7> screen_rows{{
    {"screenshot",
     "screenshot FILE",
     {"screenshot FILE", "the screen as drawn, as PNG"},
     {},
     false,
     Draws::always},
    {"window-snapshot",
     "window-snapshot FILE [WIDTH]",
     {"window-snapshot FILE [WIDTH]", "the whole window as drawn, overlays included"},
     {},
     false,
     Draws::always},
    {"window-tap", "window-tap X Y", {"window-tap X Y", "a tap through the window's own input"}},
    {"window-press",
     "window-press X Y",
     {"window-press X Y | window-release X Y", "the pointer down there / up there"}},
    {"window-release", "window-release X Y"},
    {"window-stats",
     "window-stats reset",
     {"window-stats reset|print", "measure frames from now / print their times"}},
    {"inspector", "inspector ...", {"inspector ...", "the inspector's actions (inspector.md)"}},
}};

// Gives nothing for a missing word, for one that is no integer and for one out of range; the
// caller tells the first case from the others by the word count. Zero passes here and is refused
// there.
std::optional<int> snapshot_width(const std::vector<std::string>& words) {
  const std::optional<std::int64_t> width =
      words.size() < 3 ? std::nullopt : parse_integer(words[2]);
  // The range is checked in 64 bits, before the cast: 4294967297 is refused instead of being cut
  // down to some other int.
  if (!width || *width < 0 || *width > std::numeric_limits<int>::max()) return std::nullopt;
  return static_cast<int>(*width);
}

// `release` leaves the switch for the final return, so every path returns a verb.
std::string_view pointer_verb(PointerLine::Kind kind) {
  switch (kind) {
    case PointerLine::Kind::tap:
      return "window-tap";
    case PointerLine::Kind::press:
      return "window-press";
    case PointerLine::Kind::release:
      break;
  }
  return "window-release";
}

}  // namespace

// Relies on the row order: a row put before the screenshot's would be handed out in its place, and
// window_verbs would then offer `screenshot`.
std::span<const ScriptVerb> screenshot_verbs() {
  return std::span(screen_rows).first(1);
}

std::span<const ScriptVerb> window_verbs() {
  return std::span(screen_rows).subspan(1);
}

std::span<const ScriptVerb> screenshot_and_window_verbs() {
  return screen_rows;
}

std::span<const std::string_view> window_query_prefixes() {
  static constexpr std::array<std::string_view, 2> prefixes{"window.", "inspector."};
  return prefixes;
}

// Leaves words[0] to the caller. An empty FILE is refused while reading, before a host tries to
// write to it.
Result<ScreenshotLine> parse_screenshot_line(const std::vector<std::string>& words) {
  if (words.size() != 2 || words[1].empty()) return Problem::invalid("screenshot takes one FILE");
  return ScreenshotLine{words[1]};
}

// Needs at least one word, since front() on an empty vector is undefined. `inspector` has no
// branch and ends at the last problem.
Result<WindowLine> parse_window_line(const std::vector<std::string>& words) {
  const std::string& command = words.front();
  if (command == "screenshot") {
    Result<ScreenshotLine> line = parse_screenshot_line(words);
    if (!line) return line.problem();
    return WindowLine{*std::move(line)};
  }
  if (command == "window-snapshot") {
    if (words.size() < 2 || words.size() > 3 || words[1].empty())
      return Problem::invalid("window-snapshot takes FILE and an optional WIDTH");
    const std::optional<int> width = snapshot_width(words);
    // Applies only when a WIDTH was written; with two words the width stays empty. value_or turns
    // an unreadable word into 0, so "abc" and "0" both fail the first test, and *width is read
    // only when there is a value.
    if (words.size() == 3 && (width.value_or(0) <= 0 || *width > largest_snapshot_side))
      return Problem::invalid("window-snapshot: WIDTH must be a whole number of pixels, 1 ... " +
                              std::to_string(largest_snapshot_side) + ", not \"" + words[2] + "\"");
    return WindowLine{SnapshotLine{words[1], width}};
  }
  if (command == "window-tap" || command == "window-press" || command == "window-release") {
    // Numbers are read only when there are exactly three words, so the one test below covers a
    // wrong count and a bad number alike. The point is not compared with the window's size.
    const std::optional<float> x = words.size() == 3 ? parse_float(words[1]) : std::nullopt;
    const std::optional<float> y = words.size() == 3 ? parse_float(words[2]) : std::nullopt;
    if (!x || !y) return Problem::invalid(command + " takes X Y, a screen point in pixels");
    const PointerLine::Kind kind = command == "window-tap"     ? PointerLine::Kind::tap
                                   : command == "window-press" ? PointerLine::Kind::press
                                                               : PointerLine::Kind::release;
    return WindowLine{PointerLine{kind, *x, *y}};
  }
  if (command == "window-stats") {
    if (words.size() != 2 || (words[1] != "reset" && words[1] != "print"))
      return Problem::invalid("window-stats takes reset or print");
    // The test above leaves just two words, so anything but reset is print.
    return WindowLine{StatsLine{words[1] == "reset"}};
  }
  return Problem::invalid("\"" + command + "\" is not a line of the window");
}

std::string text_of(const ScreenshotLine& line) {
  return "screenshot " + quoted_word(line.file);
}

std::string text_of(const WindowLine& line) {
  struct Text {
    // Picks the ScreenshotLine overload, an exact match, and so does not come back to this
    // function.
    std::string operator()(const ScreenshotLine& shot) const { return text_of(shot); }
    // WIDTH is written only if the line had one, so an absent width reads back as absent.
    std::string operator()(const SnapshotLine& shot) const {
      return "window-snapshot " + quoted_word(shot.file) +
             (shot.width ? " " + std::to_string(*shot.width) : std::string());
    }
    std::string operator()(const PointerLine& pointer) const {
      return std::string(pointer_verb(pointer.kind)) + " " + query_text(pointer.x) + " " +
             query_text(pointer.y);
    }
    std::string operator()(const StatsLine& stats) const {
      return stats.reset ? "window-stats reset" : "window-stats print";
    }
    // Adds no verb, unlike the others: the words must begin with `inspector` themselves for the
    // text to be a whole line. Each word is quoted on its own, which keeps the word boundaries.
    std::string operator()(const InspectorLine& inspector) const {
      std::string text;
      for (const std::string& word : inspector.words)
        text += (text.empty() ? "" : " ") + quoted_word(word);
      return text;
    }
  };
  return std::visit(Text{}, line);
}

}  // namespace bv
