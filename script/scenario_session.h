#pragma once
// ScenarioSession: what a scenario script plays against: the running app, the extensions that
// take the lines and queries of the services, and the records of the log and standard output
// (`expect log`, `expect stdout`). A host's session is one. Main loop only.
#include <vector>

#include "core/services/screen.h"
#include "engine/runtime.h"
#include "script/line_record.h"
#include "script/scenario_extension.h"
#include "script/verb_table.h"

namespace bv {

class ScenarioSession {
 public:
  virtual Runtime& runtime() = 0;
  virtual std::vector<ScenarioExtension*> extensions() const = 0;
  // The verbs its lines may start with: the engine's and its extensions'.
  virtual const VerbTable& verbs() const = 0;
  virtual const LineRecord& log_record() const = 0;
  virtual const LineRecord& stdout_record() const = 0;
  // The phone screen the scene is laid out on: where a finger can tap.
  virtual ScreenSize screen() const = 0;

 protected:
  ~ScenarioSession() = default;
};

}  // namespace bv
