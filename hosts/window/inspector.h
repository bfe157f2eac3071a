#pragma once
// Inspector: a developer's view into the running app, drawn with Dear ImGui beside the phone
// screen (`beatvolt run --inspect`, or F1). The window widens by the panel; the phone area keeps
// its size and scale and takes taps as before.
//
// Panels: the scene tree (own and in-hierarchy active state, toggled by a click; components;
// clones as they come; a search box keeps the objects whose name or classes hold its text), the
// selected object's fields (editor fields edited in place through the scene reader's checks and
// the field's own assign; a field a bound part writes every frame read-only, naming the part and
// what it shows; references as selectable paths), its
// commands, the class-wide values, the log tail (filter, errors highlighted, frame numbers; an
// error that names an object selects it), the simulated ad network (its switches act exactly as
// `ads` lines do; what is loaded and shown; the last requests and how they end), the share
// sheets with their images, and time (pause, one-frame steps, time scale 0.1x to 10x, frame
// statistics). An action that fails says why beside its control, naming it, for as long as that
// holds. The selected object is outlined on the phone screen; Ctrl-click (or Alt-click) on the
// phone screen selects the object under the pointer.
//
// Closed, it costs the window's frame one check and makes nothing: ImGui starts when it first
// opens. Script lines (`inspector ...`) and queries (`inspector.*`) drive the same actions as
// the panels, for tests. Main loop only.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "hosts/window/frame_meter.h"
#include "hosts/window/inspector_problems.h"
#include "hosts/window/window_host.h"
#include "render/overlay_painter.h"
#include "script/line_record.h"
#include "script/scenario_extension.h"

namespace bv {

class ImGuiHost;
class Runtime;
class SimAdNetwork;
class SimShareService;
class InspectorView;

// The log panel's lines: the last ones, with their frames.
class LogTail {
 public:
  static constexpr std::size_t capacity = 500;

  struct Line {
    std::int64_t frame = 0;
    std::string text;
    bool error = false;
  };

  void add(std::int64_t frame, std::string_view text);
  const std::deque<Line>& lines() const { return m_lines; }
  std::size_t errors() const;

 private:
  std::deque<Line> m_lines;
};

// The path of the object an engine error names ("Error: c5 on Main/Songs/Song5/Timer: ..."),
// without the scene's name: "Songs/Song5/Timer"; nothing when the line names none.
std::optional<std::string> path_named_by(std::string_view log_line);

class Inspector final : public WindowEventTap, public WindowPanel, public OverlayLayer {
 public:
  static constexpr int panel_width = 560;  // window pixels

  Inspector(Runtime& runtime, WindowHost& host, SimAdNetwork& network, SimShareService& share);
  ~Inspector() override;
  Inspector(const Inspector&) = delete;
  Inspector& operator=(const Inspector&) = delete;

  // The log the panel shows (the session's record); read as lines arrive.
  void set_log(const LineRecord* log) { m_log = log; }

  void set_open(bool open);
  bool is_open() const { return m_open; }
  bool ui_started() const { return m_imgui != nullptr; }
  // After each window frame: new log lines, and the frame's statistics while open.
  void after_frame(const FrameSample& sample);

  // Hears each change the panels (or `inspector` lines) made to the app, as the scenario line
  // that makes it: "deactivate PATH", "set PATH:Class.field VALUE", "call PATH Class.Method ARG",
  // "ads fill off".
  void set_change_observer(std::function<void(const std::string& line)> observer) {
    m_changed = std::move(observer);
  }

  // What the panels do; each is done, or fails with why it could not be.
  Result<> select(std::string_view path);
  void select(const SceneObject* object);
  SceneObject* selected() const { return m_selected.get(); }
  Result<> toggle_active(std::string_view path);
  Result<> set_field(std::string_view class_name, std::string_view field_name,
                     std::string_view value);
  Result<> call(std::string_view class_name, std::string_view command_name,
                std::string_view argument);
  // Exactly as the script line `ads WORDS...` would (words[0] is "ads").
  LineOutcome ads_line(const std::vector<std::string>& words);
  void pause();
  void resume();
  void step(int frames);
  void set_time_scale(float scale);
  // The panel's text height in pixels, 10 ... 40 (17 at start).
  void set_text_size(float pixels);
  float text_size() const { return m_text_size; }

  const LogTail& log_tail() const { return m_tail; }
  // The log panel shows the lines holding this text (all when empty).
  void set_log_filter(std::string filter) { m_log_filter = std::move(filter); }
  const std::string& log_filter() const { return m_log_filter; }
  bool shown_in_log(const LogTail::Line& line) const;
  // The tree shows the objects whose name or a component's class holds this text (any case), with
  // the objects above them; all when empty.
  void set_search(std::string text) { m_search = std::move(text); }
  const std::string& search() const { return m_search; }
  bool matches_search(const SceneObject& object) const;
  // It matches, or an object below it does.
  bool search_shows(const SceneObject& object) const;
  // Why the last action on each control failed, while it holds.
  const InspectorProblems& problems() const { return m_problems; }
  FrameSummary frame_summary() const { return m_meter.summary(); }
  Runtime& runtime() const { return *m_runtime; }
  SimAdNetwork& network() const { return *m_network; }
  SimShareService& share() const { return *m_share; }
  const FrameTimeControl& time_control() const { return m_host->time_control(); }

  // The `inspector ...` lines and `inspector.*` queries.
  Result<> check_line(const std::vector<std::string>& words) const;
  LineOutcome run_line(const std::vector<std::string>& words);
  std::optional<std::string> query(std::string_view name) const;

  // WindowEventTap
  bool takes(const SDL_Event& event, std::optional<Vec2> screen_point) override;
  // WindowPanel
  void draw() override;
  void draw_again() override;
  // OverlayLayer: the selected object's outline on the phone screen.
  TapRegions draw(OverlayPainter& painter, double now_seconds) override;
  void tapped(OverlayAction /*action*/) override {}

 private:
  Component* component_of_selected(std::string_view class_name) const;
  Result<> set_field_of_selected(std::string_view class_name, std::string_view field_name,
                                 std::string_view value);
  Result<> call_on_selected(std::string_view class_name, std::string_view command_name,
                            std::string_view argument);
  // Keeps a failure's problem beside the control `key` names; a success clears the control's.
  void note(const std::string& key, std::string control, const Result<>& outcome,
            std::function<bool()> holds);
  // A problem that lasts while the same object (or none) is selected.
  std::function<bool()> while_selected() const;
  void read_new_log_lines();

  Runtime* m_runtime;
  WindowHost* m_host;
  SimAdNetwork* m_network;
  SimShareService* m_share;
  const LineRecord* m_log = nullptr;
  std::size_t m_log_read = 0;
  bool m_open = false;
  Ref<SceneObject> m_selected;
  std::string m_log_filter;
  std::string m_search;
  InspectorProblems m_problems;
  std::function<void(const std::string&)> m_changed;
  std::int64_t m_paused_at_frame = 0;
  float m_text_size = 17.0f;
  LogTail m_tail;
  FrameMeter m_meter;
  std::unique_ptr<ImGuiHost> m_imgui;  // made on first open
  std::unique_ptr<InspectorView> m_view;
};

}  // namespace bv
