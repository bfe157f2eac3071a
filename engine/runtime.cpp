/*
 * Drives the game frame by frame: step() loads a requested scene, advances the clock, then runs
 * posted tasks, input, first frames, fixed steps, every-frame hooks, timed routines, after-frame
 * hooks, drawing and end-of-frame routines, in that order. Component hooks and commands are called
 * through the guard, which logs through the runtime's own log. The hook lists shared with the
 * world decide which components a phase visits, and a component gets its frame hooks only once
 * started and while active. Scene changes asked for during a frame wait for the next step.
 */
#include "engine/runtime.h"

#include <algorithm>
#include <cstdio>
#include <iostream>

#include "engine/component_access.h"
#include "engine/ui_components.h"

namespace bv {
namespace {

// An empty sink is replaced by one that writes the line and a line break to the stream.
LineSink or_default(LineSink sink, std::FILE* stream) {
  if (sink) return sink;
  return [stream](std::string_view line) {
    std::fwrite(line.data(), 1, line.size(), stream);
    std::fputc('\n', stream);
  };
}

// Tabs pass, and so do bytes from 0x80 up, which keeps UTF-8 text whole. The comparison needs the
// unsigned value, since char may be negative.
bool is_control(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return (byte < 0x20 && c != '\t') || byte == 0x7F;
}

// Log lines carry text from outside (settings, the network's messages); with its line breaks and
// other control characters escaped, such text cannot forge a line of its own.
LineSink escaping_controls(LineSink sink) {
  return [sink = std::move(sink)](std::string_view line) {
    if (std::none_of(line.begin(), line.end(), is_control)) {
      sink(line);
      return;
    }
    std::string escaped;
    for (const char c : line) {
      if (!is_control(c)) {
        escaped += c;
      } else if (c == '\n') {
        escaped += "\\n";
      } else if (c == '\r') {
        escaped += "\\r";
      } else {
        constexpr char hex[] = "0123456789abcdef";
        const auto byte = static_cast<unsigned char>(c);
        // The byte 0x1b becomes \x1b: the high four bits pick '1', the low four 'b'.
        escaped += "\\x";
        escaped += hex[byte >> 4];
        escaped += hex[byte & 0xF];
      }
    }
    sink(escaped);
  };
}

}  // namespace

Runtime::Runtime(RuntimeOptions options)
    : m_settings(std::move(options.settings)),
      m_number_format(std::move(options.number_format)),
      m_log(escaping_controls(or_default(std::move(options.log), stderr))),
      m_stdout(or_default(std::move(options.standard_output), stdout)),
      m_guard(m_registry, [this](std::string_view line) { m_log(line); }),
      m_routines(m_clock, m_guard),
      m_world(*this, m_registry, m_guard, m_hooks, m_routines) {
  // Set here because the guard is handed to the world's constructor and so cannot be given the
  // world's roots in its own.
  m_guard.set_tree(m_world.roots());
  m_clock.fixed_delta = options.fixed_delta_seconds;
  register_engine_components(m_registry);
}

Runtime::~Runtime() {
  // Routines first: their frames may hold Refs, the tree goes after.
  m_routines.clear();
  m_world.destroy_all();
  m_world.flush();
}

// Only records the request. A later valid call replaces it, while an invalid index is logged and
// leaves an earlier request standing.
void Runtime::load_scene(int build_index) {
  if (m_scenes == nullptr || build_index < 0 || build_index >= m_scenes->scene_count()) {
    m_log("Scene load ignored: build index " + std::to_string(build_index) + " names no scene");
    return;
  }
  m_pending_load = build_index;
}

// Replaces the scene at once. An index that names no scene returns false before anything is
// destroyed.
bool Runtime::load_now(int build_index) {
  if (m_scenes == nullptr || build_index < 0 || build_index >= m_scenes->scene_count())
    return false;
  // Cleared first, so a load_scene() call made while the old tree goes or the new one is built
  // stays pending for the next step.
  m_pending_load.reset();
  m_world.destroy_all();
  m_world.flush();
  m_current_scene = build_index;
  // Set before the build, so the guard already has the new scene's name while its objects are
  // made.
  m_guard.set_scene_name(m_scenes->scene_name(build_index));
  m_scenes->build(build_index, m_world);
  return true;
}

void Runtime::step(float delta_seconds) {
  if (m_pending_load) load_now(*m_pending_load);
  m_world.flush();

  m_clock.advance(delta_seconds);
  m_frame_delta = m_clock.delta;
  // Listeners see the advanced time, before any task or hook of this frame has run.
  for (FrameListener* listener : m_frame_listeners) listener->on_frame_start(m_clock.time);
  m_queue.run_pending(m_guard);
  if (m_input) m_input();
  run_start_phase();
  // Runs the fixed hooks as often as the clock grants a step, which may be not at all or several
  // times in one frame.
  while (m_clock.take_fixed_step()) {
    run_list(m_hooks.every_fixed_step, [](Component& c) { c.every_fixed_step(); });
  }
  run_list(m_hooks.every_frame, [](Component& c) { c.every_frame(); });
  m_routines.run_timed();
  run_after_frame();
  if (m_draw) m_draw();
  m_routines.run_end_of_frame();
}

// Calls the hook on the list's components that are started and active, each in a guard call of its
// own.
template <class Fn>
void Runtime::run_list(HookList& list, Fn hook) {
  const auto runs = [](const Component& component) {
    return ComponentAccess::started(component) && component.object().active_in_hierarchy();
  };
  list.for_each_running(m_hooks.runnable_epoch, runs, [&](Component& component) {
    m_guard.run(&component, [&] { hook(component); });
  });
}

// The after-frame pass: the listed components and the woken readers, in creation order.
void Runtime::run_after_frame() {
  Watches& watches = m_hooks.watches;
  if (watches.generation_moved()) {
    // Every reader looks its source up again, and watches it anew.
    watches.forget_all();
    m_hooks.woken_readers.for_each([&](Component& reader) { watches.wake(reader); });
  }
  if (m_hooks.after_every_frame.size() == 0 && watches.idle()) return;  // the pass would run none
  watches.begin_pass();
  m_hooks.after_every_frame.for_each([&](Component& component) {
    // Merges the two sequences by serial: with listed components 5 and 9 and woken readers 3, 7
    // and 12, the order is 3, 5, 7, 9, 12.
    run_woken_before(ComponentAccess::serial(component));
    if (!ComponentAccess::started(component) || !component.object().active_in_hierarchy()) return;
    m_guard.run(&component, [&] { component.after_every_frame(); });
  });
  // The largest 64-bit value, to run the readers created after the last listed component.
  run_woken_before(~std::uint64_t{0});
  watches.end_pass();
}

void Runtime::run_woken_before(std::uint64_t serial) {
  Watches& watches = m_hooks.watches;
  // The loop relies on next_before() not giving a skipped reader again; otherwise an inactive one
  // would hold it here forever.
  while (Component* reader = watches.next_before(serial)) {
    // Inactive or not yet started: starting or coming back wakes it again.
    if (!ComponentAccess::started(*reader) || !reader->object().active_in_hierarchy()) continue;
    watches.set_running(reader);
    m_guard.run(reader, [&] { reader->after_every_frame(); });
    watches.set_running(nullptr);
  }
}

// Starts components that are active, in rounds, until a round starts none: if A's first frame
// makes B and B is not reached in that round, the next one starts it.
void Runtime::run_start_phase() {
  if (!m_hooks.start_due) return;
  // Components awakened during this phase (clones made by a first frame) start in it too.
  while (true) {
    bool started_any = false;
    m_hooks.unstarted.for_each([&](Component& component) {
      if (ComponentAccess::started(component) || !component.object().active_in_hierarchy()) return;
      // Marked before the hook runs, so a later round cannot call before_first_frame() a second
      // time.
      ComponentAccess::set_started(component);
      // run_list() passes this number on with its list; it changes whenever another component
      // becomes able to run.
      ++m_hooks.runnable_epoch;
      started_any = true;
      if (component.class_info().hooks.has(Hook::when_woken)) m_hooks.watches.wake(component);
      if (component.class_info().hooks.has(Hook::before_first_frame)) {
        m_guard.run(&component, [&] { component.before_first_frame(); });
      }
    });
    if (!started_any) break;
  }
  // Started components leave the list; a steady frame then walks only the ones still waiting.
  m_hooks.unstarted.remove_if([](const Component& c) { return ComponentAccess::started(c); });
  // Inactive components stay in the list but are not looked at again until start_due is set anew.
  m_hooks.start_due = false;
}

// Runs the button's actions in order; one that cannot be carried out is reported and the next
// still gets its turn.
void Runtime::press(Button& button) {
  // Copied: an action may change the button's own list or destroy it.
  const std::vector<ButtonAction> actions = button.onPress;
  for (const ButtonAction& action : actions) {
    SceneObject* target = action.target.get();
    if (target == nullptr) {
      // Dereferenced inside the guard only so that the failure of the empty reference is charged
      // to the button.
      m_guard.run(&button, [&] { (void)*action.target; });
      continue;
    }
    // Such an action switches the target on or off and is then done; its class and command names
    // are not read.
    if (action.set_active) {
      target->set_active(*action.set_active);
      continue;
    }
    Component* receiver = target->find_component(action.class_name);
    // A missing component and an unknown command both end as null here and share one message.
    const CommandInfo* command =
        receiver != nullptr ? receiver->class_info().find_command(action.command) : nullptr;
    if (command == nullptr) {
      m_log("Error: Button on " + button.object().path() + ": no " + action.class_name + "." +
            action.command + " on " + target->path());
      continue;
    }
    call(*receiver, *command, action.arg);
  }
}

// A component already destroyed is passed over silently; otherwise the command runs with the guard
// charging failures to the receiver, not to the button.
void Runtime::call(Component& component, const CommandInfo& command, const CommandArg& arg) {
  if (component.is_destroyed()) return;
  m_guard.run(&component, [&] { command.invoke(component, arg); });
}

}  // namespace bv
