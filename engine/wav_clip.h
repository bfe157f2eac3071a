#pragma once
// WAV clips: reads a RIFF/WAVE file of 8-bit unsigned or 16-bit signed PCM, mono or stereo, at any
// sample rate, into an immutable AudioClip of interleaved int16 samples named after the file stem.
//
// Any thread; no shared state. Never throws and never crashes on garbage: every failure comes back
// as a problem whose one line says what is wrong (the caller names the file in its report).
#include <filesystem>
#include <span>
#include <string>

#include "core/audio.h"
#include "core/result.h"

namespace bv {

// What a load reads of the file: all of it, or its chunks' headers alone for a program that never
// plays the clip (its samples are left empty). Both make every check with the same messages.
enum class ClipReading { samples, header };

Result<ClipHandle> load_wav_clip(const std::filesystem::path& file,
                                 ClipReading reading = ClipReading::samples);
// The same reading over bytes already in memory; the clip takes `name`.
Result<ClipHandle> decode_wav_clip(std::span<const unsigned char> file, std::string name);

}  // namespace bv
