#include "engine/bound_parts.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "engine/ui_components.h"
#include "core/services/ad_sdk.h"
#include "core/engine.h"
#include "core/label.h"
#include "core/scene_object.h"

namespace bv {
namespace {

constexpr std::string_view rewarded_service = "ads.rewarded";

std::string_view readiness_text(AdReadiness readiness) {
  switch (readiness) {
    case AdReadiness::ready:
      return "ready";
    case AdReadiness::loading:
      return "loading";
    case AdReadiness::unavailable:
      return "unavailable";
  }
  return "loading";
}

std::optional<double> number_of(const std::string& text) {
  double value = 0.0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  if (error != std::errc{} || stop != end) return std::nullopt;
  return value;
}

// "true=Stop|false=Play": the text listed for `value`, or the value itself.
std::string_view mapped(std::string_view texts, std::string_view value) {
  while (!texts.empty()) {
    const std::size_t bar = texts.find('|');
    const std::string_view pair = texts.substr(0, bar);
    const std::size_t equals = pair.find('=');
    if (equals != std::string_view::npos && pair.substr(0, equals) == value)
      return pair.substr(equals + 1);
    if (bar == std::string_view::npos) break;
    texts.remove_prefix(bar + 1);
  }
  return value;
}

}  // namespace

std::optional<std::string> BoundValue::read(const Component& reader, const Ref<SceneObject>& source,
                                            const std::string& field) {
  const auto problem = [&](const std::string& what) -> std::optional<std::string> {
    if (!m_reported) {
      m_reported = true;
      reader.engine().log("Error: " + std::string(reader.class_info().name) + " on " +
                          reader.object().path() + ": " + what);
    }
    return std::nullopt;
  };
  const SceneObject* object = source.get();
  if (object == nullptr) {
    if (field == rewarded_service)
      return std::string(readiness_text(reader.engine().ad_sdk().rewarded_video().readiness()));
    return problem("'" + field + "' is no service and 'source' is not set");
  }
  // The object's own flag, as the query PATH.active reads it.
  if (field == "active") return std::string(object->active_self() ? "true" : "false");
  const std::string_view name = field;
  const std::size_t dot = name.find('.');
  if (dot == std::string_view::npos) return problem("'" + field + "' is not Class.member");
  if (const Component* component = object->find_component(name.substr(0, dot))) {
    const FieldInfo* info = component->class_info().find_field(name.substr(dot + 1));
    if (info != nullptr && info->text) return info->text(*component);
  }
  return problem("no " + field + " on " + object->path());
}

void BoundText::after_every_frame() {
  Label* label = object().find_component<Label>();
  if (label == nullptr) return;
  const std::optional<std::string> value = m_value.read(*this, source, field);
  if (!value) return;
  if (format == "clock") {
    const double seconds = std::max(0.0, number_of(*value).value_or(0.0));
    const long whole = static_cast<long>(std::floor(seconds));
    char text[32];
    std::snprintf(text, sizeof text, "%ld:%02ld", whole / 60, whole % 60);
    if (label->get_text() != text) label->set_text(text);
    return;
  }
  const std::string_view shown = mapped(texts, *value);
  if (label->get_text() != shown) label->set_text(shown);
}

void BoundBar::before_first_frame() {
  m_started_at = engine().time();
}

void BoundBar::after_every_frame() {
  RectLayout* layout = object().rect_layout();
  if (layout == nullptr) return;
  double share = 0.0;
  if (field.empty() && seconds > 0.0f) {
    share = (engine().time() - m_started_at) / static_cast<double>(seconds);
  } else {
    const std::optional<std::string> value = m_value.read(*this, source, field);
    const std::optional<std::string> most = m_max.read(*this, source, maxField);
    if (!value || !most) return;
    const double top = number_of(*most).value_or(0.0);
    share = top > 0.0 ? number_of(*value).value_or(0.0) / top : 0.0;
  }
  const float filled = width * static_cast<float>(std::clamp(share, 0.0, 1.0));
  if (layout->size().x != filled) layout->set_size({filled, layout->size().y});
}

void BoundColor::after_every_frame() {
  Panel* panel = object().find_component<Panel>();
  if (panel == nullptr) return;
  const std::optional<std::string> value = m_value.read(*this, source, field);
  if (!value) return;
  panel->color = *value == equals ? color : otherColor;
}

}  // namespace bv
