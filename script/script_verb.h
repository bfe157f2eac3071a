#pragma once
// ScriptVerb: one row of the language's verb table: the first word of a line, its usage as the
// tables of docs/scenarios.md list it, and its rows in `help`. The engine's rows are in
// script/script_command.cpp, each extension has its own (ScenarioExtension::verbs). Pure data.
#include <string_view>

namespace bv {

// Whether a verb's lines look at the frame as drawn, so that a run of them needs a host that
// draws (app/window_program.h): every line of it (`screenshot`), or only some of its forms
// (`expect screenshot`, which its parsed command tells: script/line_draws.h).
enum class Draws { never, always, in_some_forms };

struct HelpRow {
  std::string_view form;       // "dt SECONDS"; empty: no row
  std::string_view says = {};  // "the frame delta from now on"
};

struct ScriptVerb {
  std::string_view verb;
  std::string_view usage;
  HelpRow help = {};  // none: listed in another verb's row ("frames N | seconds S")
  HelpRow more_help = {};
  bool looks = false;  // help lists it after the lines that act
  Draws draws = Draws::never;
  // Its second word names what a line does (`ads reward`, `share close`): a summary of a run's
  // actions counts each apart.
  bool second_word_acts = false;
};

}  // namespace bv
