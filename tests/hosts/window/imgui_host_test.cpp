// ImGuiHost on SDL's dummy drivers: key taps that come and go between two frames still reach
// ImGui, which reads the keys' state once a frame. (The SDL backend latches a mouse press itself;
// the pointer's place it reads from SDL's state, which pushed events do not move.)
#include "hosts/window/imgui_host.h"

#include <imgui.h>

#include <gtest/gtest.h>

#include "tests/support/dummy_sdl_drivers.h"

namespace bv {
namespace {

class ImGuiHostTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::use_dummy_sdl_drivers();
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    window = SDL_CreateWindow("imgui", 0, 0, 400, 300, 0);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    ASSERT_NE(renderer, nullptr) << SDL_GetError();
    host = std::make_unique<ImGuiHost>(*renderer);
  }
  void TearDown() override {
    host.reset();
    if (renderer != nullptr) SDL_DestroyRenderer(renderer);
    if (window != nullptr) SDL_DestroyWindow(window);
    SDL_Quit();
  }

  // One frame that looks at two keys; counts the taps ImGui saw.
  void frame() {
    host->begin_frame();
    ImGui::Begin("Test");
    if (ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_A), false)) ++key_taps;
    if (ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Backspace), false)) ++backspaces;
    ImGui::End();
    host->end_frame();
  }
  void send(Uint32 type, SDL_Scancode key) {
    SDL_Event event{};
    event.type = type;
    event.key.keysym.scancode = key;
    event.key.keysym.sym = SDL_GetKeyFromScancode(key);
    event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    host->process(event);
  }

  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  std::unique_ptr<ImGuiHost> host;
  int key_taps = 0;
  int backspaces = 0;
};

TEST_F(ImGuiHostTest, KeyTapsBetweenTwoFramesEachReachImGui) {
  frame();
  // Two quick taps on A and one on Backspace, all before the next frame.
  for (const SDL_Scancode key : {SDL_SCANCODE_A, SDL_SCANCODE_A, SDL_SCANCODE_BACKSPACE}) {
    send(SDL_KEYDOWN, key);
    send(SDL_KEYUP, key);
  }
  for (int i = 0; i < 8; ++i) frame();
  EXPECT_EQ(key_taps, 2);
  EXPECT_EQ(backspaces, 1);
}

}  // namespace
}  // namespace bv
