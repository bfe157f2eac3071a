// The lifecycle moments and the frame order, on small scenes built in code.
#include <gtest/gtest.h>

#include <functional>

#include "core/label.h"
#include "core/watches.h"
#include "tests/support/test_runtime.h"

namespace bv {
namespace {

// Runs small scenes frame by frame and compares the events their components record with the order
// expected. The components append "Object.event" to one shared list through this pointer, which
// the fixture aims at its own vector for the length of a test. take() hands over what has gathered
// and empties the list, so a check covers just the steps since the last one. Some components
// merely record; others destroy, hide, clone or signal from inside a pass, which pins down what
// such a change means for components whose turn is still to come.
std::vector<std::string>* g_events = nullptr;  // the probes' shared record, set per test

// Dereferences g_events unchecked, so recording components belong in LifecycleTest tests, where
// SetUp has set it.
void record(const Component& c, std::string_view what) {
  g_events->push_back(c.object().name() + "." + std::string(what));
}

// Records each lifecycle moment it receives. Its routine adds two more points of the frame, one
// between the frame and after-frame passes and one after drawing.
class Probe : public Component {
 public:
  static constexpr std::string_view type_name = "Probe";
  template <class B>
  static void declare(B&) {}

  void on_creation() override { record(*this, "creation"); }
  void on_activation() override { record(*this, "activation"); }
  void on_deactivation() override { record(*this, "deactivation"); }
  void before_first_frame() override {
    record(*this, "first");
    start_routine(watch());
  }
  void every_fixed_step() override { record(*this, "fixed"); }
  void every_frame() override { record(*this, "frame"); }
  void after_every_frame() override { record(*this, "after"); }

  // Never finishes by itself; it goes on until the component is destroyed. Started in the first
  // frame, it waits at once for the next one, so "routine" and "end" first appear in the second
  // frame.
  Routine watch() {
    for (;;) {
      co_await next_frame();
      record(*this, "routine");
      co_await end_of_frame();
      record(*this, "end");
    }
  }
};

// After frames only when woken: by what it watches (a key it signs up for again after every
// scene change), its start, or its object coming back.
class Reader : public Component {
 public:
  static constexpr std::string_view type_name = "Reader";
  static constexpr bool runs_when_woken = true;
  template <class B>
  static void declare(B&) {}

  // Set this before the first frame: the reader signs up with the key it finds on its first run.
  const void* watched = nullptr;
  void after_every_frame() override {
    record(*this, "after");
    // A sign-up holds while the scene generation stays the same, so signing up again is needed
    // only after a change. The event is recorded before this test, so runs that return here are
    // seen too.
    if (m_seen == engine().scene_generation()) return;
    m_seen = engine().scene_generation();
    engine().watches().on_signal(watched, *this);
  }

 private:
  // The largest value stands for "never signed up", so the first run goes past the early return.
  std::uint64_t m_seen = ~std::uint64_t{0};
};

// Listed for every frame's after-frame pass; signals `key` there when it is set, after cloning
// its object once when asked (the scene changes in the pass).
class Signaller : public Component {
 public:
  static constexpr std::string_view type_name = "Signaller";
  template <class B>
  static void declare(B&) {}

  const void* key = nullptr;
  SceneObject* clone_into = nullptr;
  void after_every_frame() override {
    // The request is cleared before cloning, so it is served once. The clone carries a Signaller
    // too, but key is not a declared field, so the copy has none and records nothing.
    if (SceneObject* into = std::exchange(clone_into, nullptr)) engine().clone(object(), *into);
    if (key == nullptr) return;
    record(*this, "signal");
    engine().watches().signal(key);
  }
};

class LifecycleTest : public ::testing::Test {
 protected:
  void SetUp() override { g_events = &events; }
  // Runs before the fixture's members are destroyed, so tearing down the runtime must not record
  // anything.
  void TearDown() override { g_events = nullptr; }
  std::vector<std::string> take() { return std::exchange(events, {}); }

  std::vector<std::string> events;
  test::TestRuntime t;
};

TEST_F(LifecycleTest, OneFrameRunsThePhasesInOrder) {
  SceneObject& root = t.object("Root");
  Probe& probe = t.add<Probe>(root);
  t.runtime().set_input_phase([] { g_events->push_back("input"); });
  t.runtime().set_draw_phase([] { g_events->push_back("draw"); });
  // Creation and activation happen while the component is being added, before any frame.
  EXPECT_EQ(take(), (std::vector<std::string>{"Root.creation", "Root.activation"}));

  t.frame(0.02f);
  // The start comes after input and ahead of the first fixed step. No routine event yet: the
  // routine was started in this very frame and waits for the next.
  EXPECT_EQ(take(), (std::vector<std::string>{"input", "Root.first", "Root.fixed", "Root.frame",
                                              "Root.after", "draw"}));
  // A posted task runs at the head of the next frame, even before input.
  post_to(t.runtime().main_loop(), ref_to(probe), [](Probe& p) { record(p, "task"); });
  t.frame(0.02f);
  EXPECT_EQ(take(), (std::vector<std::string>{"Root.task", "input", "Root.fixed", "Root.frame",
                                              "Root.routine", "Root.after", "draw", "Root.end"}));
}

TEST_F(LifecycleTest, FixedStepsFollowTheAccumulator) {
  SceneObject& root = t.object("Root");
  t.add<Probe>(root);
  // The rows share one runtime, so their order matters. The 0.01 s carried over plus 0.01 s makes
  // one step; 0.005 s makes none and is kept; 0.005 s plus 0.1 s holds five steps and leaves 0.005
  // s.
  struct Row {
    float delta;
    int fixed_steps;
  };
  // 0.02 s fixed step: a 0.05 s frame holds two steps and carries 0.01 s over.
  for (Row row : {Row{0.05f, 2}, Row{0.01f, 1}, Row{0.005f, 0}, Row{0.1f, 5}}) {
    take();
    t.frame(row.delta);
    EXPECT_EQ(std::count(events.begin(), events.end(), "Root.fixed"), row.fixed_steps) << row.delta;
  }
}

TEST_F(LifecycleTest, ActivationFollowsTheHierarchy) {
  SceneObject& parent = t.object("Parent");
  SceneObject& child = t.object("Child", &parent);
  SceneObject& hidden = t.object("Hidden", &parent, false);
  t.add<Probe>(parent);
  t.add<Probe>(child);
  t.add<Probe>(hidden);
  take();

  parent.set_active(false);
  // Parent first, then child. Hidden was off already, so nothing changes for it.
  EXPECT_EQ(take(), (std::vector<std::string>{"Parent.deactivation", "Child.deactivation"}));
  EXPECT_TRUE(child.active_self());
  EXPECT_FALSE(child.active_in_hierarchy());

  child.set_active(false);  // no change of the hierarchy state: nothing runs
  parent.set_active(false);
  hidden.set_active(true);  // still under an inactive parent
  hidden.set_active(false);
  EXPECT_TRUE(take().empty());

  // Child was switched off by its own flag meanwhile, so it does not come back with its parent.
  parent.set_active(true);
  EXPECT_EQ(take(), (std::vector<std::string>{"Parent.activation"}));
  hidden.set_active(true);
  EXPECT_EQ(take(), (std::vector<std::string>{"Hidden.activation"}));
}

// Destroys another component in its frame step.
class Destroyer final : public Component {
 public:
  static constexpr std::string_view type_name = "Destroyer";
  template <class B>
  static void declare(B&) {}
  void every_frame() override {
    // After the destruction the reference gives null, so later frames do nothing here.
    if (Component* target = victim.get()) engine().destroy(*target);
  }
  Ref<Component> victim;
};

TEST_F(LifecycleTest, ComponentDestroyedDuringAPassGetsNoFurtherCall) {
  // The destroyer is added first and so has the earlier turn. Doomed still gets its start and
  // fixed step, because those passes come before the frame pass.
  Destroyer& destroyer = t.add<Destroyer>(t.object("Root"));
  destroyer.victim = ref_to(t.add<Probe>(t.object("Doomed")));
  take();
  t.frames(2, 0.02f);
  // Destroyed in the frame pass before its own turn: no frame, no after-frame, no routine.
  EXPECT_EQ(take(), (std::vector<std::string>{"Doomed.first", "Doomed.fixed"}));
}

// Sets its target's active flag in its frame step, as its plan says, once.
class Switcher final : public Component {
 public:
  static constexpr std::string_view type_name = "Switcher";
  template <class B>
  static void declare(B&) {}
  void every_frame() override {
    // Exchanging the plan for an empty one makes it run once, and the loop works on the old
    // values. With an empty plan the target is not touched, so it may still be null.
    for (const bool active : std::exchange(plan, {})) target->set_active(active);
  }
  SceneObject* target = nullptr;
  std::vector<bool> plan;
};

// What an earlier component of a pass does to a later one's object counts at the later one's
// turn, in the same pass: also when the pass before saw the same components run.
TEST_F(LifecycleTest, ActivityChangedDuringAPassCountsAtEachLaterTurn) {
  struct Row {
    const char* name;
    bool active_before;
    std::vector<bool> plan;
    int later_frames;  // in the frame of the change
  };
  const Row rows[] = {
      {"hidden by an earlier one", true, {false}, 0},
      {"shown by an earlier one", false, {true}, 1},
      {"hidden and shown again", true, {false, true}, 1},
      {"shown and hidden again", false, {true, false}, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    test::TestRuntime runtime;
    // The order of adding is the order of turns: Switch acts before Later, and Last comes after
    // both.
    Switcher& switcher = runtime.add<Switcher>(runtime.object("Switch"));
    SceneObject& later = runtime.object("Later");
    runtime.add<Probe>(later);
    runtime.add<Probe>(runtime.object("Last"));
    runtime.frames(2, 0.02f);  // all started, and the same ones ran twice
    later.set_active(row.active_before);
    // A frame with the starting state, so that the pass before the change has already run with
    // Later in or out.
    runtime.frame(0.02f);
    take();
    switcher.target = &later;
    switcher.plan = row.plan;
    runtime.frame(0.02f);
    const std::vector<std::string> seen = take();
    // What counts is the flag at Later's turn. For {false, true} it is on again by then, so Later
    // runs once; for {true, false} it is off again, so it does not run.
    EXPECT_EQ(std::count(seen.begin(), seen.end(), "Later.frame"), row.later_frames);
    // The change must neither skip nor repeat the component behind the changed one.
    EXPECT_EQ(std::count(seen.begin(), seen.end(), "Last.frame"), 1);
    runtime.frame(0.02f);  // and the frame after follows the flag as it was left
    const std::vector<std::string> next = take();
    EXPECT_EQ(std::count(next.begin(), next.end(), "Later.frame"), row.plan.back() ? 1 : 0);
  }
}

TEST_F(LifecycleTest, InactiveObjectsGetNoFramesAndStartWhenFirstActive) {
  SceneObject& later = t.object("Later", nullptr, false);
  t.add<Probe>(later);
  // Creation runs even on an inactive object; activation and the start wait until it is active.
  EXPECT_EQ(take(), (std::vector<std::string>{"Later.creation"}));
  t.frames(3, 0.02f);
  EXPECT_TRUE(take().empty());

  later.set_active(true);
  t.frame(0.02f);
  EXPECT_EQ(take(), (std::vector<std::string>{"Later.activation", "Later.first", "Later.fixed",
                                              "Later.frame", "Later.after"}));
  later.set_active(false);
  later.set_active(true);
  t.frame(0.02f);  // the first frame comes once in a component's life
  EXPECT_EQ(std::count(events.begin(), events.end(), "Later.first"), 0);
}

TEST_F(LifecycleTest, DestroyingRunsNoDeactivationAndStopsEverything) {
  SceneObject& root = t.object("Root");
  Probe& probe = t.add<Probe>(root);
  t.frame(0.02f);
  Ref<Probe> ref = ref_to(probe);
  take();

  t.world().destroy(root);
  // The reference is empty right after destroy, before any frame has run.
  EXPECT_FALSE(ref);
  // Two frames, because the probe's routine was already waiting for the next one and must not
  // resume either.
  t.frames(2, 0.02f);
  EXPECT_TRUE(take().empty());
  EXPECT_EQ(t.world().roots().size(), 0u);
  EXPECT_EQ(t.world().component_count(), 0u);
}

class Singleton final : public Component {
 public:
  static constexpr std::string_view type_name = "Singleton";
  static inline Ref<Singleton> instance;
  template <class B>
  static void declare(B& c) {
    // Names the static slot to the registry, which lets a new runtime empty it.
    c.class_value("instance", &instance);
  }
  void on_creation() override {
    if (!register_singleton(instance, *this)) return;  // destroyed: touch nothing
    record(*this, "registered");
  }
  void on_activation() override { record(*this, "activation"); }
  void every_frame() override { record(*this, "frame"); }
};

TEST_F(LifecycleTest, SecondLiveComponentOfSameClassDestroysItself) {
  SceneObject& first = t.object("First");
  SceneObject& second = t.object("Second");
  Singleton& kept = t.add<Singleton>(first);
  Singleton& extra = t.add<Singleton>(second);
  EXPECT_EQ(Singleton::instance.get(), &kept);
  // The second one is destroyed while it is still being added, and it gets no activation.
  EXPECT_TRUE(extra.is_destroyed());
  EXPECT_FALSE(second.is_destroyed());  // the component goes, not its object
  t.frame(0.02f);
  EXPECT_EQ(take(),
            (std::vector<std::string>{"First.registered", "First.activation", "First.frame"}));

  // A slot holding a destroyed component counts as empty.
  t.world().destroy(first);
  t.frame(0.02f);
  SceneObject& third = t.object("Third");
  Singleton& next = t.add<Singleton>(third);
  EXPECT_EQ(Singleton::instance.get(), &next);
}

TEST_F(LifecycleTest, NewRuntimeStartsClassWideValuesAfresh) {
  SceneObject& root = t.object("Root");
  t.add<Singleton>(root);
  ASSERT_TRUE(Singleton::instance);
  {
    // The outer runtime and its singleton are still alive. The slot is a static shared by both
    // runtimes, and it is empty once the class is registered with the new one.
    test::TestRuntime fresh;
    fresh.registry().add<Singleton>();
    EXPECT_FALSE(Singleton::instance);
  }
}

// References inside a cloned template point at the clone's own objects.
class Holder final : public Component {
 public:
  static constexpr std::string_view type_name = "Holder";
  // Three kinds of reference: to an object inside the template, to one outside it, and to a
  // component inside it. A clone must remap the first and third and keep the second.
  Ref<SceneObject> inner;
  Ref<SceneObject> outside;
  Ref<Label> caption;
  int count = 0;
  template <class B>
  static void declare(B& c) {
    c.field("inner", &Holder::inner);
    c.field("outside", &Holder::outside);
    c.field("caption", &Holder::caption);
    c.field("count", &Holder::count);
  }
};

TEST_F(LifecycleTest, CloneCopiesEditorDataAndRemapsInnerReferences) {
  SceneObject& parent = t.object("Content");
  SceneObject& elsewhere = t.object("Elsewhere");
  SceneObject& templ = t.object("Panel");
  templ.transform().local_position = {50.0f, 10.0f, 5.0f};
  templ.set_rect_layout({300.0f, 200.0f});
  SceneObject& inner = t.object("Title", &templ);
  Holder& holder = t.add<Holder>(templ);
  holder.inner = ref_to(inner);
  holder.outside = ref_to(elsewhere);
  holder.caption = ref_to(t.add<Label>(inner));
  holder.count = 7;

  Ref<SceneObject> copy = t.world().clone(templ, parent);
  ASSERT_TRUE(copy);
  EXPECT_EQ(copy->path(), "Content/Panel(Clone)");
  EXPECT_EQ(copy->transform().local_position, (Vec3{50.0f, 10.0f, 5.0f}));
  EXPECT_EQ(copy->rect_layout()->size(), (Vec2{300.0f, 200.0f}));
  auto* copied = copy->find_component<Holder>();
  ASSERT_NE(copied, nullptr);
  EXPECT_EQ(copied->inner.get(), copy->find_child("Title"));
  EXPECT_EQ(copied->outside.get(), &elsewhere);
  EXPECT_EQ(copied->caption.get(), copy->find_child("Title")->find_component<Label>());
  EXPECT_EQ(copied->count, 7);

  Ref<SceneObject> again = t.world().clone(templ, parent);
  // The second clone has the same name under the same parent, so its path gets an index, and
  // find() accepts that path.
  EXPECT_EQ(again->path(), "Content/Panel(Clone)[1]");
  EXPECT_EQ(t.world().find("Content/Panel(Clone)[1]"), again.get());
}

TEST_F(LifecycleTest, AReaderRunsAfterAFrameOnlyWhenWoken) {
  // Its address is the key; the character is not read.
  static constexpr char key = 'k';
  // Turns follow the order of adding, so one signaller acts before the reader and the other after
  // it.
  Signaller& ahead = t.add<Signaller>(t.object("Ahead"));
  SceneObject& shown = t.object("Shown");
  t.add<Reader>(shown).watched = &key;
  Signaller& behind = t.add<Signaller>(t.object("Behind"));
  SceneObject& holder = t.object("Holder");
  const std::vector<std::string> none;
  // The steps run in order on one scene, and keys, flags and pending wakes carry over from one to
  // the next.
  struct Step {
    const char* what;
    std::function<void()> change;
    std::vector<std::string> frame;  // what the next frame records
    std::vector<std::string> after;  // and the one after it
  };
  const std::vector<Step> steps = {
      {"its first frame", [] {}, {"Shown.after"}, none},
      {"nothing changed", [] {}, none, none},
      {"woken ahead of it in the pass: this pass",
       [&] { ahead.key = &key; },
       {"Ahead.signal", "Shown.after"},
       {"Ahead.signal", "Shown.after"}},
      {"woken behind it: the next pass",
       [&] {
         // This signal comes after the reader's turn, so each one is answered a frame later. The
         // last one is still pending when the step ends.
         ahead.key = nullptr;
         behind.key = &key;
       },
       {"Behind.signal"},
       {"Shown.after", "Behind.signal"}},
      {"signalled between frames",
       [&] {
         // The wake left from the step before and this signal together give one call, not two.
         behind.key = nullptr;
         t.runtime().watches().signal(&key);
       },
       {"Shown.after"},
       none},
      {"its object back in the hierarchy",
       [&] {
         // Off and on between two frames leaves the object as it was, but coming back wakes the
         // reader.
         shown.set_active(false);
         shown.set_active(true);
       },
       {"Shown.after"},
       none},
      {"out of the hierarchy, woken: nothing until it is back",
       [&] {
         shown.set_active(false);
         t.runtime().watches().signal(&key);
       },
       none, none},
      {"back", [&] { shown.set_active(true); }, {"Shown.after"}, none},
      {"the scene changed", [&] { t.object("New"); }, {"Shown.after"}, none},
      {"and it still watches", [&] { t.runtime().watches().signal(&key); }, {"Shown.after"}, none},
      {"the scene changed in the pass, before a signal: woken with every reader next frame",
       [&] {
         // The clone changes the scene before the signal, so the reader's sign-up no longer counts
         // and it misses this pass. The change itself wakes it in the next frame, where it signs
         // up again.
         ahead.clone_into = &holder;
         ahead.key = &key;
       },
       {"Ahead.signal"},
       {"Ahead.signal", "Shown.after"}},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.change();
    t.frame(0.02f);
    EXPECT_EQ(take(), step.frame);
    t.frame(0.02f);
    EXPECT_EQ(take(), step.after);
  }
}

TEST_F(LifecycleTest, AWokenReaderDestroyedBeforeItsPassGetsNoCall) {
  static constexpr char key = 'k';
  SceneObject& shown = t.object("Shown");
  Reader& reader = t.add<Reader>(shown);
  reader.watched = &key;
  // This frame signs the reader up; without it the signal would wake nobody and the test would
  // show nothing.
  t.frame(0.02f);
  take();
  t.runtime().watches().signal(&key);
  t.world().destroy(shown);
  t.frames(2, 0.02f);
  EXPECT_EQ(take(), std::vector<std::string>{});
}

}  // namespace
}  // namespace bv
