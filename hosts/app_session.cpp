/*
 * Wires one runtime to its content, its line records and its extensions. The constructor gives the
 * runtime callbacks that send its log and standard output lines through record(), which stamps
 * each with frame and time before passing it on. Taking in content builds a scene source over it
 * and hands that to the runtime, which start() depends on. The verb table is built on demand from
 * the extensions and dropped when one is added.
 */
#include "hosts/app_session.h"

#include "engine/content_rebind.h"
#include "hosts/session_verbs.h"
#include "hosts/sim_extensions.h"
#include "hosts/system_components.h"

namespace bv {

AppSession::AppSession(const HostConfig& config, float fixed_delta_seconds, LineSink log,
                       LineSink standard_output)
    : m_log(std::move(log)), m_stdout(std::move(standard_output)) {
  RuntimeOptions options;
  options.settings = config.settings.app;
  options.number_format = config.number_format;
  options.fixed_delta_seconds = fixed_delta_seconds;
  // Both callbacks capture `this`, so the session must stay at one address; the deleted copy
  // operations also rule out implicit moves.
  options.log = [this](std::string_view line) { record(m_log_record, m_log, line); };
  options.standard_output = [this](std::string_view line) {
    record(m_stdout_record, m_stdout, line);
  };
  m_runtime = std::make_unique<Runtime>(std::move(options));
  register_system_components(m_runtime->registry());
  m_runtime->set_url_opener(m_services.urls);
  add_extension(std::make_unique<UrlsExtension>(m_services.urls));
}

AppSession::~AppSession() = default;

void AppSession::record(LineRecord& record, const LineSink& sink, std::string_view line) {
  // A line during the runtime's own construction (none is expected) counts as frame 0.
  const std::int64_t frame = m_runtime ? m_runtime->frame() : 0;
  const double time = m_runtime ? m_runtime->time() : 0.0;
  record.add(frame, time, line);
  if (sink) sink(line);
}

const Result<Content>& AppSession::load_content(const std::filesystem::path& folder,
                                                ClipReading reading) {
  m_content = bv::load_content(folder, m_runtime->registry(), reading);
  if (m_content) {
    m_scenes = std::make_unique<ContentSceneSource>(*m_content);
    m_runtime->set_scene_source(*m_scenes);
  }
  return m_content;
}

const Result<Content>& AppSession::use_content(const Content& checked) {
  // The content was checked against another session's registry, so it is bound to this runtime's
  // own before a scene source is built on it.
  m_content = rebound_to(checked, m_runtime->registry());
  m_scenes = std::make_unique<ContentSceneSource>(*m_content);
  m_runtime->set_scene_source(*m_scenes);
  return m_content;
}

const Content& AppSession::content() const {
  // A static empty value lets the returned reference stay valid when nothing is loaded.
  static const Content none;
  return m_content ? *m_content : none;
}

bool AppSession::start(int build_index) {
  // Without a scene source this is false and the runtime is not touched.
  return m_scenes != nullptr && m_runtime->load_now(build_index);
}

void AppSession::add_extension(std::unique_ptr<ScenarioExtension> extension) {
  m_extensions.push_back(std::move(extension));
  // This destroys the cached table, so a reference taken from verbs() earlier must not be used
  // after adding an extension.
  m_verbs.reset();
}

const VerbTable& AppSession::verbs() const {
  if (!m_verbs) m_verbs.emplace(session_verbs(extensions()));
  return *m_verbs;
}

std::vector<ScenarioExtension*> AppSession::extensions() const {
  std::vector<ScenarioExtension*> out;
  out.reserve(m_extensions.size());
  for (const auto& extension : m_extensions) out.push_back(extension.get());
  return out;
}

std::vector<std::string> AppSession::run_failures() {
  std::vector<std::string> failures;
  for (const auto& extension : m_extensions) {
    for (std::string& failure : extension->run_failures()) failures.push_back(std::move(failure));
  }
  return failures;
}

}  // namespace bv
