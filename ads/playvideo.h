#pragma once
// playvideo: the watch-video control of a locked song. Its command names the song's slot, which
// the reward handling reads back from Admanager.videoNumber.
#include <cstdint>
#include <string_view>

#include "core/component.h"

namespace bv {

// Written after every request for the rewarded video, shown or not.
inline constexpr std::string_view video_show_line = "video show";

class playvideo final : public Component {
 public:
  static constexpr std::string_view type_name = "playvideo";

  void Play_video(std::int32_t nb);

  template <class Builder>
  static void declare(Builder& c) {
    c.command("Play_video", &playvideo::Play_video);
  }
};

}  // namespace bv
