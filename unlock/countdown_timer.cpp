#include "unlock/countdown_timer.h"

#include "core/engine.h"
#include "core/number_format.h"
#include "core/scene_object.h"

namespace bv {

void CountdownTimer::before_first_frame() {
  if (Label* label = find_component<Label>()) timerSeconds = ref_to(*label);
}

void CountdownTimer::every_frame() {
  timer -= delta();
  text.clear();
  engine().number_format().append_fixed(text, timer, 2);
  timerSeconds->set_text(text);
}

}  // namespace bv
