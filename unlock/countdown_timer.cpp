/*
 * Looks up the label once before the first frame, then subtracts each frame's delta and rewrites
 * the label's text.
 */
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
  timerSeconds->set_text(engine().number_format().fixed_text(timer, 2));
}

}  // namespace bv
