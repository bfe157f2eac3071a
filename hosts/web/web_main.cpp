// The web build's entry: the page calls main with its query string once the files it names are
// fetched (web/index.html). With ?script= the script plays headless at full speed, as `beatvolt
// play` does, and its closing line and failing lines go to <pre id="result"> and the console;
// without one the app runs in the canvas, one frame per animation frame.
#include <emscripten/emscripten.h>

#include <filesystem>
#include <memory>

#include "hosts/host_start.h"
#include "hosts/sim_extensions.h"
#include "hosts/web/browser.h"
#include "hosts/web/page_play.h"
#include "hosts/web/web_extension.h"
#include "hosts/web/web_query.h"

namespace bv {
namespace {

struct App {
  std::unique_ptr<HostStart> host;
  WebExtension* canvas = nullptr;
};

void animation_frame(void* app) {
  static_cast<App*>(app)->canvas->frame();
}

int run_app(const HostOptions& options) {
  // Lives for the page's life: the main loop below never returns to here.
  static App app;
  app.host = start_host(options);
  if (!app.host) {
    browser::show_failed_start(exit_code(ExitStatus::invalid));
    return exit_code(ExitStatus::invalid);
  }
  AppSession& session = *app.host->session;
  Runtime& runtime = session.runtime();
  const Settings& settings = app.host->config.settings;
  attach_simulated_services(session, settings.network, settings.share_outbox);
  auto canvas = std::make_unique<WebExtension>(
      BorrowedServices{runtime, session.content().screen, session.services(), complain});
  app.canvas = canvas.get();
  session.add_extension(std::move(canvas));
  session.start(options.scene);
  emscripten_set_main_loop_arg(animation_frame, &app, 0, 1);
  return exit_code(ExitStatus::held);
}

}  // namespace
}  // namespace bv

int main(int argc, char** argv) {
  const bv::WebLaunch launch = bv::read_web_query(argc > 1 ? argv[1] : "");
  if (!launch.problems.empty()) {
    std::string text;
    for (const std::string& problem : launch.problems) text += problem + "\n";
    bv::browser::show_result(text, bv::exit_code(bv::ExitStatus::invalid));
    return bv::exit_code(bv::ExitStatus::invalid);
  }
  if (launch.plays_script) {
    // Lines name the script as its URL's last part, as `play` names the file it was given.
    const bv::PagePlay play = bv::play_in_page(
        launch.options, std::filesystem::path(launch.options.script).filename().string());
    bv::browser::show_result(play.result, bv::exit_code(play.status));
    return bv::exit_code(play.status);
  }
  return bv::run_app(launch.options);
}
