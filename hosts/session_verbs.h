#pragma once
// The verb table of a session: the engine's verbs, its extensions', and the services' and the
// window's verbs and queries that none of them takes, as lines that say why ("not available in
// this build", "window-only"). Without extensions: every verb of the language as a session knows
// it before any service is attached (the hand-over to the window's program asks it).
#include <vector>

#include "script/verb_table.h"

namespace bv {

VerbTable session_verbs(std::vector<ScenarioExtension*> extensions);

}  // namespace bv
