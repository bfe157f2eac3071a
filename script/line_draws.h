#pragma once
// Whether a script's line looks at the frame as drawn, so that a run of it needs a host that
// draws (app/window_program.h): its verb draws in the table (`screenshot`, whether or not this
// session takes it), or its verb draws in some forms and the line's command is one of them
// (`expect screenshot`). Pure, given the table.
#include <string_view>

#include "script/script_command.h"
#include "script/verb_table.h"

namespace bv {

// A command read and checked: the engine's that compare the frame (`expect screenshot`).
bool command_draws(const ScriptCommand& command);

// A line that does not read says no: the run itself reports it.
bool line_draws(std::string_view line, const VerbTable& verbs);

}  // namespace bv
