// The reward side of the unlock road, on the ad manager: the unlock at the reward and the
// countdown's start 10 seconds later.
#include <string>

#include "ads/admanager.h"
#include "core/engine.h"
#include "core/number_format.h"
#include "unlock/slots.h"
#include "unlock/video_button.h"

namespace bv {

void Admanager::HandleRewardBasedVideoRewarded(AdSender /*sender*/, const Reward& reward) {
  std::string line = "HandleRewardBasedVideoRewarded event received for ";
  engine().number_format().append_general(line, reward.amount);
  line += ' ';
  line += reward.type;
  log(line);
  video_button::instance->disable_button(videoNumber);
  start_routine(enabletimer());
  Requestrewadad();
}

Routine Admanager::enabletimer() {
  co_await wait_seconds(10.0f);
  // Read after the wait: a press of another song's control meanwhile wins.
  const std::int32_t slot = videoNumber;
  if (is_slot_number(slot)) {
    timer_object_of_slot(slot).set_active(true);
  } else {
    engine().standard_output("Unknown value");
  }
}

}  // namespace bv
