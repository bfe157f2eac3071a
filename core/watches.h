#pragma once
// Watches: readers that show another thing's value (the bound parts) do their after-frame work
// only when woken, not every frame. A reader is woken when it starts, when its object becomes
// active again, when the scene generation moves (then every reader looks its source up again and
// watches it anew), and by what it watches:
//   - a signal: the source says it changed (an object's own active flag, a label's text);
//   - a poll: a value read once a frame, before the pass, for all its readers (the rewarded
//     video's readiness, a field's bytes); what writes such a value during the pass signals it;
//   - every frame: a field without plain bytes (a text), read by the reader itself.
// A woken reader runs in the frame's after-frame pass at its place in creation order, so it sees
// what earlier components of the pass did: woken by one that runs before it, it runs in the same
// pass; woken from behind (or by itself), in the next. Watches hold no reader or source past a
// move of the scene generation, so nothing destroyed is ever touched. Main loop only.
#include <array>
#include <cstdint>
#include <vector>

namespace bv {

class Component;

class Watches {
 public:
  // A value's bytes (zero beyond its size), as PlainBits in core/class_info.h.
  using PollValue = std::array<unsigned char, 16>;
  using PollFn = PollValue (*)(const void* source, const void* detail);

  // The engine's scene generation (engine().scene_generation()); set once, before any watch.
  void set_generation(const std::uint64_t& generation) { m_generation = &generation; }

  void on_signal(const void* source, Component& reader);
  void on_poll(const void* source, const void* detail, PollFn read, Component& reader);
  void every_frame(Component& reader);
  // Wakes every reader that watches `source`, except the one running now.
  void signal(const void* source);
  void wake(Component& reader);

  // The engine's side. A pass: begin_pass(), then next_before() for each place in creation order
  // (the serial of the component the pass reaches; ~0 for the end) until it gives null, each
  // reader given run between running() calls, then end_pass().
  bool generation_moved() const { return *m_generation != m_woke_all_at; }
  // Nothing to read before a pass and nobody woken: a pass would run no reader.
  bool idle() const { return m_polls.empty() && m_every_frame.empty() && m_woken.empty(); }
  void forget_all();  // the generation moved: drop every watch (the engine then wakes all)
  void begin_pass();
  Component* next_before(std::uint64_t serial);
  void set_running(const Component* reader) { m_running = reader; }
  void end_pass();
  // Drops destroyed readers from the woken ones; the engine calls it before their memory goes.
  void settle();

 private:
  struct Signal {
    const void* source;
    Component* reader;
  };
  struct Poll {
    const void* source;
    const void* detail;
    PollFn read;
    PollValue last;
    std::vector<Component*> readers;
  };

  static bool before(const Component* a, const Component* b);  // in creation order
  // What was watched before the generation moved may be gone: dropped before anything is used.
  void forget_if_moved() {
    if (*m_generation != m_watched_at) forget_watches();
  }
  void forget_watches();

  const std::uint64_t* m_generation = nullptr;
  std::uint64_t m_watched_at = 0;   // the generation the watches were made in
  std::uint64_t m_woke_all_at = 0;  // the generation the engine last woke every reader in
  std::vector<Signal> m_signals;    // sorted by source when m_signals_sorted
  bool m_signals_sorted = true;
  std::vector<Poll> m_polls;
  std::vector<Component*> m_every_frame;
  std::vector<Component*> m_woken;  // the pass's, sorted by serial from m_next on
  std::size_t m_next = 0;
  std::vector<Component*> m_later;  // woken behind the pass: the next one's
  bool m_in_pass = false;
  std::uint64_t m_reached = 0;  // the pass's place: the serial of what ran last
  const Component* m_running = nullptr;
};

}  // namespace bv
