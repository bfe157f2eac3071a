#pragma once
// Playlist1, playlist2, playlist3: watch-video controls that name no slot. Play_video asks for
// the rewarded video and leaves Admanager.videoNumber as it is; Play_video1 only logs. One
// template, three distinct classes.
#include <string_view>

#include "core/component.h"
#include "core/fixed_name.h"

namespace bv {

template <FixedName Name>
class Playlist final : public Component {
 public:
  static constexpr std::string_view type_name = Name.view();

  void Play_video();
  void Play_video1();

  template <class Builder>
  static void declare(Builder& c) {
    c.command("Play_video", &Playlist::Play_video);
    c.command("Play_video1", &Playlist::Play_video1);
  }
};

// Defined in playlists.cpp for exactly these three.
extern template class Playlist<"Playlist1">;
extern template class Playlist<"playlist2">;
extern template class Playlist<"playlist3">;

using Playlist1 = Playlist<"Playlist1">;
using playlist2 = Playlist<"playlist2">;
using playlist3 = Playlist<"playlist3">;

using Playlists = TypeList<Playlist1, playlist2, playlist3>;

}  // namespace bv
