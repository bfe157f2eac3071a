// The shipped sounds under content/sounds (written by tools/synth_sounds) load with the WAV
// loader and keep the shapes the app expects: pad one-shots of 0.2 to 1 s, music loops of 4 to
// 8 s, 16-bit mono at 22050 Hz, within the size budget.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "engine/wav_clip.h"

#ifndef BEATVOLT_SOURCE_DIR
#error "BEATVOLT_SOURCE_DIR must name the source tree (a compile definition of this test)"
#endif

namespace bv {
namespace {

// The path is built from a compile definition, so the tests find the sounds whatever directory
// they are started from.
const std::filesystem::path sounds_dir =
    std::filesystem::path(BEATVOLT_SOURCE_DIR) / "content" / "sounds";

// Lists only the files directly in `dir`, sorted because directory iteration has no fixed order. A
// missing directory gives an empty list instead of an exception, which the callers' minimum counts
// then turn into a failure.
std::vector<std::filesystem::path> wav_files_in(const std::filesystem::path& dir) {
  std::vector<std::filesystem::path> files;
  if (!std::filesystem::is_directory(dir)) {
    return files;
  }
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    if (entry.is_regular_file() && entry.path().extension() == ".wav") {
      files.push_back(entry.path());
    }
  }
  std::sort(files.begin(), files.end());
  return files;
}

// Passes on an empty list, so callers check the number of files first. A failed ASSERT leaves this
// function, and the files after it go unchecked.
void expect_clips(const std::filesystem::path& dir, float min_seconds, float max_seconds) {
  std::set<std::string> names;
  for (const std::filesystem::path& file : wav_files_in(dir)) {
    SCOPED_TRACE(file.string());
    const Result<ClipHandle> load = load_wav_clip(file);
    ASSERT_TRUE(load) << load.problem().what;
    const AudioClip& clip = **load;
    EXPECT_EQ(clip.name, file.stem().string());
    // `second` is false if the name was already in the set. The set lives for one call, so names
    // must be unique within a directory, not across directories.
    EXPECT_TRUE(names.insert(clip.name).second) << "two clips named " << clip.name;
    EXPECT_EQ(clip.sample_rate, 22050);
    EXPECT_EQ(clip.channels, 1);
    EXPECT_GE(clip.length_seconds, min_seconds);
    EXPECT_LE(clip.length_seconds, max_seconds);
    const auto loudest = std::max_element(clip.samples.begin(), clip.samples.end(),
                                          [](int a, int b) { return std::abs(a) < std::abs(b); });
    // max_element returns end() for a clip without samples, which must not be dereferenced below.
    ASSERT_NE(loudest, clip.samples.end());
    EXPECT_GT(std::abs(*loudest), 8000) << "nearly silent";
  }
}

TEST(ShippedSoundsTest, PadOneShotsLoadAndAreShort) {
  EXPECT_GE(wav_files_in(sounds_dir / "pads").size(), 16u);
  expect_clips(sounds_dir / "pads", 0.2f, 1.0f);
}

TEST(ShippedSoundsTest, MusicLoopsLoadAndLastFourToEightSeconds) {
  EXPECT_GE(wav_files_in(sounds_dir / "music").size(), 4u);
  expect_clips(sounds_dir / "music", 4.0f, 8.0f);
}

TEST(ShippedSoundsTest, AllSoundsStayUnderTwoMegabytes) {
  std::uintmax_t total = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(sounds_dir)) {
    if (entry.is_regular_file()) {
      // Counts files of every type in the tree, not only .wav; the limit is 2,097,152 bytes.
      total += entry.file_size();
    }
  }
  EXPECT_GT(total, 0u);
  EXPECT_LE(total, 2u * 1024u * 1024u);
}

}  // namespace
}  // namespace bv
