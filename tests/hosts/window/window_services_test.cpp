// The window's services in the session's: links go on to the opener, the window's capture is the
// runtime's, and the order they go in keeps SDL up for whatever needs it. Probes stand in the
// slots of the capture, the sound and the opener and say, as they are destroyed, whether SDL's
// video is still up; a probe extension says the same of the session's extensions.
#include "hosts/window/window_services.h"

#include <SDL.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/runtime.h"
#include "hosts/app_session.h"
#include "hosts/sim_extensions.h"
#include "tests/support/dummy_sdl_drivers.h"

namespace bv {
namespace {

using ::testing::ElementsAre;

// What each probe saw as it went: its name, and whether SDL's video was up.
using Goings = std::vector<std::string>;

std::string seen(const char* name) {
  return std::string(name) + (SDL_WasInit(SDL_INIT_VIDEO) != 0 ? " with SDL" : " without SDL");
}

class ProbeCapture final : public ScreenCapture {
 public:
  explicit ProbeCapture(Goings& goings) : m_goings(&goings) {}
  ~ProbeCapture() override { m_goings->push_back(seen("capture")); }
  std::shared_ptr<const Image> capture() override { return nullptr; }

 private:
  Goings* m_goings;
};

class ProbeAudio final : public AudioOutput {
 public:
  explicit ProbeAudio(Goings& goings) : m_goings(&goings) {}
  ~ProbeAudio() override { m_goings->push_back(seen("sound")); }
  Voice play(const ClipHandle& /*clip*/, float /*volume*/, bool /*loop*/) override { return 0; }
  void stop(Voice /*voice*/) override {}

 private:
  Goings* m_goings;
};

class ProbeOpener final : public UrlOpener {
 public:
  explicit ProbeOpener(Goings& goings) : m_goings(&goings) {}
  ~ProbeOpener() override { m_goings->push_back(seen("opener")); }
  void open(std::string_view url) override { opened.emplace_back(url); }
  std::vector<std::string> opened;

 private:
  Goings* m_goings;
};

class ProbeExtension final : public ScenarioExtension {
 public:
  explicit ProbeExtension(Goings& goings) : m_goings(&goings) {}
  ~ProbeExtension() override { m_goings->push_back(seen("extension")); }
  std::optional<std::string> query(std::string_view /*name*/) const override {
    return std::nullopt;
  }

 private:
  Goings* m_goings;
};

TEST(WindowServices, WhatNeedsSdlGoesBeforeTheWindowAndSdlWithIt) {
  test::use_dummy_sdl_drivers();
  ASSERT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u) << "another guard keeps SDL's video up";
  Goings goings;
  {
    AppSession session(HostConfig{default_settings(), NumberFormat{}}, 0.02f, {}, {});
    SessionServices& services = session.services();
    attach_window(services, session.runtime(), WindowOptions{});
    EXPECT_EQ(&session.runtime().screen_capture(), services.capture.get());
    // The window's slots, each with a probe that notes how it went.
    services.capture = std::make_unique<ProbeCapture>(goings);
    services.audio = std::make_unique<ProbeAudio>(goings);
    auto opener = std::make_unique<ProbeOpener>(goings);
    ProbeOpener& links = *opener;
    attach_opener(services, std::move(opener));
    session.add_extension(std::make_unique<ProbeExtension>(goings));

    services.urls.open("https://example.org/song");
    EXPECT_THAT(links.opened, ElementsAre("https://example.org/song"));
  }
  EXPECT_THAT(goings, ElementsAre("extension with SDL", "opener with SDL", "sound with SDL",
                                  "capture with SDL"));
  EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u) << "the window left SDL's video up";
}

}  // namespace
}  // namespace bv
