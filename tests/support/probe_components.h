#pragma once
// Component classes for the loader and runner tests: one field of every kind a scene can set,
// a few commands, run-time state, and a class with a required companion.
#include <cstdint>
#include <string>
#include <vector>

#include "core/audio.h"
#include "core/class_wide.h"
#include "core/color.h"
#include "core/component.h"
#include "core/engine.h"
#include "core/label.h"
#include "core/math_types.h"
#include "core/registry.h"
#include "core/scene_object.h"

namespace bv::test {

class Probe final : public Component {
 public:
  static constexpr std::string_view type_name = "Probe";
  static inline ClassWide<std::int32_t> created{0};

  bool flag = false;
  std::int32_t count = 1;
  std::uint8_t small = 0;
  float ratio = 0.0f;
  std::string mode = "a";
  std::string note;
  Color tint;
  Ref<SceneObject> target;
  Ref<Label> caption;
  ClipHandle sound;
  std::vector<ClipHandle> sounds;
  Vec2 offset;  // an editor field of a kind scenes cannot write
  Ref<SceneObject> unset;
  std::int32_t hits = 0;

  // Fields are assigned before any on_creation, also references to objects later in the file.
  void on_creation() override {
    created = created + 1;
    log("created " + object().path() + (caption ? " with caption" : ""));
  }
  void Hit(int times) { hits += times; }
  void Ping() { engine().standard_output("ping"); }
  void Say(std::string text) { log(text); }
  void Use() { unset->set_active(true); }

  template <class Builder>
  static void declare(Builder& c) {
    c.class_value("created", &created);
    c.field("flag", &Probe::flag);
    c.field("count", &Probe::count).range(1, 50);
    c.field("small", &Probe::small);
    c.field("ratio", &Probe::ratio);
    c.field("mode", &Probe::mode).choices({"a", "b"});
    c.field("note", &Probe::note);
    c.field("tint", &Probe::tint);
    c.field("target", &Probe::target);
    c.field("caption", &Probe::caption);
    c.field("sound", &Probe::sound);
    c.field("sounds", &Probe::sounds);
    c.field("offset", &Probe::offset);
    c.field("unset", &Probe::unset);
    c.private_field("hits", &Probe::hits);
    c.command("Hit", &Probe::Hit);
    c.command("Ping", &Probe::Ping);
    c.command("Say", &Probe::Say);
    c.command("Use", &Probe::Use);
  }
};

// Finds its required audio player at creation, as the loader adds it when a scene leaves it out.
class NeedsPlayer final : public Component {
 public:
  static constexpr std::string_view type_name = "NeedsPlayer";
  void on_creation() override {
    log(std::string(find_component<AudioPlayer>() != nullptr ? "player on " : "no player on ") +
        object().path());
  }
  template <class Builder>
  static void declare(Builder& c) {
    c.template requires_companion<AudioPlayer>();
  }
};

inline void register_probes(Registry& registry) {
  registry.add<Probe>();
  registry.add<NeedsPlayer>();
}

}  // namespace bv::test
