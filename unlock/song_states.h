#pragma once
// SongUnlock: one song's unlock parts as its countdown holds them: the countdown's class, its
// timer object (shown while it counts down) and its lock button. The recorder, the timeline and
// the monkey read them through here, by type, so renaming a part breaks them at compile time.
// Main loop only.
#include <array>
#include <optional>
#include <string_view>
#include <typeinfo>

#include "core/scene_object.h"
#include "unlock/countdown_family.h"

namespace bv {

struct SongUnlock {
  std::string_view class_name;
  SceneObject* timer = nullptr;  // null while the countdown's timer is unset
  SceneObject* lock = nullptr;   // the same for its lock button
};

// The parts of a component of the countdown family; nothing for any other component.
inline std::optional<SongUnlock> song_unlock_of(const Component& component) {
  std::optional<SongUnlock> found;
  for_each_type(CountdownFamily{}, [&]<class C>() {
    if (found || typeid(component) != typeid(C)) return;
    const auto& countdown = static_cast<const C&>(component);
    found = SongUnlock{C::type_name, countdown.Myself.get(), countdown.Playvide_bu.get()};
  });
  return found;
}

// Each class of the family in its order, with its live instance's parts (none: both null).
inline std::array<SongUnlock, CountdownFamily::size> family_song_unlocks() {
  std::array<SongUnlock, CountdownFamily::size> songs{};
  std::size_t index = 0;
  for_each_type(CountdownFamily{}, [&]<class C>() {
    SongUnlock& song = songs[index++];
    song.class_name = C::type_name;
    if (const C* countdown = C::instance.get()) {
      song.timer = countdown->Myself.get();
      song.lock = countdown->Playvide_bu.get();
    }
  });
  return songs;
}

}  // namespace bv
