#pragma once
// ImGuiHost: Dear ImGui on the window's SDL renderer, for the tools drawn beside the phone
// screen. A host makes it when a tool first opens, so a window that never opens one never starts
// ImGui. It writes no settings file. Events wait in a queue: Dear ImGui 1.86 (Debian's) reads
// buttons and keys once a frame, so a press and its release in one frame would be lost; each
// frame takes at most one press or release, and what follows it waits for the next; the pointer is
// where the events fed so far put it (SDL's pointer of now may have moved on, and SDL's dummy
// driver has none), until it leaves the window. The text is
// DejaVu Sans with the punctuation block ("…"), at a size the user can change. One per process
// at a time; main loop only.
#include <SDL.h>

#include <deque>
#include <optional>

namespace bv {

class ImGuiHost {
 public:
  explicit ImGuiHost(SDL_Renderer& renderer);
  ~ImGuiHost();
  ImGuiHost(const ImGuiHost&) = delete;
  ImGuiHost& operator=(const ImGuiHost&) = delete;

  void process(const SDL_Event& event);
  // The text's height in pixels (clamped to 10 ... 40; 17 at start).
  void set_text_size(float pixels);
  float text_size() const { return m_text_size; }
  static constexpr float default_text_size = 17.0f;
  // As of the last frame: ImGui has the keyboard (a text being typed) or the pointer.
  bool wants_keyboard() const;
  bool wants_pointer() const;

  void begin_frame();
  // Draws what the frame built, in the renderer's output pixels.
  void end_frame();
  // The last frame's drawing again, into the renderer's current target.
  void draw_again();

 private:
  void feed_waiting_events();
  void follow_pointer(const SDL_Event& event);

  std::deque<SDL_Event> m_waiting;
  std::optional<SDL_Point> m_pointer;
  float m_text_size = default_text_size;
  bool m_own_font = false;
};

}  // namespace bv
