#include "ads/playvideo.h"

#include "ads/admanager.h"

namespace bv {

// No range test here: a value that names no slot unlocks nothing further down the road.
void playvideo::Play_video(std::int32_t nb) {
  Admanager::instance->videoNumber = nb;
  Admanager::instance->Showrewardad();
  log(video_show_line);
}

}  // namespace bv
