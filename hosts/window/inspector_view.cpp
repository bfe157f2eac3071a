/*
 * Redraws the inspector from current state on each call, in the strip to the right of the phone
 * screen. Widgets mostly edit short-lived copies; when one reports a change, the new value goes to
 * the Inspector, and later draws show what came of it. Returned results are dropped: a failure
 * appears because problem_beside looks it up by key, so the keys built here must match those the
 * Inspector reports under. A panel's code runs only while its tab is open, and the Scene tab draws
 * the tree before the fields of the selected object.
 */
#include "hosts/window/inspector_view.h"

#include <imgui.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <string>

#include "core/field_traits.h"
#include "core/scene_object.h"
#include "engine/driven_fields.h"
#include "engine/live_edit.h"
#include "engine/runtime.h"
#include "hosts/window/inspector.h"
#include "image/png_decoder.h"
#include "sim/sim_ad_network.h"
#include "sim/sim_share_service.h"

namespace bv {
namespace {

const ImVec4 error_colour{1.0f, 0.45f, 0.4f, 1.0f};
const ImVec4 dim_colour{0.6f, 0.6f, 0.6f, 1.0f};
const ImVec4 driven_colour{0.55f, 0.75f, 1.0f, 1.0f};

// Keeps at most N - 1 bytes so that the terminator fits: 300 bytes copied into a buffer of 256
// keep the first 255. N must be at least 1, or N - 1 would wrap round.
template <std::size_t N>
void copy_text(std::array<char, N>& buffer, const std::string& text) {
  const std::size_t count = std::min(text.size(), N - 1);
  std::memcpy(buffer.data(), text.data(), count);
  buffer[count] = '\0';
}

// The walk starts at the parent, so an object does not count as its own ancestor.
bool has_ancestor(const SceneObject& object, const SceneObject& ancestor) {
  for (const SceneObject* up = object.parent(); up != nullptr; up = up->parent()) {
    if (up == &ancestor) return true;
  }
  return false;
}

// Polls with a zero wait, so the frame is not held up while the image is being encoded. valid()
// has to come first, because waiting on a future with no shared state is undefined.
bool is_ready(const SharedSheet& sheet) {
  return sheet.png.valid() &&
         sheet.png.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

}  // namespace

void InspectorView::driven_note(Inspector& inspector, const char* what, const FieldDriver& driver) {
  ImGui::Indent();
  // A wrap position of 0 wraps the text at the window's right edge.
  ImGui::PushTextWrapPos(0.0f);
  ImGui::TextColored(driven_colour, "%s is driven by %s", what, driven_by_text(driver).c_str());
  ImGui::PopTextWrapPos();
  // Where an edit that lasts would go.
  if (driver.source != nullptr) {
    const std::string source = driver.source->path();
    // The key below is the one used wherever a path is selected, so a failed selection of this
    // path shows beside every such control, not just this button.
    if (ImGui::SmallButton(("select " + source).c_str())) (void)inspector.select(source);
    problem_beside(inspector, "select " + source);
  }
  ImGui::Unindent();
}

void InspectorView::problem_beside(const Inspector& inspector, const std::string& key) {
  // The pointer leads into the stored problems, so it is used within this call and not kept.
  const InspectorProblems::Problem* problem = inspector.problems().find(key);
  if (problem == nullptr) return;
  ImGui::Indent();
  ImGui::PushTextWrapPos(0.0f);
  ImGui::TextColored(error_colour, "%s: %s", problem->control.c_str(), problem->what.c_str());
  ImGui::PopTextWrapPos();
  ImGui::Unindent();
}

void InspectorView::draw(Inspector& inspector, const SDL_Rect& phone) {
  const ImGuiIO& io = ImGui::GetIO();
  const float left = static_cast<float>(phone.x + phone.w);
  // The panels start where the phone ends: a phone at x 0 and 400 wide in a 1280-wide display
  // leaves them 880. The width is held to at least 1 because Dear ImGui takes a size of 0 as a
  // request to fit the contents.
  ImGui::SetNextWindowPos({left, 0.0f});
  ImGui::SetNextWindowSize({std::max(1.0f, io.DisplaySize.x - left), io.DisplaySize.y});
  ImGui::Begin("Inspector", nullptr,
               ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoCollapse |
                   ImGuiWindowFlags_NoSavedSettings);
  float text_size = inspector.text_size();
  // The slider widens with the text: 160 at size 17, 320 at size 34.
  ImGui::SetNextItemWidth(160.0f * text_size / 17.0f);
  if (ImGui::SliderFloat("text size", &text_size, 10.0f, 40.0f, "%.0f px"))
    inspector.set_text_size(text_size);
  // EndTabBar and EndTabItem may be called only when their Begin returned true, whereas the
  // window's End is due whatever Begin returned.
  if (ImGui::BeginTabBar("panels")) {
    if (ImGui::BeginTabItem("Scene")) {
      scene_tree(inspector);
      selected_object(inspector);
      ImGui::EndTabItem();
    }
    if (ImGui::BeginTabItem("Class-wide")) {
      class_values(inspector);
      ImGui::EndTabItem();
    }
    if (ImGui::BeginTabItem("Log")) {
      log(inspector);
      ImGui::EndTabItem();
    }
    if (ImGui::BeginTabItem("Ads")) {
      ad_network(inspector);
      ImGui::EndTabItem();
    }
    if (ImGui::BeginTabItem("Share")) {
      share_sheets(inspector);
      ImGui::EndTabItem();
    }
    if (ImGui::BeginTabItem("Time")) {
      time(inspector);
      ImGui::EndTabItem();
    }
    ImGui::EndTabBar();
  }
  ImGui::End();
}

void InspectorView::scene_tree(Inspector& inspector) {
  // Set for a single draw after the selection changes, so the user can close a branch again
  // without it springing open. m_revealed must be updated after this comparison. While another tab
  // is open neither changes, so a selection made meanwhile is revealed when the Scene tab returns.
  m_reveal = inspector.selected() != m_revealed ? inspector.selected() : nullptr;
  m_revealed = inspector.selected();
  // Refilled from the Inspector on each draw, which keeps the search text. The terminator leaves
  // room for 127 bytes.
  std::array<char, 128> search{};
  copy_text(search, inspector.search());
  ImGui::SetNextItemWidth(-1.0f);
  if (ImGui::InputTextWithHint("##search", "search objects and classes", search.data(),
                               search.size()))
    inspector.set_search(search.data());
  // The tree takes 45% of the height left; the selected object's fields get the rest.
  ImGui::BeginChild("tree", {0.0f, ImGui::GetContentRegionAvail().y * 0.45f}, true);
  bool any = false;
  for (const auto& root : inspector.runtime().world().roots()) {
    if (root->is_destroyed() || !inspector.search_shows(*root)) continue;
    any = true;
    object_node(inspector, *root);
  }
  if (!any) ImGui::TextColored(dim_colour, "No object's name or class holds \"%s\"", search.data());
  ImGui::EndChild();
}

void InspectorView::object_node(Inspector& inspector, SceneObject& object) {
  // Siblings may share a name and every row uses the same widget labels, so the object's address
  // keeps their ImGui IDs apart. The open state of a node is tied to that ID.
  ImGui::PushID(&object);
  // The checkbox flips only this copy; the object itself is changed through toggle_active.
  bool active = object.active_self();
  // The box is the object's own flag; a dimmed name: inactive through an ancestor.
  const std::string path = object.path();
  if (ImGui::Checkbox("##active", &active)) (void)inspector.toggle_active(path);
  ImGui::SameLine();
  const auto shown = [&inspector](const SceneObject& child) {
    return !child.is_destroyed() && inspector.search_shows(child);
  };
  bool has_children = false;
  for (const auto& child : object.children()) has_children |= shown(*child);
  ImGuiTreeNodeFlags flags = ImGuiTreeNodeFlags_OpenOnArrow | ImGuiTreeNodeFlags_SpanAvailWidth;
  // A node whose children are all destroyed or filtered out is drawn as a leaf, without an arrow.
  if (!has_children) flags |= ImGuiTreeNodeFlags_Leaf;
  // A new selection (a Ctrl-click, a reference, a log line) opens the way down to it once.
  if (m_reveal != nullptr && m_reveal != &object && has_ancestor(*m_reveal, object))
    ImGui::SetNextItemOpen(true);
  // A search opens the way down to every match.
  if (!inspector.search().empty() && has_children) ImGui::SetNextItemOpen(true);
  if (inspector.selected() == &object) flags |= ImGuiTreeNodeFlags_Selected;
  // The push and the pop test the same condition, and the toggle has already run by now. Changing
  // the active state between them would unbalance the style stack.
  if (!object.active_in_hierarchy()) ImGui::PushStyleColor(ImGuiCol_Text, dim_colour);
  const bool open = ImGui::TreeNodeEx("node", flags, "%s", object.name().c_str());
  if (!object.active_in_hierarchy()) ImGui::PopStyleColor();
  // Asks about the last item drawn, so it must directly follow the tree node. A click on the arrow
  // opens the node without selecting it.
  if (ImGui::IsItemClicked() && !ImGui::IsItemToggledOpen()) inspector.select(&object);
  ImGui::SameLine();
  std::string classes;
  for (const auto& component : object.components()) {
    if (!component->is_destroyed()) classes += " " + component->class_info().name;
  }
  ImGui::TextColored(dim_colour, "%s", classes.c_str());
  problem_beside(inspector, "toggle " + path);
  // A leaf also reports itself open, so TreePop is owed for it as well.
  if (open) {
    for (const auto& child : object.children()) {
      if (shown(*child)) object_node(inspector, *child);
    }
    ImGui::TreePop();
  }
  ImGui::PopID();
}

void InspectorView::selected_object(Inspector& inspector) {
  ImGui::BeginChild("fields", {0.0f, 0.0f}, true);
  SceneObject* object = inspector.selected();
  // The early return ends the child window too, since BeginChild and EndChild must pair.
  if (object == nullptr) {
    ImGui::TextColored(dim_colour, "Select an object (or Ctrl-click the phone screen)");
    ImGui::EndChild();
    return;
  }
  ImGui::Text("%s", object->path().c_str());
  ImGui::Text("active: %s, in the hierarchy: %s", object->active_self() ? "yes" : "no",
              object->active_in_hierarchy() ? "yes" : "no");
  const Vec3& at = object->transform().local_position;
  ImGui::Text("position %.1f, %.1f, z %.1f", at.x, at.y, at.z);
  if (const RectLayout* rect = object->rect_layout()) {
    ImGui::Text("size %.1f x %.1f", rect->size().x, rect->size().y);
    if (const std::optional<FieldDriver> driver = driver_of_width(*object))
      driven_note(inspector, "width", *driver);
  }
  for (const auto& component : object->components()) {
    if (component->is_destroyed()) continue;
    // Without the address, two components of one class on this object would share a header ID.
    ImGui::PushID(component.get());
    if (ImGui::CollapsingHeader(component->class_info().name.c_str(),
                                ImGuiTreeNodeFlags_DefaultOpen)) {
      component_fields(inspector, *component);
      component_commands(inspector, *component);
    }
    ImGui::PopID();
  }
  ImGui::EndChild();
}

// Picks one form for each field, and the order of the tests matters. A driven field comes first,
// so that even a bool is shown as plain text; then come checkboxes for bools, text boxes for other
// editable fields, links for object references and plain text for the rest. Edits are addressed by
// class and field name.
void InspectorView::component_fields(Inspector& inspector, Component& component) {
  const ClassInfo& info = component.class_info();
  const std::string& class_name = info.name;
  for (const FieldInfo& field : info.fields) {
    ImGui::PushID(&field);
    // A field without a text function reads as "?".
    const std::string shown = field.text ? field.text(component) : std::string("?");
    const char* access = field.access == Access::editor ? "" : " (run time)";
    // A field a bound part writes every frame: shown as it reads, not edited, and said why.
    const std::optional<FieldDriver> driver =
        editable_in_place(field) ? driver_of_field(component, field.name) : std::nullopt;
    if (driver) {
      ImGui::BeginDisabled();
      ImGui::Text("%s: %s", field.name.c_str(), shown.c_str());
      ImGui::EndDisabled();
      driven_note(inspector, field.name.c_str(), *driver);
    } else if (editable_in_place(field) && field.kind == field_kind<bool>) {
      // The value is read back from its text: only "true" ticks the box, and any other text leaves
      // it clear.
      bool value = shown == "true";
      if (ImGui::Checkbox(field.name.c_str(), &value))
        (void)inspector.set_field(class_name, field.name, value ? "true" : "false");
    } else if (editable_in_place(field)) {
      std::array<char, 256> buffer{};
      copy_text(buffer, shown);
      // Nothing is sent until Enter is pressed. Leaving the box earlier drops the typing, because
      // the buffer is filled from the field again on the next draw.
      if (ImGui::InputText(field.name.c_str(), buffer.data(), buffer.size(),
                           ImGuiInputTextFlags_EnterReturnsTrue))
        (void)inspector.set_field(class_name, field.name, buffer.data());
    } else if (names_an_object(field.kind)) {
      ImGui::Text("%s%s:", field.name.c_str(), access);
      ImGui::SameLine();
      // A reference: its target's path, a click selects it.
      if (shown == "none") {
        ImGui::TextColored(error_colour, "none");
      } else {
        if (ImGui::SmallButton(shown.c_str())) (void)inspector.select(shown);
        problem_beside(inspector, "select " + shown);
      }
    } else {
      ImGui::Text("%s%s: %s", field.name.c_str(), access, shown.c_str());
    }
    // Looked up whichever form the field took, under a key such as "field Label.size".
    problem_beside(inspector, "field " + class_name + "." + field.name);
    ImGui::PopID();
  }
}

// Draws the commands as one row of buttons, with their problems below it. The argument box is
// backed by a single member, so its text is shared by all components and is passed even to
// commands that take no argument.
void InspectorView::component_commands(Inspector& inspector, Component& component) {
  const ClassInfo& info = component.class_info();
  if (info.commands.empty()) return;
  const bool any_argument =
      std::any_of(info.commands.begin(), info.commands.end(),
                  [](const CommandInfo& c) { return c.arg != ArgKind::none; });
  if (any_argument) ImGui::InputText("argument", m_argument.data(), m_argument.size());
  for (const CommandInfo& command : info.commands) {
    ImGui::PushID(&command);
    // A command that writes a driven field would be undone as an edit would.
    const bool driven = driver_of_command(component, command.name).has_value();
    // Called with false as well, which disables nothing but still needs its EndDisabled.
    ImGui::BeginDisabled(driven);
    if (ImGui::SmallButton(command.name.c_str()))
      (void)inspector.call(info.name, command.name, m_argument.data());
    ImGui::EndDisabled();
    // Keeps the next button on this row; the NewLine after the loop ends the row.
    ImGui::SameLine();
    ImGui::PopID();
  }
  ImGui::NewLine();
  // A second loop, because a message drawn between the buttons would break up their row.
  for (const CommandInfo& command : info.commands)
    problem_beside(inspector, "call " + info.name + "." + command.name);
}

void InspectorView::class_values(Inspector& inspector) {
  for (const auto& info : inspector.runtime().registry().classes()) {
    if (info->class_values.empty()) continue;
    // The text is fetched anew on each draw, so the list follows the values; it offers no editing.
    for (const ClassValueInfo& value : info->class_values) {
      ImGui::Text("%s.%s = %s", info->name.c_str(), value.name.c_str(), value.text().c_str());
    }
  }
}

void InspectorView::log(Inspector& inspector) {
  std::array<char, 128> filter{};
  copy_text(filter, inspector.log_filter());
  if (ImGui::InputText("filter", filter.data(), filter.size()))
    inspector.set_log_filter(filter.data());
  ImGui::BeginChild("lines", {0.0f, 0.0f}, true, ImGuiWindowFlags_HorizontalScrollbar);
  for (const LogTail::Line& line : inspector.log_tail().lines()) {
    if (!inspector.shown_in_log(line)) continue;
    // Log lines can repeat word for word, so the address tells them apart.
    ImGui::PushID(&line);
    ImGui::TextColored(dim_colour, "%6lld", static_cast<long long>(line.frame));
    ImGui::SameLine();
    if (line.error) {
      ImGui::PushStyleColor(ImGuiCol_Text, error_colour);
      const std::optional<std::string> path = path_named_by(line.text);
      // Selectable is tested first, so the line is drawn even when it names no object; a click
      // then does nothing.
      if (ImGui::Selectable(line.text.c_str()) && path) (void)inspector.select(*path);
      ImGui::PopStyleColor();
      if (path) problem_beside(inspector, "select " + *path);
    } else {
      // Printed without formatting, so a percent sign in a log line is harmless.
      ImGui::TextUnformatted(line.text.c_str());
    }
    ImGui::PopID();
  }
  // Follows new lines only if the view is already at the bottom, so scrolling up to read is not
  // disturbed. It must run before EndChild, while the child window is current.
  if (ImGui::GetScrollY() >= ImGui::GetScrollMaxY()) ImGui::SetScrollHereY(1.0f);
  ImGui::EndChild();
}

void InspectorView::ad_network(Inspector& inspector) {
  // The switches show these settings as read before any click, so a change made in this draw
  // appears in the next.
  const NetworkSettings config = inspector.network().settings();
  // The label and the command word can differ: ticking "online" sends the words ads, network, on.
  auto switch_line = [&](const char* label, const char* word, bool on) {
    bool value = on;
    if (ImGui::Checkbox(label, &value))
      (void)inspector.ads_line({"ads", word, value ? "on" : "off"});
  };
  switch_line("fill", "fill", config.fill);
  ImGui::SameLine();
  switch_line("online", "network", config.online);
  problem_beside(inspector, "ads fill");
  problem_beside(inspector, "ads network");
  float latency = static_cast<float>(config.latency_seconds);
  // Sent on each change while the slider is dragged, not just on release.
  if (ImGui::SliderFloat("latency (s)", &latency, 0.0f, 5.0f, "%.2f"))
    (void)inspector.ads_line({"ads", "latency", query_text(latency)});
  problem_beside(inspector, "ads latency");
  ImGui::InputText("reward type", m_reward_type.data(), m_reward_type.size());
  ImGui::InputDouble("reward amount", &m_reward_amount);
  // Held as a local because screen and requests below refer into it. It is taken before the three
  // buttons, so their effect shows on the next draw.
  const AdNetworkSnapshot snapshot = inspector.network().snapshot();
  const AdScreenState& screen = snapshot.screen;
  auto user = [&](const char* label, std::vector<std::string> words) {
    if (ImGui::Button(label)) (void)inspector.ads_line(words);
  };
  // The words are rebuilt on each draw from the two inputs above, but sent only on a click.
  user("Reward", {"ads", "reward", m_reward_type.data(), query_text(m_reward_amount)});
  ImGui::SameLine();
  user("Close", {"ads", "close"});
  ImGui::SameLine();
  user("Leave", {"ads", "leave"});
  for (const char* action : {"ads reward", "ads close", "ads leave"})
    problem_beside(inspector, action);
  ImGui::Separator();
  // Each to_text result is made into a string because %s needs terminated text; the temporaries
  // last until the call ends.
  ImGui::Text("banner: %s   on screen: %s", std::string(to_text(screen.banner)).c_str(),
              std::string(to_text(screen.showing())).c_str());
  ImGui::Text("full-screen loaded: %s   rewarded loaded: %s",
              screen.fullscreen_loaded ? "yes" : "no", screen.rewarded_loaded ? "yes" : "no");
  ImGui::Separator();
  ImGui::Text("last requests");
  const std::vector<AdRequestRecord>& requests = snapshot.record.requests;
  constexpr std::size_t shown = 12;
  // Lists the newest 12 first. With 30 requests first is 18 and i runs from 30 down to 19; if 5
  // earlier ones were dropped, the printed numbers run from 35 to 24. Counting i from 1 lets the
  // unsigned loop stop at 0 without wrapping.
  const std::size_t first = requests.size() > shown ? requests.size() - shown : 0;
  for (std::size_t i = requests.size(); i > first; --i) {
    const AdRequestRecord& request = requests[i - 1];
    const bool failed = request.outcome != "filled";
    ImGui::TextColored(failed ? error_colour : ImGui::GetStyleColorVec4(ImGuiCol_Text),
                       "%zu  %s  %s  %s", snapshot.record.requests_dropped + i,
                       std::string(to_text(request.format)).c_str(), request.unit_id.c_str(),
                       request.outcome.c_str());
  }
}

void InspectorView::share_sheets(Inspector& inspector) {
  const std::vector<SharedSheet>& sheets = inspector.share().sheets();
  if (sheets.empty()) ImGui::TextColored(dim_colour, "No sheet handed over yet");
  for (std::size_t i = 0; i < sheets.size(); ++i) {
    const SharedSheet& sheet = sheets[i];
    // The leading number keeps labels distinct when two sheets have the same text and link.
    const std::string label = std::to_string(i + 1) + ": " + sheet.text + "  " + sheet.url;
    if (ImGui::Selectable(label.c_str(), m_sheet == i)) m_sheet = i;
  }
  // Covers both no choice yet and an index beyond the end of the list.
  if (!m_sheet || *m_sheet >= sheets.size()) return;
  const SharedSheet& sheet = sheets[*m_sheet];
  if (!sheet.png.valid()) {
    ImGui::TextColored(dim_colour, "no image attached");
    return;
  }
  // Without this check, get() below would block the main loop until the encoding finished.
  if (!is_ready(sheet)) {
    ImGui::TextColored(dim_colour, "encoding the image...");
    return;
  }
  // Decodes only when the choice changes or no texture exists. The null test is needed for the
  // first sheet, as m_sheet_texture_of also starts at 0. The cache goes by index, so it relies on
  // a sheet keeping its place in the list.
  if (!m_sheet_texture || m_sheet_texture_of != *m_sheet) {
    // Dropped before decoding, so that a failure leaves no image rather than that of the previous
    // sheet.
    m_sheet_texture.reset();
    if (const Result<Image> image = decode_png(sheet.png.get())) {
      m_sheet_texture.reset(SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_RGBA32,
                                              SDL_TEXTUREACCESS_STATIC, image->width(),
                                              image->height()));
      if (m_sheet_texture) {
        // The last argument is the bytes per row, at four bytes per RGBA pixel: 100 pixels make
        // 400.
        SDL_UpdateTexture(m_sheet_texture.get(), nullptr, image->pixels().data(),
                          image->width() * 4);
      }
      m_sheet_width = image->width();
      m_sheet_height = image->height();
    }
    m_sheet_texture_of = *m_sheet;
  }
  if (!m_sheet_texture) return;
  const float width = std::min(ImGui::GetContentRegionAvail().x, 400.0f);
  // Keeps the image's proportions: 800 x 1600 drawn 400 wide becomes 800 high. The max guards
  // against division by zero.
  const float height =
      width * static_cast<float>(m_sheet_height) / static_cast<float>(std::max(1, m_sheet_width));
  ImGui::Image(m_sheet_texture.get(), {width, height});
}

void InspectorView::time(Inspector& inspector) {
  const FrameTimeControl& control = inspector.time_control();
  if (control.paused) {
    if (ImGui::Button("Resume")) inspector.resume();
  } else if (ImGui::Button("Pause")) {
    inspector.pause();
  }
  ImGui::SameLine();
  if (ImGui::Button("Step one frame")) inspector.step(1);
  // Overwritten from the Inspector on each draw, so a scale set elsewhere moves the slider too.
  m_time_scale = control.scale;
  // On the logarithmic scale, normal speed (1.0) sits midway between 0.1 and 10.
  if (ImGui::SliderFloat("time scale", &m_time_scale, 0.1f, 10.0f, "%.1fx",
                         ImGuiSliderFlags_Logarithmic)) {
    inspector.set_time_scale(m_time_scale);
  }
  const Runtime& runtime = inspector.runtime();
  ImGui::Text("frame %lld, time %.3f s", static_cast<long long>(runtime.frame()), runtime.time());
  const FrameSummary stats = inspector.frame_summary();
  ImGui::Separator();
  ImGui::Text("last %zu window frames", stats.frames);
  // The summary holds seconds, so 0.0167 prints as 16.70 ms.
  ImGui::Text("frame time  p50 %.2f ms  p95 %.2f ms  p99 %.2f ms", stats.interval_p50 * 1e3,
              stats.interval_p95 * 1e3, stats.interval_p99 * 1e3);
  ImGui::Text("main-loop CPU  p50 %.2f ms  p99 %.2f ms", stats.cpu_p50 * 1e3, stats.cpu_p99 * 1e3);
  ImGui::Text("dropped frames %zu", stats.dropped);
  ImGui::Text("text rasterisations %llu", static_cast<unsigned long long>(stats.rasterisations));
  ImGui::Text("heap allocations per frame %.1f", stats.allocations_per_frame);
}

}  // namespace bv
