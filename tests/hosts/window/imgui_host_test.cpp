// ImGuiHost on SDL's dummy drivers: key taps and mouse clicks that come and go between two frames
// still reach ImGui, which reads the keys' and buttons' state once a frame, and the text is drawn
// at the size set. The pointer is where the events put it: SDL's dummy driver has none of its own.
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

  // One frame that looks at two keys and has a button at the top left; counts the taps and the
  // clicks ImGui saw.
  void frame() {
    host->begin_frame();
    ImGui::SetNextWindowPos({0.0f, 0.0f});
    ImGui::SetNextWindowSize({400.0f, 300.0f});
    ImGui::Begin("Test", nullptr, ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove);
    if (ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_A), false)) ++key_taps;
    if (ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Backspace), false)) ++backspaces;
    if (ImGui::Button("Press", {200.0f, 100.0f})) ++clicks;
    button_middle = {(ImGui::GetItemRectMin().x + ImGui::GetItemRectMax().x) / 2.0f,
                     (ImGui::GetItemRectMin().y + ImGui::GetItemRectMax().y) / 2.0f};
    font_pixels = ImGui::GetFontSize();
    ImGui::End();
    host->end_frame();
  }
  void click(Uint32 type) {
    SDL_Event event{};
    event.type = type;
    event.button.button = SDL_BUTTON_LEFT;
    event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.button.clicks = 1;
    event.button.x = static_cast<int>(button_middle.x);
    event.button.y = static_cast<int>(button_middle.y);
    host->process(event);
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
  int clicks = 0;
  ImVec2 button_middle;
  float font_pixels = 0.0f;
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

TEST_F(ImGuiHostTest, ClicksWhosePressAndReleaseComeBetweenTwoFramesEachReachImGui) {
  frame();
  struct Row {
    int clicks;  // each a press and its release, all before the next frame
  };
  for (const Row row : {Row{1}, Row{2}, Row{3}}) {
    SCOPED_TRACE(row.clicks);
    clicks = 0;
    for (int i = 0; i < row.clicks; ++i) {
      click(SDL_MOUSEBUTTONDOWN);
      click(SDL_MOUSEBUTTONUP);
    }
    for (int i = 0; i < 2 * row.clicks + 2; ++i) frame();
    EXPECT_EQ(clicks, row.clicks);
  }
}

TEST_F(ImGuiHostTest, TheTextIsDrawnAtTheSizeSetFromTheFirstFrame) {
  for (const float pixels : {17.0f, 10.0f, 40.0f}) {
    host->set_text_size(pixels);
    frame();
    EXPECT_FLOAT_EQ(font_pixels, pixels);
  }
}

}  // namespace
}  // namespace bv
