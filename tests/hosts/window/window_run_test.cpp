// `beatvolt run --script` in a real window under Xvfb: the scripts of
// tests/scenarios/window_overlays/ tap through the window's own input, and the pictures they
// leave are checked here: the scene capture (`screenshot`) never shows an overlay, the window
// snapshot shows what the user saw. And the shipped song list's steady frames draw no new text.
// Exits 77 (skipped) where xvfb-run is not installed.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "image/png_decoder.h"
#include "render/share_overlays.h"
#include "tests/support/process_output.h"
#include "tests/support/scene_fixture.h"
#include "tests/support/temp_dir.h"

namespace bv {
namespace {

using test::slurp;

const std::filesystem::path source = BEATVOLT_SOURCE_DIR;
const std::filesystem::path fixture = source / "tests/scenarios/window_overlays";

constexpr test::Rgb scene_colour{0x20, 0x40, 0x60};

bool on_path(const std::string& program) {
  const char* path = std::getenv("PATH");
  std::istringstream folders(path != nullptr ? path : "");
  std::string folder;
  while (std::getline(folders, folder, ':')) {
    if (!folder.empty() && ::access((folder + "/" + program).c_str(), X_OK) == 0) return true;
  }
  return false;
}

class WindowRunTest : public ::testing::Test {
 protected:
  // Plays the script in a window on a fresh X server, from the scratch folder, so the pictures
  // it writes land there; the exit status.
  int play(const std::filesystem::path& script, const std::string& options = "",
           const std::filesystem::path& content = fixture / "content",
           const std::string& audio_driver = "dummy") {
    // In the sanitizer build the desktop's libraries (D-Bus, the GL driver SDL loads and
    // unloads) keep allocations for the process's lifetime; the window code's own leaks are
    // checked on SDL's dummy drivers (window_extension_test).
    const std::string command =
        "cd '" + scratch.path().string() + "' && ASAN_OPTIONS=\"${ASAN_OPTIONS}:detect_leaks=0\" " +
        "SDL_AUDIODRIVER=" + audio_driver + " xvfb-run -a -s '-screen 0 " + "1280x1024x24' '" +
        std::string(BEATVOLT_BINARY) + "' run " + options + " --content '" + content.string() +
        "' --script '" + script.string() + "' >out.txt 2>err.txt";
    const int raw = std::system(command.c_str());
    err = slurp(scratch.path() / "err.txt");
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  }
  Image picture(const std::string& name) {
    const auto image = read_png_file(scratch.path() / name);
    if (!image) {
      ADD_FAILURE() << name << " was not written";
      return Image(1, 1);
    }
    EXPECT_EQ(image->width(), 1080);
    EXPECT_EQ(image->height(), 1920);
    return *image;
  }

  test::TempDir scratch;
  std::string err;
};

TEST_F(WindowRunTest, RewardedVideoIsOnTheWindowButNotInTheSceneCapture) {
  ASSERT_EQ(play(fixture / "rewarded.window"), 0) << err;
  EXPECT_NE(err.find("2 passed, 0 failed"), std::string::npos) << err;

  // The bar runs from 96 to 984 at y 960..984; a second into the video its first fifth is full.
  const Image window = picture("rewarded_window.png");
  EXPECT_EQ(test::pixel(window, 110, 970), (test::Rgb{0x4c, 0xd9, 0x64})) << "played";
  EXPECT_EQ(test::pixel(window, 900, 970), (test::Rgb{0x3a, 0x3a, 0x48})) << "still to play";
  EXPECT_EQ(test::pixel(window, 540, 1500), (test::Rgb{0, 0, 0}));

  const Image scene = picture("rewarded_scene.png");
  for (const Vec2 point : {Vec2{110, 970}, Vec2{900, 970}, Vec2{540, 1500}}) {
    EXPECT_EQ(test::pixel(scene, static_cast<int>(point.x), static_cast<int>(point.y)),
              scene_colour);
  }
  EXPECT_EQ(test::pixel(scene, 200, 400), (test::Rgb{0x3a, 0x2a, 0x60})) << "the lock button";
}

TEST_F(WindowRunTest, ARecordedSessionReplaysHeadlessFrameForFrameAsItsOwnCheck) {
  ASSERT_EQ(play(fixture / "record.window", "--dt 0.02 --record rec.script"), 0) << err;
  const std::string recorded = slurp(scratch.path() / "rec.script");
  for (const char* line :
       {"dt 0.02\n", "\ntap Songs/Song5/Lock\n", "\nads reward\n", "\nads close\n",
        "\nexpect Songs/Song5/Lock.active false\n", "\nexpect ads.showing none\n"}) {
    EXPECT_NE(recorded.find(line), std::string::npos) << line << " in\n" << recorded;
  }
  const std::string replay = "'" + std::string(BEATVOLT_BINARY) + "' play --content '" +
                             (fixture / "content").string() + "' '" +
                             (scratch.path() / "rec.script").string() + "' 2>'" +
                             (scratch.path() / "replay.txt").string() + "'";
  const int raw = std::system(replay.c_str());
  EXPECT_EQ(WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, 0)
      << slurp(scratch.path() / "replay.txt") << recorded;
}

TEST_F(WindowRunTest, ATimelineOfAWindowRunHasTheSongAndAdLanesOfPlay) {
  ASSERT_EQ(play(fixture / "record.window", "--dt 0.02 --timeline run.svg"), 0) << err;
  const std::string svg = slurp(scratch.path() / "run.svg");
  for (const char* text :
       {">Song5 (c5)</text>", ">watching a video</text>", ">rewarded shown</text>",
        ">user: rewarded</text>", ">user: closed</text>"})
    EXPECT_NE(svg.find(text), std::string::npos) << text;
}

TEST_F(WindowRunTest, FilesThatCannotBeWrittenAtTheEndAreSaidTimelineFirstAndTheRunIsInvalid) {
  const std::filesystem::path script = scratch.write("short.window", "frames 3\n");
  ASSERT_EQ(play(script, "--timeline /dev/full --record /dev/full"), 2) << err;
  const std::size_t timeline = err.find("--timeline: cannot write \"/dev/full\": No space left");
  const std::size_t record = err.find("--record: cannot write \"/dev/full\": No space left");
  ASSERT_NE(timeline, std::string::npos) << err;
  ASSERT_NE(record, std::string::npos) << err;
  EXPECT_LT(timeline, record) << err;
}

TEST_F(WindowRunTest, ShareSheetPromptAndToastAreDrawnOverTheScene) {
  ASSERT_EQ(play(fixture / "share.window", "--platform android"), 0) << err;
  EXPECT_NE(err.find("11 passed, 0 failed"), std::string::npos) << err;

  const Image sheet = picture("share_window.png");
  const ScreenRect preview = share_preview_rect({}, {1080, 1920});
  const ScreenRect close = share_sheet_layout({}).close;
  EXPECT_TRUE(test::close_to(test::pixel(sheet, static_cast<int>(preview.x + preview.width / 2),
                                         static_cast<int>(preview.y + preview.height * 0.75f)),
                             scene_colour))
      << "the preview is the captured scene, undimmed";
  EXPECT_EQ(test::pixel(sheet, static_cast<int>(close.x) + 4, static_cast<int>(close.y) + 4),
            (test::Rgb{0x30, 0x30, 0x40}));
  EXPECT_EQ(test::pixel(sheet, 20, static_cast<int>(preview.y) + 10),
            (test::Rgb{0xf4, 0xf4, 0xf8}));

  const Image prompt = picture("prompt_window.png");
  EXPECT_EQ(test::pixel(prompt, 200, 980), (test::Rgb{0x2a, 0x6c, 0xf0})) << "the Rate button";
  EXPECT_EQ(test::pixel(prompt, 120, 600), (test::Rgb{0xf4, 0xf4, 0xf8})) << "the dialog";
  // As tall as its one line of message: no empty gap above the buttons, the dim around it.
  EXPECT_NE(test::pixel(prompt, 120, 460), (test::Rgb{0xf4, 0xf4, 0xf8})) << "a gap";
  EXPECT_EQ(test::pixel(picture("dismissed_window.png"), 200, 980), scene_colour);

  // The toast's pill, opaque over the scene's backdrop.
  EXPECT_EQ(test::pixel(picture("toast_window.png"), 100, 1640), (test::Rgb{0x2a, 0x2a, 0x36}));
  // Over an open sheet it goes above the sheet: the sheet's Close stays in view.
  const Image over_sheet = picture("toast_over_sheet.png");
  EXPECT_EQ(test::pixel(over_sheet, static_cast<int>(close.x) + 4, static_cast<int>(close.y) + 4),
            (test::Rgb{0x30, 0x30, 0x40}));
  const ScreenRect sheet_card = share_sheet_layout({}).sheet;
  EXPECT_EQ(test::pixel(over_sheet, 100, static_cast<int>(sheet_card.y) - 60),
            (test::Rgb{0x2a, 0x2a, 0x36}));
}

TEST_F(WindowRunTest, TheShippedAppFeelsLikeAPadApp) {
  ASSERT_EQ(play(source / "tests/scenarios/window_feel/feel.window", "", source / "content"), 0)
      << err;
  EXPECT_NE(err.find(" passed, 0 failed"), std::string::npos) << err;

  // The Help button under a held pointer is lighter than its own colour #3b3552.
  const test::Rgb help = test::pixel(picture("help_held.png"), 640, 50);
  EXPECT_GT(help.r, 0x3b);
  EXPECT_GT(help.b, 0x52);

  // The banner's strip: the list ends above it, the banner sits in it.
  const Image banner = picture("banner.png");
  EXPECT_EQ(test::pixel(banner, 540, 1765), (test::Rgb{0x0c, 0x0a, 0x14})) << "the strip";
  EXPECT_EQ(test::pixel(banner, 100, 1790), (test::Rgb{0xf4, 0xf4, 0xf8})) << "the banner";
  EXPECT_NE(test::pixel(banner, 30, 1750), (test::Rgb{0x0c, 0x0a, 0x14})) << "the list";

  // Paged: the second card in the middle (140 ... 940), its dot lit.
  const Image paged = picture("paged.png");
  EXPECT_EQ(test::pixel(paged, 540, 400), (test::Rgb{0x2a, 0x25, 0x40})) << "a card";
  EXPECT_EQ(test::pixel(paged, 120, 400), (test::Rgb{0x12, 0x10, 0x1c})) << "the gap";
  EXPECT_EQ(test::pixel(paged, 500, 480), (test::Rgb{0x22, 0xd3, 0xee})) << "the second dot";

  // The Synth C pad (#b45309) lit while held, back to its colour once released.
  const test::Rgb held = test::pixel(picture("pad_held.png"), 70, 1170);
  EXPECT_GT(held.r, 0xb4);
  EXPECT_GT(held.g, 0x53);
  EXPECT_EQ(test::pixel(picture("pad_faded.png"), 70, 1170), (test::Rgb{0xb4, 0x53, 0x09}));
}

TEST_F(WindowRunTest, WithoutASoundDeviceOneLineSaysSoAndTheAppRunsSilent) {
  const std::filesystem::path script =
      scratch.write("silent.window", "frames 3\nexpect window.audio none\n");
  ASSERT_EQ(play(script, "", fixture / "content", "no-such-driver"), 0) << err;
  // The engine log (standard error here) carries the app's own lines; of the sound, one.
  EXPECT_EQ(err.find("beatvolt run: no sound device (SDL could not start: Audio target "
                     "'no-such-driver' not available); the app plays silently\n"),
            0u)
      << err;
  EXPECT_EQ(err.find("sound", 30), std::string::npos) << err;
}

TEST_F(WindowRunTest, ASteadyFrameOfTheShippedSongListRasterisesNoText) {
  EXPECT_EQ(
      play(source / "tests/scenarios/window_frame/steady_frame.window", "", source / "content"), 0)
      << err;
  EXPECT_NE(err.find("600 frames: median CPU time "), std::string::npos) << err;
}

TEST_F(WindowRunTest, TheInspectorSelectsEditsSwitchesAndStepsTheRunningApp) {
  ASSERT_EQ(
      play(source / "tests/scenarios/window_inspector/inspector.window", "", source / "content"), 0)
      << err;
  EXPECT_NE(err.find("9 passed, 0 failed"), std::string::npos) << err;
  // The snapshot is the whole window: the phone screen with the selection outlined, the panel.
  const auto window = read_png_file(scratch.path() / "inspector_window.png");
  ASSERT_TRUE(window);
  EXPECT_GT(window->width(), window->height()) << "widened by the panel";
}

}  // namespace
}  // namespace bv

int main(int argc, char** argv) {
  if (!bv::on_path("xvfb-run")) {
    std::puts("xvfb-run is not installed: the real-window test is skipped");
    return 77;
  }
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
