#include "hosts/window/imgui_host.h"

#include <imgui.h>
#include <imgui_impl_sdl.h>
#include <imgui_impl_sdlrenderer.h>

#include <algorithm>

#include "render/font_file.h"

namespace bv {
namespace {

// Drawn from a large raster scaled down, so every size the user picks stays sharp enough.
constexpr float raster_pixels = 40.0f;
constexpr float imgui_font_pixels = 13.0f;  // ImGui's own font, the stand-in
constexpr std::size_t most_waiting = 512;   // past this a flood is fed at once, never kept

bool is_press_or_release(const SDL_Event& event) {
  return event.type == SDL_MOUSEBUTTONDOWN || event.type == SDL_MOUSEBUTTONUP ||
         event.type == SDL_KEYDOWN || event.type == SDL_KEYUP;
}

// True when DejaVu Sans was found; else ImGui's own font stands in.
bool load_font(ImGuiIO& io) {
  static const ImWchar ranges[] = {0x0020, 0x00FF,  // Latin-1
                                   0x2000, 0x206F,  // punctuation: "…", dashes, quotes
                                   0x2190, 0x21FF,  // arrows
                                   0};
  try {
    const std::string file = find_font_file().string();
    if (io.Fonts->AddFontFromFileTTF(file.c_str(), raster_pixels, nullptr, ranges) != nullptr)
      return true;
  } catch (const FontNotFound&) {
  }
  io.Fonts->AddFontDefault();  // ImGui's own: ASCII only, but text all the same
  return false;
}

}  // namespace

ImGuiHost::ImGuiHost(SDL_Renderer& renderer) {
  IMGUI_CHECKVERSION();
  ImGui::CreateContext();
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;  // nothing written beside the user's files
  io.LogFilename = nullptr;
  ImGui::StyleColorsDark();
  m_own_font = load_font(io);
  set_text_size(default_text_size);
  ImGui_ImplSDL2_InitForSDLRenderer(SDL_RenderGetWindow(&renderer));
  ImGui_ImplSDLRenderer_Init(&renderer);
}

ImGuiHost::~ImGuiHost() {
  ImGui_ImplSDLRenderer_Shutdown();
  ImGui_ImplSDL2_Shutdown();
  ImGui::DestroyContext();
}

void ImGuiHost::process(const SDL_Event& event) {
  m_waiting.push_back(event);
  if (m_waiting.size() > most_waiting) feed_waiting_events();
}

void ImGuiHost::feed_waiting_events() {
  const bool flood = m_waiting.size() > most_waiting;
  bool pressed_or_released = false;
  while (!m_waiting.empty()) {
    const SDL_Event& event = m_waiting.front();
    if (is_press_or_release(event) && pressed_or_released && !flood) break;
    pressed_or_released = pressed_or_released || is_press_or_release(event);
    ImGui_ImplSDL2_ProcessEvent(&event);
    follow_pointer(event);
    m_waiting.pop_front();
  }
}

void ImGuiHost::follow_pointer(const SDL_Event& event) {
  if (event.type == SDL_MOUSEMOTION) {
    m_pointer = SDL_Point{event.motion.x, event.motion.y};
  } else if (event.type == SDL_MOUSEBUTTONDOWN || event.type == SDL_MOUSEBUTTONUP) {
    m_pointer = SDL_Point{event.button.x, event.button.y};
  } else if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_LEAVE) {
    m_pointer.reset();
  }
}

void ImGuiHost::set_text_size(float pixels) {
  m_text_size = std::clamp(pixels, 10.0f, 40.0f);
  // The font's own size is known only once the atlas is built (the first frame): the raster's
  // size is ours to know.
  ImGui::GetIO().FontGlobalScale = m_text_size / (m_own_font ? raster_pixels : imgui_font_pixels);
}

bool ImGuiHost::wants_keyboard() const {
  return ImGui::GetIO().WantCaptureKeyboard;
}

bool ImGuiHost::wants_pointer() const {
  return ImGui::GetIO().WantCaptureMouse;
}

void ImGuiHost::begin_frame() {
  feed_waiting_events();
  ImGui_ImplSDLRenderer_NewFrame();
  ImGui_ImplSDL2_NewFrame();
  // The backend reads where the pointer is now; a press held back for this frame happened where
  // its event says.
  if (m_pointer) {
    ImGui::GetIO().MousePos = {static_cast<float>(m_pointer->x), static_cast<float>(m_pointer->y)};
  }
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
