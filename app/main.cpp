/*
 * Runs the command line and returns its status as the exit code.
 */
#include "app/cli.h"

int main(int argc, char** argv) {
  return bv::exit_code(bv::run_cli(argc, argv));
}
