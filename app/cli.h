#pragma once
// The command line of `beatvolt` (CLI11): `play`, `run`, `check` and `monkey` with their shared
// options. A bad command line exits 2 with a message naming the option.
namespace bv {

int run_cli(int argc, char** argv);

}  // namespace bv
