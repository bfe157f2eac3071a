#include "hosts/window/imgui_host.h"

#include <imgui.h>
#include <imgui_impl_sdl.h>
#include <imgui_impl_sdlrenderer.h>

namespace bv {

ImGuiHost::ImGuiHost(SDL_Renderer& renderer) {
  IMGUI_CHECKVERSION();
  ImGui::CreateContext();
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;  // nothing written beside the user's files
  io.LogFilename = nullptr;
  ImGui::StyleColorsDark();
  ImGui_ImplSDL2_InitForSDLRenderer(SDL_RenderGetWindow(&renderer));
  ImGui_ImplSDLRenderer_Init(&renderer);
}

ImGuiHost::~ImGuiHost() {
  ImGui_ImplSDLRenderer_Shutdown();
  ImGui_ImplSDL2_Shutdown();
  ImGui::DestroyContext();
}

void ImGuiHost::process(const SDL_Event& event) {
  ImGui_ImplSDL2_ProcessEvent(&event);
}

bool ImGuiHost::wants_keyboard() const {
  return ImGui::GetIO().WantCaptureKeyboard;
}

bool ImGuiHost::wants_pointer() const {
  return ImGui::GetIO().WantCaptureMouse;
}

void ImGuiHost::begin_frame() {
  ImGui_ImplSDLRenderer_NewFrame();
  ImGui_ImplSDL2_NewFrame();
  ImGui::NewFrame();
}

void ImGuiHost::end_frame() {
  ImGui::Render();
  ImGui_ImplSDLRenderer_RenderDrawData(ImGui::GetDrawData());
}

void ImGuiHost::draw_again() {
  if (ImDrawData* last = ImGui::GetDrawData()) ImGui_ImplSDLRenderer_RenderDrawData(last);
}

}  // namespace bv
