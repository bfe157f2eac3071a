/*
 * Carries out the inspector's actions on the running app, draws its panel and outline, and answers
 * queries about its state. A script line enters at run_line, which checks it and then calls the
 * public method for its verb. Methods that can fail hand their outcome to note, with a test of how
 * long the failure holds. Successful edits are passed to m_changed as scenario lines. Pause,
 * pending steps and time scale live in the host's time_control, while selection, log tail and
 * problems live here. set_open must have made m_imgui and m_view before the host calls takes or
 * draw.
 */
#include "hosts/window/inspector.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>

#include "core/scene_object.h"
#include "engine/driven_fields.h"
#include "engine/live_edit.h"
#include "engine/runtime.h"
#include "engine/scene_walk.h"
#include "hosts/scenario_controls.h"
#include "hosts/window/imgui_host.h"
#include "hosts/window/inspector_view.h"
#include "input/hit_testing.h"
#include "script/scenario_inspect.h"
#include "script/script_command.h"
#include "script/script_words.h"
#include "sim/sim_ad_network.h"

namespace bv {
namespace {

constexpr float min_time_scale = 0.1f;
constexpr float max_time_scale = 10.0f;

// The class names the field, so its value is read as a `set` line's is, before the scene is: only
// what the scene lacks (the selection, its component) waits for the line to run.
Result<> check_set(const Registry& registry, const ClassMember& named, std::string_view value) {
  const std::string class_name(named.class_name);
  const std::string field_name(named.member);
  const ClassInfo* info = registry.find(class_name);
  // Each test needs the one before it: the field is looked up in the class found here, and the
  // value is read by that field's type. A misspelt class is therefore reported before a misspelt
  // field.
  if (info == nullptr) {
    return Problem::invalid("inspector set: unknown class \"" + class_name + "\"" +
                            did_you_mean(class_name, class_names(registry)));
  }
  const FieldInfo* field = info->find_field(field_name);
  if (field == nullptr) {
    std::vector<std::string> known;
    for (const FieldInfo& each : info->fields) known.push_back(each.name);
    return Problem::invalid("inspector set: " + info->name + " has no field \"" + field_name +
                            "\"" + did_you_mean(field_name, known));
  }
  if (!editable_in_place(*field)) {
    return Problem::invalid("inspector set: " + info->name + "." + field->name +
                            " is not a flag, number, text or colour edited in place");
  }
  // The value is read only to learn whether it can be, and the result is dropped.
  // set_field_of_selected hands the same text to set_field_from_text when the line runs.
  if (Result<FieldValue> read = field_value_from_text(*field, value, registry); !read)
    return Problem::invalid("inspector set " + info->name + "." + field->name + ": " +
                            read.problem().what);
  return {};
}
// check_line refuses a larger N, and run_line casts N to int on the strength of that. This bound
// must stay within int's range.
constexpr std::int64_t max_step_frames = longest_run_frames;  // as a frames line
constexpr Color outline_colour{0xff, 0xc8, 0x00, 0xff};
constexpr float outline_pixels = 6.0f;

// The Ads panel's name for the control that does what `ads ACTION` does.
std::string ads_control_name(const std::string& action) {
  // This is only the name shown with a problem; note's key keeps the action word itself. An action
  // not listed goes by its own word, so a failed `ads fill off` is reported under "fill".
  if (action == "reward") return "Reward";
  if (action == "close") return "Close";
  if (action == "leave") return "Leave";
  if (action == "network") return "online";
  return action;
}

}  // namespace

// The oldest line goes before the new one is added, so the tail never holds more than capacity:
// with 500 lines kept, the next one pushes out the first. Whether a line is an error is settled
// once, here, by its first five letters, case included.
void LogTail::add(std::int64_t frame, std::string_view text) {
  if (m_lines.size() == capacity) m_lines.pop_front();
  m_lines.push_back({frame, std::string(text), text.starts_with("Error")});
}

// Counts only the lines still kept, so the number falls when an old error line is pushed out of
// the tail.
std::size_t LogTail::errors() const {
  return static_cast<std::size_t>(
      std::count_if(m_lines.begin(), m_lines.end(), [](const Line& line) { return line.error; }));
}

std::optional<std::string> path_named_by(std::string_view log_line) {
  // The engine's form: "Error: CLASS on SCENE/PATH: WHAT".
  const std::size_t on = log_line.find(" on ");
  // Testing for npos here also guards the substr below, which would otherwise start at a wrapped
  // offset.
  if (!log_line.starts_with("Error") || on == std::string_view::npos) return std::nullopt;
  // Traced with "Error: c5 on Main/Songs/Song5/Timer: late": " on " is at 9, so rest starts at 13,
  // with "Main". Its first colon, at 22, cuts off the message, and its first slash, at 4, ends the
  // scene's name. What remains is "Songs/Song5/Timer".
  std::string_view rest = log_line.substr(on + 4);
  const std::size_t colon = rest.find(':');
  if (colon == std::string_view::npos) return std::nullopt;
  rest = rest.substr(0, colon);
  const std::size_t slash = rest.find('/');
  // A scene with no path after it, as in "Main" or "Main/", names no object.
  if (slash == std::string_view::npos || slash + 1 == rest.size()) return std::nullopt;
  return std::string(rest.substr(slash + 1));
}

Inspector::Inspector(Runtime& runtime, WindowHost& host, SimAdNetwork& network,
                     SimShareService& share)
    : m_runtime(&runtime), m_host(&host), m_network(&network), m_share(&share) {}

// The host holds plain pointers to this object as panel and event tap. Both are cleared here,
// before the members they would use are destroyed, so the host must outlive the inspector.
Inspector::~Inspector() {
  m_host->set_panel(nullptr);
  m_host->window().set_event_tap(nullptr);
}

// ImGui and the view are made before the host is given this object, because draw and takes use
// them without a null check. Closing keeps both, so opening again reuses them, and asking for the
// state it already has does nothing.
void Inspector::set_open(bool open) {
  if (open == m_open) return;
  m_open = open;
  // The pause is the inspector's: closed, nothing on screen would say the app is frozen.
  if (!open) resume();
  if (open && !m_imgui) {
    m_imgui = std::make_unique<ImGuiHost>(m_host->window().renderer());
    // A text size set before the first opening was only stored in m_text_size; this is where it
    // reaches ImGui.
    m_imgui->set_text_size(m_text_size);
    m_view = std::make_unique<InspectorView>(m_host->window().renderer());
  }
  m_host->window().set_side_panel(open ? panel_width : 0);
  m_host->set_panel(open ? this : nullptr);
  m_host->window().set_event_tap(open ? this : nullptr);
}

// The log and the problems are followed while closed too, so their queries keep answering. Only
// the frame samples depend on being open, so the statistics leave out frames that passed while
// closed.
void Inspector::after_frame(const FrameSample& sample) {
  read_new_log_lines();
  m_problems.settle();
  if (m_open) m_meter.add(sample);
}

void Inspector::read_new_log_lines() {
  // m_log_read is an index into the whole record and is kept between calls, so each line enters
  // the tail once. If it stands at 10 and the record now starts at 50, reading goes on from 50.
  if (m_log == nullptr) return;
  // Lines the record no longer keeps (thousands in one frame) are skipped.
  for (m_log_read = std::max(m_log_read, m_log->first_kept()); m_log_read < m_log->size();
       ++m_log_read) {
    const RecordedLine& line = m_log->line(m_log_read);
    m_tail.add(line.frame, line.text);
  }
}

void Inspector::note(const std::string& key, std::string control, const Result<>& outcome,
                     std::function<bool()> holds) {
  // The key joins the action and its target, so "select A" and "toggle A" are separate entries: a
  // toggle that succeeds does not clear a failed select of the same path.
  if (!outcome)
    m_problems.report(key, {std::move(control), outcome.problem().what, std::move(holds)});
  else
    m_problems.clear(key);
}

std::function<bool()> Inspector::while_selected() const {
  // The old address is only compared, never followed, so it does no harm if that object is gone.
  // With nothing selected it is null, and the problem lasts until something is selected. Capturing
  // `this` is sound because the tests are stored in m_problems, a member.
  return [this, was = m_selected.get()] { return m_selected.get() == was; };
}

// An object that is not there stays a problem until one is there under that path.
Result<> Inspector::select(std::string_view path) {
  SceneObject* object = m_runtime->world().find(path);
  Result<> selected;
  if (object == nullptr)
    selected = Problem::failed("no object at \"" + std::string(path) + "\"");
  else
    select(object);
  // A failed select leaves the earlier selection in place. The test looks the path up afresh each
  // time and owns a copy of it, since it is kept after the caller's string_view may have ended.
  note("select " + std::string(path), std::string(path), selected,
       [this, at = std::string(path)] { return m_runtime->world().find(at) == nullptr; });
  return selected;
}

void Inspector::select(const SceneObject* object) {
  // Null clears the selection. The cast is needed because callers may hold a const object while
  // m_selected refers to one that can be edited.
  m_selected = object != nullptr ? ref_to(*const_cast<SceneObject*>(object)) : Ref<SceneObject>{};
}

Result<> Inspector::toggle_active(std::string_view path) {
  SceneObject* object = m_runtime->world().find(path);
  Result<> found;
  if (object == nullptr) found = Problem::failed("no object at \"" + std::string(path) + "\"");
  note("toggle " + std::string(path), std::string(path), found,
       [this, at = std::string(path)] { return m_runtime->world().find(at) == nullptr; });
  if (!found) return found;
  // Flips the object's own flag, not its state in the hierarchy: under an inactive parent the flag
  // changes though the object stays inactive.
  object->set_active(!object->active_self());
  // Read after the change, so the line states the result and not a toggle: an object that was
  // active gives "deactivate PATH", which has the same effect however often it is run.
  if (m_changed)
    m_changed((object->active_self() ? "activate " : "deactivate ") + quoted_word(object->path()));
  return {};
}

Component* Inspector::component_of_selected(std::string_view class_name) const {
  SceneObject* object = m_selected.get();
  return object != nullptr ? object->find_component(class_name) : nullptr;
}

Result<> Inspector::set_field(std::string_view class_name, std::string_view field_name,
                              std::string_view value) {
  const std::string control = std::string(class_name) + "." + std::string(field_name);
  Result<> set = set_field_of_selected(class_name, field_name, value);
  note("field " + control, control, set, while_selected());
  return set;
}

Result<> Inspector::set_field_of_selected(std::string_view class_name, std::string_view field_name,
                                          std::string_view value) {
  // The checks run from selection to component to field to driver, and each failure returns before
  // anything is written. The observer hears of the edit only after the value has been accepted.
  if (!m_selected) return Problem::failed("no object is selected");
  Component* component = component_of_selected(class_name);
  if (component == nullptr)
    return Problem::failed(m_selected->path() + " has no " + std::string(class_name) +
                           " component");
  const FieldInfo* field = component->class_info().find_field(field_name);
  if (field == nullptr)
    return Problem::failed(std::string(class_name) + " has no field '" + std::string(field_name) +
                           "'");
  // Its part would write it back after this very frame: the edit belongs to what it shows.
  if (const std::optional<FieldDriver> driver = driver_of_field(*component, field_name)) {
    return Problem::failed("driven by " + driven_by_text(*driver) +
                           ", every frame: edit that instead");
  }
  if (const Result<> edited = set_field_from_text(*component, *field, value, m_runtime->registry());
      !edited)
    return Problem::failed(edited.problem().what);
  if (m_changed) {
    // Path, class and field form one word: for the object Songs/Song5, class Timer, field left and
    // value 3 the line is `set`, then Songs/Song5:Timer.left, then 3, each of the last two passed
    // through quoted_word.
    m_changed("set " +
              quoted_word(m_selected->path() + ":" + std::string(class_name) + "." +
                          std::string(field_name)) +
              " " + quoted_word(value));
  }
  return {};
}

Result<> Inspector::call(std::string_view class_name, std::string_view command_name,
                         std::string_view argument) {
  const std::string control = std::string(class_name) + "." + std::string(command_name);
  // The selection before the command, which may destroy the object.
  std::function<bool()> holds = while_selected();
  Result<> called = call_on_selected(class_name, command_name, argument);
  note("call " + control, control, called, std::move(holds));
  return called;
}

Result<> Inspector::call_on_selected(std::string_view class_name, std::string_view command_name,
                                     std::string_view argument) {
  if (!m_selected) return Problem::failed("no object is selected");
  Component* component = component_of_selected(class_name);
  if (component == nullptr)
    return Problem::failed(m_selected->path() + " has no " + std::string(class_name) +
                           " component");
  const CommandInfo* command = component->class_info().find_command(command_name);
  if (command == nullptr)
    return Problem::failed(std::string(class_name) + " has no command '" +
                           std::string(command_name) + "'");
  if (const std::optional<FieldDriver> driver = driver_of_command(*component, command_name))
    return Problem::failed("writes what is driven by " + driven_by_text(*driver) +
                           ", every frame: edit that instead");
  // A command that takes no argument gets this default, and any text given with it is ignored and
  // left out of the observer's line.
  CommandArg arg;
  if (command->arg != ArgKind::none) {
    std::optional<CommandArg> parsed = parse_argument(command->arg, argument);
    if (!parsed)
      return Problem::failed(std::string(command_name) + ": \"" + std::string(argument) +
                             "\" is not its argument");
    arg = std::move(*parsed);
  }
  const std::string path = m_selected->path();  // before the command, which may destroy it
  // After this call neither component nor m_selected can be relied on, so what follows uses the
  // saved path. Success means that the command was called; nothing is read back about what it did.
  m_runtime->call(*component, *command, arg);
  if (m_changed) {
    m_changed("call " + quoted_word(path) + " " + std::string(class_name) + "." +
              std::string(command_name) +
              (command->arg != ArgKind::none ? " " + quoted_word(argument) : ""));
  }
  return {};
}

LineOutcome Inspector::ads_line(const std::vector<std::string>& words) {
  const Result<AdsLine> line = parse_ads_line(words);
  LineOutcome outcome = line ? run_ads_line(*m_network, *line) : LineOutcome(line.problem());
  // The user's actions fail for what is on screen: the problem lasts while that does.
  const std::string action = words.size() > 1 ? words[1] : "";
  // The value of showing() is taken after the line has run. A failed action stays listed until
  // that value changes or the same action succeeds.
  note("ads " + action, ads_control_name(action),
       outcome ? Result<>() : Result<>(outcome.problem()),
       [this, showing = m_network->showing()] { return m_network->showing() == showing; });
  // A successful outcome implies that the line was parsed, so reading *line is valid here.
  if (outcome && m_changed) m_changed(text_of(*line));
  return outcome;
}

void Inspector::pause() {
  // Pausing again keeps the first frame number, which matters because step calls pause each time.
  // Paused at frame 100 and then stepped to 103, `inspector.frames_paused` gives 3.
  if (!m_host->time_control().paused) m_paused_at_frame = m_runtime->frame();
  m_host->time_control().paused = true;
}

bool Inspector::matches_search(const SceneObject& object) const {
  if (m_search.empty()) return true;
  // Compares byte by byte without regard to case. The casts matter: std::tolower is undefined for
  // a negative char, which bytes beyond ASCII can be.
  const auto holds = [this](std::string_view text) {
    return std::search(text.begin(), text.end(), m_search.begin(), m_search.end(),
                       [](char a, char b) {
                         return std::tolower(static_cast<unsigned char>(a)) ==
                                std::tolower(static_cast<unsigned char>(b));
                       }) != text.end();
  };
  if (holds(object.name())) return true;
  return std::any_of(object.components().begin(), object.components().end(),
                     [&](const auto& component) {
                       return !component->is_destroyed() && holds(component->class_info().name);
                     });
}

bool Inspector::search_shows(const SceneObject& object) const {
  if (m_search.empty() || matches_search(object)) return true;
  // Looks down the whole subtree, so the objects leading to a match stay visible: a search that
  // matches only Songs/Song5/Timer still shows Songs and Song5. Destroyed children are skipped
  // with all below them.
  return std::any_of(object.children().begin(), object.children().end(), [this](const auto& child) {
    return !child->is_destroyed() && search_shows(*child);
  });
}

bool Inspector::shown_in_log(const LogTail::Line& line) const {
  // Unlike the tree's search, this minds case: the filter "error" does not match a line on account
  // of its leading "Error".
  return m_log_filter.empty() || line.text.find(m_log_filter) != std::string::npos;
}

void Inspector::resume() {
  m_host->time_control().paused = false;
  // Steps not yet run are dropped, or they would still be pending at the next pause.
  m_host->time_control().steps = 0;
}

void Inspector::step(int frames) {
  pause();
  // Steps add up: two requests for one frame before the host runs any leave two pending. A
  // negative count adds nothing, though the app is still paused.
  m_host->time_control().steps += std::max(0, frames);
}

void Inspector::set_text_size(float pixels) {
  // The same limits stand in ImGuiHost::set_text_size and in check_line, so a new range has to be
  // set in all three.
  m_text_size = std::clamp(pixels, 10.0f, 40.0f);
  if (m_imgui) m_imgui->set_text_size(m_text_size);
}

void Inspector::set_time_scale(float scale) {
  m_host->time_control().scale = std::clamp(scale, min_time_scale, max_time_scale);
}

bool Inspector::takes(const SDL_Event& event, std::optional<Vec2> screen_point) {
  if (!m_open) return false;
  // ImGui is given each event while open, even one over the phone screen. The return value only
  // says whether the event is kept from the app.
  m_imgui->process(event);
  switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
      if (!screen_point) return true;  // on the panel
      // SDL's mouse button event carries no modifier keys, so their present state is asked for.
      // Returning true keeps this press from also being a tap in the app.
      if ((SDL_GetModState() & (KMOD_CTRL | KMOD_ALT)) != 0) {
        select(topmost_object_at(m_runtime->world(), *screen_point));
        return true;
      }
      return false;
    case SDL_MOUSEMOTION:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEWHEEL:
      // Over the phone screen these go to the app. Over the panel they are kept only if ImGui
      // wants the pointer, so a release can still reach the app when a drag from the phone ends
      // there.
      return !screen_point && m_imgui->wants_pointer();
    case SDL_KEYDOWN:
      // F1 always reaches the window; other keys go to a text being typed.
      return event.key.keysym.sym != SDLK_F1 && m_imgui->wants_keyboard();
    case SDL_TEXTINPUT:
      // Typed text is kept for as long as the inspector is open, whether or not a text box has the
      // focus.
      return true;
    default:
      return false;
  }
}

void Inspector::draw() {
  // The view's widgets must come between these two calls, as ImGui takes them only inside a frame.
  // begin_frame also feeds it the events that takes has queued.
  m_imgui->begin_frame();
  m_view->draw(*this, m_host->window().phone_area());
  m_imgui->end_frame();
}

void Inspector::draw_again() {
  m_imgui->draw_again();
}

TapRegions Inspector::draw(OverlayPainter& painter, double /*now_seconds*/) {
  const SceneObject* object = m_open ? m_selected.get() : nullptr;
  if (object == nullptr || !object->active_in_hierarchy() || object->rect_layout() == nullptr)
    return {};
  const Vec2 at = screen_position(*object);
  const Vec2 size = object->rect_layout()->size();
  const float edge = outline_pixels;
  // The frame lies just outside the object, and the top and bottom bars cover the corners so the
  // side bars need not. For an object at (100, 200) of size 50 by 20, the top bar is at (94, 194),
  // 62 by 6, and the right bar at (150, 200), 6 by 20.
  painter.fill_rect({at.x - edge, at.y - edge, size.x + 2 * edge, edge}, outline_colour);
  painter.fill_rect({at.x - edge, at.y + size.y, size.x + 2 * edge, edge}, outline_colour);
  painter.fill_rect({at.x - edge, at.y, edge, size.y}, outline_colour);
  painter.fill_rect({at.x + size.x, at.y, edge, size.y}, outline_colour);
  return {};
}

Result<> Inspector::check_line(const std::vector<std::string>& words) const {
  const std::string usage =
      "inspector takes open, close, select PATH, toggle PATH, set Class.field VALUE, call "
      "Class.Command [ARG], ads ..., filter TEXT, search TEXT, pause, resume, step [N], scale X or "
      "text-size PX";
  if (words.size() < 2) return Problem::invalid(usage);
  const std::string& verb = words[1];
  const std::size_t count = words.size();
  if (verb == "open" || verb == "close" || verb == "pause" || verb == "resume") {
    if (count != 2) return Problem::invalid("inspector " + verb + " takes nothing more");
  } else if (verb == "select" || verb == "toggle") {
    if (count != 3) return Problem::invalid("inspector " + verb + " takes one PATH");
  } else if (verb == "filter") {
    if (count != 3)
      return Problem::invalid("inspector filter takes one TEXT (\"\" shows every line)");
  } else if (verb == "search") {
    if (count != 3)
      return Problem::invalid("inspector search takes one TEXT (\"\" shows every object)");
  } else if (verb == "set") {
    // The word count is tested before words[2] is read. Only the class, field and value are
    // checked, against the registry; whether the selection has that component is found when the
    // line runs.
    const std::optional<ClassMember> named =
        count == 4 ? split_class_member(words[2]) : std::nullopt;
    if (!named) return Problem::invalid("inspector set takes Class.field VALUE");
    return check_set(m_runtime->registry(), *named, words[3]);
  } else if (verb == "call") {
    if ((count != 3 && count != 4) || !split_class_member(words[2]))
      return Problem::invalid("inspector call takes Class.Command and an optional ARG");
  } else if (verb == "ads") {
    // Drops "inspector", so that the rest begins with "ads" as parse_ads_line is given it in
    // ads_line.
    const std::vector<std::string> ads(words.begin() + 1, words.end());
    if (Result<AdsLine> checked = parse_ads_line(ads); !checked)
      return Problem::invalid("inspector " + checked.problem().what);
  } else if (verb == "step") {
    if (count > 3) return Problem::invalid("inspector step takes an optional N");
    if (count == 3) {
      // Fractions are refused because cutting them off changes them: 2.5 becomes 2. Zero is
      // refused as well, since a step line has to ask for at least one frame.
      const std::optional<double> frames = parse_number(words[2]);
      // Compared as a double first: a cast of a value past int's range is undefined.
      if (!frames || *frames < 1 || *frames > max_step_frames || std::trunc(*frames) != *frames)
        return Problem::invalid("inspector step: N must be a whole number of frames, 1 ... " +
                                std::to_string(max_step_frames));
    }
  } else if (verb == "scale") {
    const std::optional<double> scale = count == 3 ? parse_number(words[2]) : std::nullopt;
    if (!scale || *scale < min_time_scale || *scale > max_time_scale)
      return Problem::invalid("inspector scale takes a time scale from 0.1 to 10");
  } else if (verb == "text-size") {
    const std::optional<double> size = count == 3 ? parse_number(words[2]) : std::nullopt;
    if (!size || *size < 10 || *size > 40)
      return Problem::invalid("inspector text-size takes a height in pixels from 10 to 40");
  } else {
    return Problem::invalid(usage);
  }
  return {};
}

LineOutcome Inspector::run_line(const std::vector<std::string>& words) {
  // The lines below read words[2] and words[3] and unwrap optionals with no test of their own.
  // They rely on this check, so a new verb needs a branch in both functions.
  if (Result<> checked = check_line(words); !checked) return checked.problem();
  const std::string& verb = words[1];
  Result<> done;
  if (verb == "open" || verb == "close") {
    set_open(verb == "open");
  } else if (verb == "select") {
    done = select(words[2]);
  } else if (verb == "toggle") {
    done = toggle_active(words[2]);
  } else if (verb == "filter") {
    set_log_filter(words[2]);
  } else if (verb == "search") {
    set_search(words[2]);
  } else if (verb == "set") {
    const ClassMember field = *split_class_member(words[2]);
    done = set_field(field.class_name, field.member, words[3]);
  } else if (verb == "call") {
    const ClassMember command = *split_class_member(words[2]);
    done = call(command.class_name, command.member, words.size() == 4 ? words[3] : "");
  } else if (verb == "ads") {
    // Returns the ads outcome as it is, without the "inspector VERB" prefix that other failures
    // get below.
    return ads_line({words.begin() + 1, words.end()});
  } else if (verb == "pause") {
    pause();
  } else if (verb == "resume") {
    resume();
  } else if (verb == "step") {
    step(words.size() == 3 ? static_cast<int>(*parse_number(words[2])) : 1);
  } else if (verb == "scale") {
    set_time_scale(static_cast<float>(*parse_number(words[2])));
  } else if (verb == "text-size") {
    set_text_size(static_cast<float>(*parse_number(words[2])));
  }
  // Only select, toggle, set and call can leave a failure here; the other verbs that reach this
  // point cannot fail once checked.
  if (!done) return Problem::failed("inspector " + verb + ": " + done.problem().what);
  return {};
}

// An empty optional means that the name is not one of these queries. A known query with nothing to
// report answers "none" or a zero instead.
std::optional<std::string> Inspector::query(std::string_view name) const {
  if (name == "inspector.open") return query_text(m_open);
  if (name == "inspector.selected") return m_selected ? m_selected->path() : "none";
  if (name == "inspector.paused") return query_text(m_host->time_control().paused);
  if (name == "inspector.scale") return query_text(m_host->time_control().scale);
  if (name == "inspector.text_size") return query_text(m_text_size);
  if (name == "inspector.frames_paused") {
    return std::to_string(m_host->time_control().paused ? m_runtime->frame() - m_paused_at_frame
                                                        : 0);
  }
  if (name == "inspector.problems") return m_problems.text();
  if (name == "inspector.search.matches") {
    std::size_t matches = 0;
    // A lambda cannot name itself, so it is passed to itself to recurse. It counts the objects
    // that match, not the parents shown for their sake, and with an empty search it counts every
    // object not destroyed.
    const auto count = [&](const auto& self, const SceneObject& object) -> void {
      if (object.is_destroyed()) return;
      matches += matches_search(object) ? 1 : 0;
      for (const auto& child : object.children()) self(self, *child);
    };
    for (const auto& root : m_runtime->world().roots()) count(count, *root);
    return std::to_string(matches);
  }
  if (name == "inspector.log.lines") return std::to_string(m_tail.lines().size());
  if (name == "inspector.log.errors") return std::to_string(m_tail.errors());
  if (name == "inspector.log.shown" || name == "inspector.log.last_shown") {
    std::size_t shown = 0;
    const LogTail::Line* last = nullptr;
    // One pass serves both queries: lines run from oldest to newest, so `last` ends on the newest
    // line that passes the filter.
    for (const LogTail::Line& line : m_tail.lines()) {
      if (!shown_in_log(line)) continue;
      ++shown;
      last = &line;
    }
    if (name == "inspector.log.shown") return std::to_string(shown);
    return last != nullptr ? last->text : "none";
  }
  if (name == "inspector.log.last_error") {
    // Goes from the newest line back and ignores the filter, so it may name an error that the
    // panel is not showing.
    for (auto it = m_tail.lines().rbegin(); it != m_tail.lines().rend(); ++it) {
      if (it->error) return it->text;
    }
    return "none";
  }
  return std::nullopt;
}

}  // namespace bv
