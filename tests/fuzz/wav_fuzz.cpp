// The WAV reader behind every clip of the content. A clip it returns holds whole frames of one
// or two channels at a positive rate; anything else is a finding.
#include <cstdlib>
#include <span>

#include "engine/wav_clip.h"
#include "tests/fuzz/fuzz_target.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const bv::Result<bv::ClipHandle> load = bv::decode_wav_clip(std::span(data, size), "fuzz");
  if (!load) return 0;
  const bv::AudioClip& clip = **load;
  const bool whole = (clip.channels == 1 || clip.channels == 2) && clip.sample_rate > 0 &&
                     clip.samples.size() % static_cast<std::size_t>(clip.channels) == 0;
  if (!whole) std::abort();
  return 0;
}
