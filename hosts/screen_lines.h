#pragma once
// The screen's lines as the language knows them, in every build, so that a session without them
// can say why: `screenshot FILE` (a host that draws: headless offscreen, or the window), and the
// window's own `window-*` and `inspector` lines; their rows in the verb table and their reading
// into typed commands, written back from them. Pure.
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "core/result.h"
#include "script/script_verb.h"

namespace bv {

struct ScreenshotLine {
  std::string file;
};
// `window-snapshot FILE [WIDTH]`: the whole window as drawn, scaled to WIDTH pixels across.
struct SnapshotLine {
  std::string file;
  std::optional<int> width;
};
// `window-tap X Y`, `window-press X Y`, `window-release X Y`.
struct PointerLine {
  enum class Kind { tap, press, release } kind = Kind::tap;
  float x = 0.0f;
  float y = 0.0f;
};
// `window-stats reset|print`.
struct StatsLine {
  bool reset = true;
};
// `inspector ...`: the inspector reads its own words (hosts/window/inspector.h).
struct InspectorLine {
  std::vector<std::string> words;
};
using WindowLine =
    std::variant<ScreenshotLine, SnapshotLine, PointerLine, StatsLine, InspectorLine>;

std::span<const ScriptVerb> screenshot_verbs();
// The window's own lines: window-snapshot, window-tap, window-press, window-release,
// window-stats, inspector.
std::span<const ScriptVerb> window_verbs();
// Both, for the window, which takes `screenshot` too.
std::span<const ScriptVerb> screenshot_and_window_verbs();
// The window's queries: "window.", and the inspector's "inspector.".
std::span<const std::string_view> window_query_prefixes();

// words[0] is "screenshot".
Result<ScreenshotLine> parse_screenshot_line(const std::vector<std::string>& words);
// words[0] is "screenshot" or one of the window's verbs but "inspector".
Result<WindowLine> parse_window_line(const std::vector<std::string>& words);

std::string text_of(const ScreenshotLine& line);
std::string text_of(const WindowLine& line);

}  // namespace bv
