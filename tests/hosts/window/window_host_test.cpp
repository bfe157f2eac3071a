// The window host on SDL's dummy video driver: the window's size, taps and drags from the
// window's events reaching the scene, overlays on top of it, and a capture without them.
#include "hosts/window/window_host.h"
#include "hosts/window/window_capture.h"

#include <gtest/gtest.h>

#include "tests/support/dummy_sdl_drivers.h"
#include "tests/support/scene_fixture.h"

namespace bv {
namespace {

// Pushes SDL mouse, finger, wheel, key and quit events at a window host and checks what they do to
// a small scene. The fixture's scene has one button, Lock, whose press deactivates Target, so
// Target's active flag tells whether a press arrived. Events are queued in the window's own
// coordinates, pumped by the host and then followed by a runtime step. Overlay layers return tap
// regions when drawn, and those regions decide whether a later tap reaches the scene at all.
constexpr Color background{0x10, 0x10, 0x20, 0xff};
constexpr Color lock_colour{0x50, 0x60, 0xd0, 0xff};
// Pure red matches neither scene colour, so an overlay that leaked into a capture would change the
// sampled pixels.
constexpr Color overlay_colour{0xff, 0x00, 0x00, 0xff};

TEST(FittedWindowSizeTest, KeepsPhoneProportionsWithinTheDesktop) {
  struct Row {
    ScreenSize desktop;
    ScreenSize expected;
  };
  // The tighter side of the desktop, times 0.9, sets the scale. For 1920 by 1080 the height binds:
  // 1080 * 0.9 = 972, and 972 * 1080 / 1920 = 546.75, rounded to 547. For 3840 by 2160 the result
  // would be 1944 high, so it is held at 1920.
  const Row rows[] = {{{1920, 1080}, {547, 972}},
                      {{1024, 768}, {389, 691}},
                      {{3840, 2160}, {1080, 1920}},  // never larger than the screen itself
                      {{600, 4000}, {540, 960}}};    // a tall desktop: its width binds
  for (const Row& row : rows) {
    SCOPED_TRACE(row.desktop.width);
    EXPECT_EQ(fitted_window_size({1080, 1920}, row.desktop, 0.9f), row.expected);
  }
}

// Covers the whole screen; a "close" square at the top left.
class CurtainLayer final : public OverlayLayer {
 public:
  TapRegions draw(OverlayPainter& painter, double) override {
    TapRegions regions;
    // A hidden curtain returns no regions, so it neither paints nor stops taps.
    if (!shown) return regions;
    const ScreenSize screen = painter.screen();
    const ScreenRect all{0, 0, static_cast<float>(screen.width), static_cast<float>(screen.height)};
    painter.fill_rect(all, overlay_colour);
    // The close square is added before the full-screen block that also covers it. A tap at (100,
    // 100) lies in both and is expected to report close.
    regions.add({0, 0, 200, 200}, OverlayAction::close);
    regions.add(all, OverlayAction::block);
    return regions;
  }
  void tapped(OverlayAction action) override { taps.push_back(action); }

  bool shown = true;
  std::vector<OverlayAction> taps;
};

class WindowHostTest : public ::testing::Test {
 protected:
  // Static because it runs while the members are still being constructed. It selects the dummy
  // driver before the host opens its window.
  static WindowOptions dummy_window() {
    test::use_dummy_sdl_drivers();
    return {};
  }

  // Builds Screen with two children in a fixed order, Target and then Lock; one test finds Lock by
  // that position. Lock covers x 100 to 700 and y 300 to 700, so its centre is (400, 500).
  WindowHostTest() : host(dummy_window()), capture(host.window()) {
    host.attach(t.runtime());
    t.runtime().set_screen_capture(capture);
    SceneObject& screen = test::rect_object(t, "Screen", nullptr, {0, 0, 1080, 1920});
    test::add_panel(t, screen, background);
    // Target has no panel and cannot be seen; its active flag is all the tests read.
    target = &t.object("Target", &screen);
    SceneObject& lock = test::rect_object(t, "Lock", &screen, {100, 300, 600, 400});
    test::add_panel(t, lock, lock_colour);
    ButtonAction hide;
    hide.target = ref_to(*target);
    hide.set_active = false;
    t.add<Button>(lock).onPress = {hide};
  }

  // Pushes a mouse event at a screen point, as the window would see it.
  void push_mouse(Uint32 type, Vec2 screen_point) {
    SDL_Renderer& renderer = host.window().renderer();
    int x = 0, y = 0;
    // Mouse events carry window pixels, and the window can be smaller than the 1080 by 1920 scene.
    // The result is in whole pixels, so a scene point may shift slightly on its way through.
    SDL_RenderLogicalToWindow(&renderer, screen_point.x, screen_point.y, &x, &y);
    SDL_Event event{};
    event.type = type;
    const Uint32 window = SDL_GetWindowID(SDL_RenderGetWindow(&renderer));
    if (type == SDL_MOUSEMOTION) {
      event.motion.windowID = window;
      event.motion.x = x;
      event.motion.y = y;
      // Marks the left button as held during the motion, which makes it part of a drag.
      event.motion.state = SDL_BUTTON_LMASK;
    } else {
      event.button.windowID = window;
      event.button.button = SDL_BUTTON_LEFT;
      event.button.x = x;
      event.button.y = y;
    }
    SDL_PushEvent(&event);
  }
  // SDL gives finger positions as fractions of the window, from 0 to 1: (400, 500) becomes about
  // (0.37, 0.26). The finger id ties a release to its press, so fingers that are down together
  // need different ids.
  void push_finger(Uint32 type, Vec2 screen_point, SDL_FingerID finger = 7) {
    SDL_Event event{};
    event.type = type;
    event.tfinger.windowID = SDL_GetWindowID(SDL_RenderGetWindow(&host.window().renderer()));
    event.tfinger.touchId = 1;
    event.tfinger.fingerId = finger;
    event.tfinger.x = screen_point.x / 1080.0f;
    event.tfinger.y = screen_point.y / 1920.0f;
    SDL_PushEvent(&event);
  }
  void click(Vec2 point) {
    push_mouse(SDL_MOUSEBUTTONDOWN, point);
    push_mouse(SDL_MOUSEBUTTONUP, point);
  }
  void frame() {
    ASSERT_TRUE(host.pump_events());
    t.frame(0.02f);
  }

  // The order of these members matters: capture is built from the host's window, so host has to
  // come first, and destruction runs the other way round.
  test::TestRuntime t;
  WindowHost host;
  WindowCapture capture;
  SceneObject* target = nullptr;
};

TEST_F(WindowHostTest, TapsFromTheMouseOrAFingerPressTheButtonUnderThem) {
  struct Row {
    const char* what;
    bool finger;
    Vec2 point;
    bool pressed;
  };
  const Row rows[] = {{"mouse on the button", false, {400, 500}, true},
                      {"mouse beside it", false, {900, 500}, false},
                      {"finger on the button", true, {400, 500}, true},
                      {"finger below it", true, {400, 900}, false}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    // An earlier row may have hidden Target, so it is switched on again before each row.
    target->set_active(true);
    if (row.finger) {
      push_finger(SDL_FINGERDOWN, row.point);
      // Press and release are both queued before the frame, so a whole tap is handled in one pump.
      push_finger(SDL_FINGERUP, row.point);
    } else {
      click(row.point);
    }
    frame();
    EXPECT_EQ(!target->active_self(), row.pressed);
  }
}

TEST_F(WindowHostTest, CaptureIsTheDrawnSceneWithPressFeedbackAndWithoutOverlays) {
  CurtainLayer curtain;
  host.add_overlay(curtain);
  curtain.shown = false;
  click({400, 500});
  frame();
  const auto pressed = capture.capture();
  ASSERT_EQ(pressed->width(), 1080);
  ASSERT_EQ(pressed->height(), 1920);
  // The feedback is still visible right after the tap and brightens the button, so its red is
  // above the plain 0x50.
  EXPECT_GT(test::pixel(*pressed, 400, 500).r, lock_colour.r) << "no pressed feedback";

  curtain.shown = true;
  // Twenty steps of 0.02 s give the feedback 0.4 s to fade, after which the button must have its
  // exact colour again. The capture is then fetched through the runtime, which has to hand out the
  // one registered by the fixture.
  t.frames(20, 0.02f);
  const auto image = t.runtime().screen_capture().capture();
  EXPECT_EQ(test::pixel(*image, 400, 500), test::rgb(lock_colour));
  EXPECT_EQ(test::pixel(*image, 900, 1500), test::rgb(background));
}

TEST_F(WindowHostTest, APointerDownLightsTheButtonAndADownButtonPressesAtOnce) {
  // The fixture made Target first and Lock second, hence children()[1].
  Button& lock = *t.world().roots().front()->children()[1]->find_component<Button>();
  push_mouse(SDL_MOUSEBUTTONDOWN, {400, 500});
  frame();
  EXPECT_EQ(host.renderer().lit_count(), 1u) << "lit while the pointer is down";
  EXPECT_TRUE(target->active_self()) << "a plain button waits for the tap";
  push_mouse(SDL_MOUSEBUTTONUP, {400, 500});
  frame();
  EXPECT_FALSE(target->active_self());

  target->set_active(true);
  // From here the button acts on the press itself instead of waiting for the release.
  lock.pressOn = "down";
  std::vector<std::uint64_t> heard;
  host.set_press_listener([&](std::uint64_t input) { heard.push_back(input); });
  push_mouse(SDL_MOUSEBUTTONDOWN, {400, 500});
  frame();
  EXPECT_FALSE(target->active_self()) << "a pad plays under the finger";
  EXPECT_EQ(heard.size(), 1u);
  // Target is switched on again so that a second press, caused by the release, would show.
  target->set_active(true);
  push_mouse(SDL_MOUSEBUTTONUP, {400, 500});
  frame();
  EXPECT_TRUE(target->active_self()) << "the tap that ends it presses no second time";
}

TEST_F(WindowHostTest, FingersDownTogetherEachPress) {
  SceneObject& screen = *t.world().roots().front();
  SceneObject& other = t.object("Other", &screen);
  SceneObject& second = test::rect_object(t, "Second", &screen, {100, 1000, 600, 400});
  ButtonAction hide;
  hide.target = ref_to(other);
  hide.set_active = false;
  t.add<Button>(second).onPress = {hide};
  // The two fingers rest on different buttons and are lifted in reverse order, so each release has
  // to be matched to its own finger.
  push_finger(SDL_FINGERDOWN, {400, 500}, 1);
  push_finger(SDL_FINGERDOWN, {400, 1200}, 2);
  frame();
  EXPECT_EQ(host.renderer().lit_count(), 2u);
  push_finger(SDL_FINGERUP, {400, 1200}, 2);
  push_finger(SDL_FINGERUP, {400, 500}, 1);
  frame();
  EXPECT_FALSE(target->active_self());
  EXPECT_FALSE(other.active_self());
}

TEST_F(WindowHostTest, EscapePressesTheShownBackButton) {
  SceneObject& screen = *t.world().roots().front();
  SceneObject& back = test::rect_object(t, "Back", &screen, {0, 0, 100, 100});
  ButtonAction hide;
  hide.target = ref_to(*target);
  hide.set_active = false;
  Button& button = t.add<Button>(back);
  button.onPress = {hide};
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.keysym.sym = SDLK_ESCAPE;
  SDL_PushEvent(&key);
  frame();
  EXPECT_TRUE(target->active_self()) << "no button answers Esc";
  button.key = "escape";
  // SDL copies an event when it is pushed, so the same one can be sent twice; just the button's
  // key has changed in between.
  SDL_PushEvent(&key);
  frame();
  EXPECT_FALSE(target->active_self());
}

TEST_F(WindowHostTest, OverlayTakesTapsBeforeTheScene) {
  CurtainLayer curtain;
  host.add_overlay(curtain);
  frame();  // the curtain is drawn, and its regions known, from here on

  click({400, 500});
  frame();
  EXPECT_TRUE(target->active_self()) << "a tap went through the overlay";
  // A block region swallows the tap without reporting it to the layer.
  EXPECT_TRUE(curtain.taps.empty());

  click({100, 100});
  frame();
  EXPECT_EQ(curtain.taps, std::vector<OverlayAction>{OverlayAction::close});
}

TEST_F(WindowHostTest, DragAndWheelScrollTheViewUnderThePointer) {
  SceneObject& viewport =
      test::rect_object(t, "Carousel", t.world().roots().front().get(), {0, 1000, 1080, 600});
  // The content is three times as wide as the view but just as high, which leaves it room to move
  // sideways and none up or down.
  SceneObject& content = test::rect_object(t, "Pans", &viewport, {0, 0, 3240, 600});
  t.add<ScrollView>(viewport).content = ref_to(content);

  push_mouse(SDL_MOUSEBUTTONDOWN, {800, 1300});
  push_mouse(SDL_MOUSEMOTION, {700, 1310});
  push_mouse(SDL_MOUSEMOTION, {500, 1320});
  push_mouse(SDL_MOUSEBUTTONUP, {500, 1320});
  frame();
  const float dragged_to = content.transform().local_position.x;
  // The pointer travels from x 800 to 500, so the content moves by about -300. The tolerance
  // leaves room for rounding to whole window pixels.
  EXPECT_NEAR(dragged_to, -300.0f, 8.0f);
  // The drag also drifts 20 down, and that part must not move the content.
  EXPECT_FLOAT_EQ(content.transform().local_position.y, 0.0f);
  EXPECT_TRUE(target->active_self()) << "a drag pressed a button";

  // A plain wheel notch back, with the pointer still over the view: sideways on this view.
  SDL_Event wheel{};
  wheel.type = SDL_MOUSEWHEEL;
  wheel.wheel.windowID = SDL_GetWindowID(SDL_RenderGetWindow(&host.window().renderer()));
  wheel.wheel.y = 1;
  wheel.wheel.preciseY = 1.0f;
  SDL_PushEvent(&wheel);
  frame();
  // One notch adds the default wheel distance to where the drag ended, so the drag must come first
  // to leave room for moving back.
  EXPECT_FLOAT_EQ(content.transform().local_position.x, dragged_to + WindowOptions{}.wheel_pixels);
}

TEST_F(WindowHostTest, ClosingTheWindowEndsTheFramesWithoutAStep) {
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  // Calls the host's own frame, because the fixture's helper asserts that pumping events succeeds,
  // and after a quit event it does not.
  EXPECT_FALSE(host.frame(t.runtime()));
  EXPECT_EQ(t.runtime().clock().frame, 0);
}

}  // namespace
}  // namespace bv
