#pragma once
// InspectorView: the inspector's panels in Dear ImGui, and what they remember between frames
// (the reward the panel pays, the share sheet whose image is shown). Drawing
// only: every action goes through the Inspector, as the script lines do. Main loop only.
#include <SDL.h>

#include <array>
#include <cstddef>
#include <optional>
#include <string>

#include "render/sdl_handles.h"

namespace bv {

class Inspector;
class SceneObject;
class Component;
struct FieldDriver;

class InspectorView {
 public:
  explicit InspectorView(SDL_Renderer& renderer) : m_renderer(&renderer) {}

  // `phone` is where the phone screen is, in output pixels; the panels fill the rest.
  void draw(Inspector& inspector, const SDL_Rect& phone);

 private:
  void scene_tree(Inspector& inspector);
  void object_node(Inspector& inspector, SceneObject& object);
  void selected_object(Inspector& inspector);
  void component_fields(Inspector& inspector, Component& component);
  void component_commands(Inspector& inspector, Component& component);
  void class_values(Inspector& inspector);
  void log(Inspector& inspector);
  void ad_network(Inspector& inspector);
  void share_sheets(Inspector& inspector);
  void time(Inspector& inspector);
  // Under a control: why its last action failed, naming it, while that holds.
  void problem_beside(const Inspector& inspector, const std::string& key);
  // Under a field a bound part writes: which part, what it shows, and a way to that.
  void driven_note(Inspector& inspector, const char* what, const FieldDriver& driver);

  SDL_Renderer* m_renderer;
  std::array<char, 64> m_argument{};  // for the commands that take one
  std::array<char, 64> m_reward_type{'c', 'o', 'i', 'n', 's'};
  double m_reward_amount = 10.0;
  std::optional<std::size_t> m_sheet;  // whose image is shown
  std::size_t m_sheet_texture_of = 0;
  TexturePtr m_sheet_texture;
  int m_sheet_width = 0;
  int m_sheet_height = 0;
  float m_time_scale = 1.0f;
  const SceneObject* m_revealed = nullptr;  // the selection the tree was last opened to
  const SceneObject* m_reveal = nullptr;    // this frame: open the tree down to it
};

}  // namespace bv
