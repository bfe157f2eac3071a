#pragma once
// AppSession: one run of the app over a content folder, without frames of its own. It holds the
// runtime with every component class registered, the checked content as the runtime's scene
// source, the recorded log and standard output, and the scenario extensions. Hosts make the
// frames: headless `play` steps the runtime itself, a window host in real time.
//
// Order: construct, load_content (nothing runs when it has problems), then start(scene).
// Lifetime: the runtime goes first, then the extensions, then the services
// (hosts/session_services.h settles their order), so every service outlives every component and
// every extension that borrows it. Main loop only.
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/content_loader.h"
#include "engine/content_scene_source.h"
#include "engine/runtime.h"
#include "hosts/host_options.h"
#include "hosts/session_services.h"
#include "script/line_record.h"
#include "script/scenario_extension.h"
#include "script/scenario_session.h"

namespace bv {

class SimUrlOpener;

class AppSession final : public ScenarioSession {
 public:
  // `log` and `standard_output` receive every line as it comes (e.g. to standard error and
  // standard output); the session also records them.
  AppSession(const HostConfig& config, float fixed_delta_seconds, LineSink log,
             LineSink standard_output);
  AppSession(const AppSession&) = delete;
  AppSession& operator=(const AppSession&) = delete;
  ~AppSession();

  // Reads and checks the content against this runtime's registry; a session that never plays
  // sound may read the clips' headers alone.
  const Result<Content>& load_content(const std::filesystem::path& folder,
                                      ClipReading reading = ClipReading::samples);
  // Takes content that another session of this build loaded and checked, without reading it again.
  const Result<Content>& use_content(const Content& checked);
  // Loads the scene with that build index now; false when it names no scene.
  bool start(int build_index);

  Runtime& runtime() override { return *m_runtime; }
  // What was loaded; empty before a load and after a failed one.
  const Content& content() const;
  const LineRecord& log_record() const override { return m_log_record; }
  const LineRecord& stdout_record() const override { return m_stdout_record; }
  ScreenSize screen() const override { return content().screen; }

  // The phone's opening of links, with the record the `urls.*` queries read; every session has it.
  SimUrlOpener& urls() { return m_services.urls; }
  SessionServices& services() { return m_services; }

  void add_extension(std::unique_ptr<ScenarioExtension> extension);
  std::vector<ScenarioExtension*> extensions() const override;
  // The engine's verbs and the extensions'; the services' and the window's that this session
  // has no extension for are lines that say so ("not available in this build", "window-only").
  const VerbTable& verbs() const override;
  // What the services met going wrong during the run (ScenarioExtension::run_failures).
  std::vector<std::string> run_failures();

 private:
  void record(LineRecord& record, const LineSink& sink, std::string_view line);

  SessionServices m_services;  // first: outlives the extensions that borrow it
  std::vector<std::unique_ptr<ScenarioExtension>> m_extensions;  // before the runtime: outlive it
  mutable std::optional<VerbTable> m_verbs;  // made when first asked after an extension came
  LineSink m_log;
  LineSink m_stdout;
  LineRecord m_log_record;
  LineRecord m_stdout_record;
  Result<Content> m_content;
  std::unique_ptr<ContentSceneSource> m_scenes;
  std::unique_ptr<Runtime> m_runtime;  // last: destroyed first, before what it refers to
};

}  // namespace bv
