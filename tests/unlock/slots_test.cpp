// A slot number leads to the timer object of its own holder, UImanager1 ... UImanager33.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/test_runtime.h"
#include "unlock/register_unlock.h"
#include "unlock/slots.h"
#include "unlock/timer_holder.h"

namespace bv {
namespace {

TEST(SlotsTest, EachSlotGivesTheTimerObjectOfItsOwnHolder) {
  test::TestRuntime t;
  SceneObject& spare = t.object("Spare", nullptr, false);
  t.add<UImanager>(t.object("Holder")).timer = ref_to(spare);
  std::vector<SceneObject*> timers;
  int slot = 0;
  // The type list is visited in order, so the running number ties its n-th holder to slot n; a
  // holder out of place would give another slot's timer below.
  for_each_type(SlotTimerHolders{}, [&]<class Holder>() {
    const std::string number = std::to_string(++slot);
    SceneObject& timer = t.object("Timer" + number, nullptr, false);
    t.add<Holder>(t.object("Holder" + number)).timer = ref_to(timer);
    timers.push_back(&timer);
  });

  for (slot = 1; slot <= 33; ++slot) {
    SCOPED_TRACE(slot);
    SceneObject& timer = timer_object_of_slot(slot);
    EXPECT_EQ(&timer, timers[slot - 1]);
    // Activating what each slot returns lets the check after the loop show that none led to the
    // spare, which starts inactive.
    timer.set_active(true);
  }
  EXPECT_FALSE(spare.active_self());  // the unnumbered holder belongs to no slot
}

TEST(SlotsTest, AHolderMissingFromTheSceneIsNamedInTheLog) {
  test::TestRuntime t;
  register_unlock(t.registry());
  // No holder is in the scene, so the lookup fails; the guard turns the failure into the one log
  // line instead of letting it end the test.
  t.runtime().guard().run(nullptr, [] { timer_object_of_slot(7).set_active(true); });
  EXPECT_EQ(t.log, std::vector<std::string>{"Error: 'UImanager7.instance' is not set"});
}

}  // namespace
}  // namespace bv
