#include "app/cli.h"

int main(int argc, char** argv) {
  return bv::run_cli(argc, argv);
}
