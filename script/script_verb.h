#pragma once
// ScriptVerb: one row of the language's verb table: the first word of a line, its usage as the
// tables of docs/scenarios.md list it, and its rows in `help`. The engine's rows are in
// script/script_command.cpp, each extension has its own (ScenarioExtension::verbs). Pure data.
#include <string_view>

namespace bv {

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
};

}  // namespace bv
