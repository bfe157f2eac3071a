#pragma once
// The entry point every fuzz target defines: libFuzzer's, so the same file builds with libFuzzer
// (the `fuzz` preset) and with replay_main.cpp (every other build, where CTest replays the
// committed corpus through it). A target returns 0 and must neither crash nor leak on any input.
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);
