#pragma once
// A session of the app in the window host on SDL's dummy drivers, for tests of the window's own
// parts: a one-scene content folder, the simulated ad network and share service, the window
// extension, the scene started. The window's log, notes and script lines are at hand.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "hosts/app_session.h"
#include "hosts/sim_extensions.h"
#include "hosts/window/window_extension.h"
#include "tests/support/content_folder.h"
#include "tests/support/dummy_sdl_drivers.h"
#include "tests/support/scene_fixture.h"

namespace bv::test {

class WindowSessionTest : public ::testing::Test {
 protected:
  // Call from SetUp (through ASSERT_NO_FATAL_FAILURE).
  void start(const char* scene_json) {
    use_dummy_sdl_drivers();
    folder.file("build.json", R"({ "scenes": ["scenes/main.json"] })");
    folder.file("scenes/main.json", scene_json);
    const Result<Content>& load = session.load_content(folder.path());
    ASSERT_TRUE(load) << to_text(load.problem());
    attach_simulated_services(session, NetworkSettings{}, "");
    network = session.services().ads.get();
    share = session.services().share.get();
    auto made = std::make_unique<WindowExtension>(
        BorrowedServices{runtime(), ScreenSize{}, session.services(),
                         [this](std::string_view note) { notes.emplace_back(note); }});
    window = made.get();
    window->set_log(&session.log_record());
    session.add_extension(std::move(made));
    ASSERT_TRUE(session.start(0));
  }

  Runtime& runtime() { return session.runtime(); }
  LineOutcome line(std::vector<std::string> words) {
    Result<std::shared_ptr<const ExtensionCommand>> command = window->parse_line(words);
    if (!command) return command.problem();
    return (*command)->run();
  }
  std::string query(std::string_view name) { return window->query(name).value_or("?"); }

  ContentFolder folder;
  std::vector<std::string> log;
  std::vector<std::string> notes;
  AppSession session{HostConfig{default_settings(), NumberFormat{}}, 0.02f,
                     [this](std::string_view l) { log.emplace_back(l); }, [](std::string_view) {}};
  SimAdNetwork* network = nullptr;
  SimShareService* share = nullptr;
  WindowExtension* window = nullptr;
};

}  // namespace bv::test
