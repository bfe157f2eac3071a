// The window host of `beatvolt run` on SDL's dummy drivers (no display, no sound device): the
// share sheet with the captured frame and its Close, the rating prompt on the debug key, store
// links as toasts, the scene capture without overlays, and the window-only script lines. Frames
// are stepped by hand with a fixed delta.
#include "hosts/window/window_extension.h"

#include <gtest/gtest.h>

#include "hosts/window/window_services.h"
#include "image/png_decoder.h"
#include "render/sdl_audio_output.h"
#include "render/share_overlays.h"
#include "sim/sim_share_service.h"
#include "tests/hosts/window/window_session.h"
#include "tests/support/dummy_sdl_drivers.h"
#include "tests/support/scene_fixture.h"
#include "tests/support/temp_dir.h"

namespace bv {
namespace {

// Drives the window host with script lines and pushed SDL key events, then checks the outcome in
// the share service's records, the window's queries and the pixels of the PNG files it writes. The
// fixture loads this scene: its Share button starts a share, and its Help panel hides itself on
// Esc, which shows whether a key got past the dialogs. Input is queued first and takes effect in
// the frame that follows, and a dialog needs a drawn frame before its buttons can be tapped. Two
// tests without the fixture cover a missing sound device and the wording of its notice.
constexpr const char* scene = R"({ "name": "Window", "objects": [
  { "name": "Screen", "rect": [0, 0, 1080, 1920],
    "components": [ { "type": "Panel", "color": "#204060" } ],
    "children": [
      { "name": "Toolbar", "rect": [0, 40, 1080, 120],
        "components": [ { "type": "sharing" }, { "type": "RateMyAppAdvanced" } ],
        "children": [
          { "name": "Share", "rect": [40, 0, 480, 120],
            "components": [ { "type": "Panel", "color": "#1f1b2e" },
              { "type": "Button", "onPress": [
                  { "target": "Screen/Toolbar", "call": "sharing.ShareSocialMedia" } ] } ] } ] },
      { "name": "Help", "rect": [0, 400, 1080, 200],
        "components": [ { "type": "Panel", "color": "#302040" },
          { "type": "Button", "key": "escape",
            "onPress": [ { "target": "Screen/Help", "setActive": false } ] } ] } ] }
] })";

// The Screen panel's colour, #204060 in the scene. Where neither Toolbar nor Help lies, a pixel of
// another colour means something was drawn over the scene.
constexpr test::Rgb scene_colour{0x20, 0x40, 0x60};

class WindowExtensionTest : public test::WindowSessionTest {
 protected:
  // A fatal gtest assertion leaves just the function it stands in, so the wrapper is what keeps a
  // failed start from running on into frame(), which needs the window.
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(start(scene));
    frame();
  }

  // Events are pumped before the step, so input queued by a test is handled within this same frame
  // and its effect can be checked on return.
  void frame() {
    ASSERT_TRUE(window->host().pump_events());
    runtime().step(0.02f);
  }
  // The whole window as the user sees it, through the script line and the file it writes.
  Result<Image> window_snapshot() {
    // The file name is fixed, so a second snapshot in one test overwrites the first; the image is
    // read back at once for that reason.
    const std::string file = (scratch.path() / "window.png").string();
    EXPECT_TRUE(line({"window-snapshot", file}));
    return read_png_file(file);
  }
  // Takes scene coordinates. Share, for example, spans x 40 to 520 and y 40 to 160 once the
  // Toolbar's offset of 40 is added, so (280, 100) is its centre.
  void tap(float x, float y) {
    EXPECT_TRUE(line({"window-tap", std::to_string(x), std::to_string(y)}));
    frame();
  }

  // Sends a key press without a release. Keys go through SDL's own queue, unlike taps, which go
  // through a script line.
  void press(SDL_Keycode code) {
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = code;
    SDL_PushEvent(&key);
    frame();
  }
  // Leaves the sheet open with its preview ready. Call it inside ASSERT_NO_FATAL_FAILURE, since
  // its last assertion would otherwise not stop the calling test.
  void share_and_wait_for_the_sheet() {
    tap(280, 100);
    // The preview is finished by workers, so the number of frames it takes varies. The limit of
    // 2000 turns a preview that never arrives into a failure instead of a hang.
    for (int frames = 0; frames < 2000 && query("window.share_preview") != "ready"; ++frames) {
      frame();
    }
    ASSERT_TRUE(share->sheet_on_screen());
  }
  // The centre of the prompt's buttons, top to bottom, as last drawn.
  Vec2 prompt_button(int index) {
    // Runs the real drawing function against a painter that draws nothing, just to get the tap
    // regions it returns; the tests then follow the layout without fixed coordinates. A prompt
    // must have been shown before, because back() on an empty list is undefined.
    RecordingButtons painter;
    const TapRegions regions =
        draw_rating_prompt(painter, {.title = "Rate this app",
                                     .message = share->prompts().back().message,
                                     .rate_button = "Rate",
                                     .later_button = "Later",
                                     .never_button = "No, thanks"});
    // The index follows the order of the regions: 0 is Rate, 1 is Later and 2 is "No, thanks".
    const ScreenRect rect = regions.all()[static_cast<std::size_t>(index)].rect;
    return {rect.x + rect.width / 2, rect.y + rect.height / 2};
  }
  // Despite its name it keeps nothing: the drawing calls are empty, and the default screen size is
  // the one part the layout can read from it.
  struct RecordingButtons final : OverlayPainter {
    ScreenSize screen() const override { return {}; }
    void fill_rect(const ScreenRect&, Color) override {}
    void draw_text(std::string_view, float, Color, const ScreenRect&, TextAlign) override {}
    void draw_image(const std::shared_ptr<const Image>&, const ScreenRect&) override {}
  };

  // A new fixture object is made for each test, so files written by one test are not seen by
  // another.
  test::TempDir scratch;
};

TEST_F(WindowExtensionTest, ShareSheetShowsThePressFrameAndItsCloseCompletesTheShare) {
  tap(280, 100);  // Share: the capture runs at the end of this frame
  ASSERT_EQ(share->sheets().size(), 1u);
  // The width is that of the full scene, not of the smaller window or the preview.
  EXPECT_EQ(share->sheets()[0].image_width, 1080);
  // The bytes are encoded and the preview made on workers: frames go on until it is there.
  for (int frames = 0; frames < 2000 && query("window.share_preview") != "ready"; ++frames) {
    frame();
  }
  ASSERT_EQ(query("window.share_preview"), "ready");

  const auto shown = window_snapshot();
  ASSERT_TRUE(shown);
  // Three quarters down a 1920 high frame is y 1440, well below Help, which ends at 600. The same
  // relative point in the preview therefore has to show bare backdrop.
  const ScreenRect preview = share_preview_rect({}, {1080, 1920});
  // The preview's lower half is the scene's backdrop, undimmed: the capture has no overlay.
  EXPECT_TRUE(test::close_to(test::pixel(*shown, static_cast<int>(preview.x + preview.width / 2),
                                         static_cast<int>(preview.y + preview.height * 0.75f)),
                             scene_colour));
  // The point (540, 10) lies above the Toolbar, which begins at y 40, so just the backdrop and
  // whatever dims it can colour it.
  EXPECT_NE(test::pixel(*shown, 540, 10), scene_colour) << "the scene above the sheet is dimmed";

  // The position comes from the same layout function the sheet uses, so this tap still hits Close
  // if the layout changes.
  const ScreenRect close = share_sheet_layout({}).close;
  tap(close.x + close.width / 2, close.y + close.height / 2);
  EXPECT_FALSE(share->sheet_on_screen());
  EXPECT_EQ(log.back(), "CLOSED");
  EXPECT_EQ(query("window.share_preview"), "none");
}

TEST_F(WindowExtensionTest, TheDebugKeyShowsTheRatingPromptAndAnyButtonDismissesIt) {
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.keysym.sym = SDLK_F2;
  SDL_PushEvent(&key);
  frame();
  ASSERT_TRUE(share->prompt_on_screen());
  EXPECT_EQ(share->prompts().back().message, "My own localised message");
  frame();  // drawn, so its buttons take taps

  const auto shown = window_snapshot();
  ASSERT_TRUE(shown);
  EXPECT_EQ(test::pixel(*shown, 200, 980), (test::Rgb{0x2a, 0x6c, 0xf0})) << "the Rate button";
  tap(540, 1188);  // Later
  EXPECT_FALSE(share->prompt_on_screen());
  // Later ends this prompt without asking for another: the count stays at the one the key caused.
  EXPECT_EQ(share->prompts().size(), 1u);
}

TEST_F(WindowExtensionTest, EscClosesTheServicesDialogsTopmostFirstBeforeItIsTheScenesBack) {
  ASSERT_NO_FATAL_FAILURE(share_and_wait_for_the_sheet());
  press(SDLK_F2);
  ASSERT_TRUE(share->prompt_on_screen());
  frame();

  press(SDLK_ESCAPE);  // the prompt, over the sheet, answers Later
  EXPECT_FALSE(share->prompt_on_screen());
  EXPECT_TRUE(share->sheet_on_screen());
  // Help is still active, so this Esc was used up by the prompt and did not reach the scene's
  // button.
  EXPECT_TRUE(runtime().world().find("Screen/Help")->active_self());
  press(SDLK_ESCAPE);  // the sheet, as its Close does
  EXPECT_FALSE(share->sheet_on_screen());
  EXPECT_EQ(log.back(), "CLOSED");
  EXPECT_TRUE(runtime().world().find("Screen/Help")->active_self());
  press(SDLK_ESCAPE);  // nothing of the services left: the scene's Back
  EXPECT_FALSE(runtime().world().find("Screen/Help")->active_self());
}

TEST_F(WindowExtensionTest, RatePromptsRateOpensTheStoreAndNoThanksKeepsItAway) {
  press(SDLK_F2);
  frame();
  const Vec2 rate = prompt_button(0);
  tap(rate.x, rate.y);
  EXPECT_FALSE(share->prompt_on_screen());
  // The address is opened through the session's URL service, which records it; the check covers
  // the whole list, so a second opening would fail too.
  EXPECT_EQ(session.urls().opened(),
            std::vector<std::string>{"market://details?id=Vantrel+Studios"});
  EXPECT_EQ(query("window.toast"), "Opening the store…") << "it says so";

  // Having chosen Rate does not block the debug key: this press shows a second prompt.
  press(SDLK_F2);
  frame();
  const Vec2 never = prompt_button(2);
  tap(never.x, never.y);
  EXPECT_FALSE(share->prompt_on_screen());
  EXPECT_EQ(session.urls().opened().size(), 1u) << "No, thanks opens nothing";
  // After "No, thanks" the request is refused with a toast. The prompt count stays at 2: one
  // answered with Rate, one with "No, thanks", and none for this press.
  press(SDLK_F2);
  EXPECT_FALSE(share->prompt_on_screen()) << "not again at once";
  EXPECT_EQ(share->prompts().size(), 2u);
  EXPECT_EQ(query("window.toast"), "No rating prompt: the user answered \"No, thanks\"");
}

TEST_F(WindowExtensionTest, AToastOverTheShareSheetLeavesItsCloseUncovered) {
  ASSERT_NO_FATAL_FAILURE(share_and_wait_for_the_sheet());
  // The toast arrives while the sheet is open, the case in which the two compete for the same part
  // of the window.
  runtime().open_url("market://details?id=com.kivamo.dropmix");
  frame();
  const auto shown = window_snapshot();
  ASSERT_TRUE(shown);
  const ScreenRect close = share_sheet_layout({}).close;
  const ScreenRect sheet = share_sheet_layout({}).sheet;
  constexpr test::Rgb pill{0x2a, 0x2a, 0x36};
  // Samples a point just inside the button's top left corner, where its plain fill is expected.
  EXPECT_EQ(test::pixel(*shown, static_cast<int>(close.x + 10), static_cast<int>(close.y + 4)),
            (test::Rgb{0x30, 0x30, 0x40}))
      << "the Close button, uncovered";
  bool pill_above_sheet = false;
  // Scans one column from the top down to the sheet's edge. With steps of 4, a run of four or more
  // pill-coloured rows cannot slip between the samples.
  for (int y = 0; y < static_cast<int>(sheet.y); y += 4) {
    pill_above_sheet = pill_above_sheet || test::pixel(*shown, 100, y) == pill;
  }
  EXPECT_TRUE(pill_above_sheet) << "the toast moved above the sheet";
}

TEST_F(WindowExtensionTest, StoreLinksAreToastsThatTheSceneCaptureLeavesOut) {
  runtime().open_url("market://details?id=com.kivamo.dropmix");
  // The toast text can be queried as soon as the link is opened; the frame further down is needed
  // for it to appear in the window's picture.
  EXPECT_EQ(query("window.toast"), "Opening the store…");
  EXPECT_EQ(notes.back(), "beatvolt run: Would open: market://details?id=com.kivamo.dropmix");
  frame();

  const std::string scene_file = (scratch.path() / "scene.png").string();
  ASSERT_TRUE(line({"screenshot", scene_file}));
  const auto captured = read_png_file(scene_file);
  const auto shown = window_snapshot();
  ASSERT_TRUE(captured && shown);
  // Both pictures are read at (540, 1650), a point of bare backdrop, so the difference between
  // them can come just from the toast.
  EXPECT_EQ(test::pixel(*captured, 540, 1650), scene_colour);
  EXPECT_NE(test::pixel(*shown, 540, 1650), scene_colour) << "no toast in the window";
}

TEST_F(WindowExtensionTest, SnapshotsScaleDownAndFramesAreCounted) {
  const std::string file = (scratch.path() / "small.png").string();
  ASSERT_TRUE(line({"window-snapshot", file, "540"}));
  const auto small = read_png_file(file);
  ASSERT_TRUE(small);
  // The third word is the target width. The height follows from the proportions: 1920 * 540 / 1080
  // = 960.
  EXPECT_EQ(small->width(), 540);
  EXPECT_EQ(small->height(), 960);

  // Clears what the set-up and the snapshot added, so the counts below start from zero.
  ASSERT_TRUE(line({"window-stats", "reset"}));
  EXPECT_EQ(query("window.frames"), "0");
  for (int i = 0; i < 3; ++i) window->frame();
  EXPECT_EQ(query("window.frames"), "3");
  // Nothing in the scene changes during these three frames, so they are drawn without rasterising
  // anything again.
  EXPECT_EQ(query("window.rasterisations"), "0");
  const LineOutcome printed = line({"window-stats", "print"});
  EXPECT_TRUE(message_of(printed).starts_with("3 frames: median CPU time ")) << message_of(printed);
}

TEST(WindowExtensionSoundTest, NoSoundDeviceIsSaidOnceAndTheAppPlaysSilently) {
  struct Row {
    const char* driver;
    bool sound;
  };
  for (const Row& row : {Row{"dummy", true}, Row{"no-such-driver", false}}) {
    SCOPED_TRACE(row.driver);
    test::use_dummy_sdl_drivers();
    // The hint is set after the dummy drivers are chosen and with override priority, so it
    // replaces their audio driver for this row.
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, row.driver, SDL_HINT_OVERRIDE);
    // Declared before the session because the window extension, which the session owns, writes to
    // it through a reference; it is thus destroyed after the session.
    std::vector<std::string> said;
    AppSession session{HostConfig{default_settings(), NumberFormat{}}, 0.02f,
                       [](std::string_view) {}, [](std::string_view) {}};
    // The services have to be attached first, since the extension is built from
    // session.services().
    attach_simulated_services(session, NetworkSettings{}, "");
    auto window = std::make_unique<WindowExtension>(
        BorrowedServices{session.runtime(), ScreenSize{}, session.services(),
                         [&](std::string_view note) { said.emplace_back(note); }});
    session.add_extension(std::move(window));

    // The concrete type of the runtime's output tells whether SDL's sound is in use or a silent
    // replacement took over.
    const bool real_sound =
        dynamic_cast<SdlAudioOutput*>(&session.runtime().audio_output()) != nullptr;
    EXPECT_EQ(real_sound, row.sound);
    if (row.sound) {
      EXPECT_TRUE(said.empty());
    } else {
      ASSERT_EQ(said.size(), 1u);
      EXPECT_TRUE(said[0].starts_with("beatvolt run: no sound device (")) << said[0];
      EXPECT_TRUE(said[0].ends_with("; the app plays silently")) << said[0];
    }
  }
  // SDL hints apply to the whole process, so the drivers are set again for the tests that follow
  // the "no-such-driver" row.
  test::use_dummy_sdl_drivers();
}

TEST(SilentSoundLine, EveryHostSaysItInOneWording) {
  const AudioUnavailable quiet("no sound device (none here)", {});
  const AudioUnavailable chatty("no sound device (none here)", {"ALSA: no card"});
  const LineSink kept = [](std::string_view) {};
  struct Row {
    SoundNotes said;
    const AudioUnavailable* error;
    const char* line;
  };
  // The hint about the library's own messages needs three things at once: messages in the error,
  // no sink that already receives them, and a hint text. The first row has all three; each later
  // row lacks one of them and gets the short line.
  const Row rows[] = {
      {{"beatvolt run", {}, {}, "run with --log FILE"},
       &chatty,
       "beatvolt run: no sound device (none here); the app plays silently (the sound library's "
       "own messages: run with --log FILE)"},
      {{"beatvolt run", {}, kept, "run with --log FILE"},
       &chatty,
       "beatvolt run: no sound device (none here); the app plays silently"},
      {{"beatvolt run", {}, {}, "run with --log FILE"},
       &quiet,
       "beatvolt run: no sound device (none here); the app plays silently"},
      {{"web", {}, {}, {}}, &chatty, "web: no sound device (none here); the app plays silently"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.line);
    EXPECT_EQ(silent_sound_line(row.said, *row.error), row.line);
  }
}

TEST_F(WindowExtensionTest, WindowLinesAreCheckedBeforeTheyRun) {
  // The cases are a missing file name, a width of zero, a width or coordinate that is not a
  // number, a missing coordinate and an unknown word after window-stats.
  const std::vector<std::string> bad[] = {{"screenshot"},
                                          {"window-snapshot"},
                                          {"window-snapshot", "a.png", "0"},
                                          {"window-snapshot", "a.png", "wide"},
                                          {"window-tap", "10"},
                                          {"window-tap", "10", "y"},
                                          {"window-stats", "start"}};
  for (const auto& words : bad) {
    // The first case has one word, so words[1] may be read only after the size check.
    SCOPED_TRACE(words.size() > 1 ? words[0] + " " + words[1] : words[0]);
    EXPECT_FALSE(window->parse_line(words));
  }
  EXPECT_TRUE(window->parse_line({"window-tap", "10.5", "20"}));
  for (const ScriptVerb& verb : window->verbs()) EXPECT_NE(verb.verb, "ads");
  // An unknown name yields an empty result, which callers can tell apart from an answer such as
  // "none".
  EXPECT_FALSE(window->query("window.nothing").has_value());
}

}  // namespace
}  // namespace bv
