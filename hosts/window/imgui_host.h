#pragma once
// ImGuiHost: Dear ImGui on the window's SDL renderer, for the tools drawn beside the phone
// screen. A host makes it when a tool first opens, so a window that never opens one never starts
// ImGui. It writes no settings file. One per process at a time; main loop only.
#include <SDL.h>

namespace bv {

class ImGuiHost {
 public:
  explicit ImGuiHost(SDL_Renderer& renderer);
  ~ImGuiHost();
  ImGuiHost(const ImGuiHost&) = delete;
  ImGuiHost& operator=(const ImGuiHost&) = delete;

  void process(const SDL_Event& event);
  // As of the last frame: ImGui has the keyboard (a text being typed) or the pointer.
  bool wants_keyboard() const;
  bool wants_pointer() const;

  void begin_frame();
  // Draws what the frame built, in the renderer's output pixels.
  void end_frame();
  // The last frame's drawing again, into the renderer's current target.
  void draw_again();
};

}  // namespace bv
