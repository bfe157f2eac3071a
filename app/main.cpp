#include "app/cli.h"
#include "app/large_buffers.h"

int main(int argc, char** argv) {
  bv::keep_large_buffers_for_reuse();
  return bv::run_cli(argc, argv);
}
