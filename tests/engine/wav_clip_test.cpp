/*
 * Tests the WAV loader on files assembled byte by byte in memory and written to a temporary
 * directory. Small builders stack up: samples become a data chunk, a Fmt becomes a fmt chunk, and
 * riff wraps the chunks into a file, with room at each level to put in a wrong value. The
 * fixture's load reads each file twice, whole and header only, and compares the two, so every test
 * that goes through it checks both ways of reading. A table of broken files, files cut at every
 * length and pseudo-random bytes cover the failures.
 */
#include "engine/wav_clip.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/wav_writer.h"
#include "tests/support/temp_dir.h"

namespace bv {
namespace {

using ::testing::HasSubstr;
using namespace std::string_literals;

// ---- Building WAV bytes ---------------------------------------------------------------------

// Odd files, field by field; well-formed ones come from the writer the sounds are made with.
void put_u16(std::string& out, std::uint32_t value) {
  // The parameter is wider than the field so that callers can pass plain integer expressions; only
  // the low 16 bits are written.
  append_le16(out, static_cast<std::uint16_t>(value));
}

void put_u32(std::string& out, std::uint32_t value) {
  append_le32(out, value);
}

// The fields of a fmt chunk, by default 16-bit mono PCM at 8000 Hz, so that a test names only what
// it changes. Designated initializers must follow the order of declaration, so moving a field
// breaks the callers.
struct Fmt {
  std::uint16_t tag = 1;
  std::uint16_t channels = 1;
  std::uint32_t rate = 8000;
  std::uint16_t bits = 16;
  std::optional<std::uint16_t> block_align = std::nullopt;  // default: channels * bits / 8
  std::optional<std::uint16_t> sub_format =
      std::nullopt;  // set: WAVE_FORMAT_EXTENSIBLE with this real tag
};

std::string fmt_body(const Fmt& f) {
  // The division comes first and drops a remainder: 12 bits count as one byte and 4 bits as none.
  // Rows with such depths therefore set block_align themselves.
  const std::uint16_t align = f.block_align.value_or(f.channels * (f.bits / 8));
  std::string body;
  // 0xFFFE marks the extensible form, in which the real format tag moves into the extension
  // written below.
  put_u16(body, f.sub_format ? 0xFFFE : f.tag);
  put_u16(body, f.channels);
  put_u32(body, f.rate);
  // Bytes per second: the default of 8000 frames of 2 bytes gives 16000.
  put_u32(body, f.rate * align);
  put_u16(body, align);
  put_u16(body, f.bits);
  if (f.sub_format) {
    // The 22 bytes are 2 for the valid bits, 4 for the channel mask and 16 for the sub-format,
    // whose first 2 bytes are the tag.
    put_u16(body, 22);      // extension size
    put_u16(body, f.bits);  // valid bits
    // The speaker mask: front left and front right for stereo, front centre otherwise.
    put_u32(body, f.channels == 2 ? 0x3 : 0x4);
    put_u16(body, *f.sub_format);
    // The length is passed explicitly because the bytes include zeros, and a string built from the
    // bare literal would end at the first one.
    body += std::string("\x00\x00\x00\x00\x10\x00\x80\x00\x00\xAA\x00\x38\x9B\x71", 14);
  }
  return body;
}

// A chunk with its header; `declared` overrides the size field (for lying files).
std::string chunk(std::string_view id, std::string_view body,
                  std::optional<std::uint32_t> declared = std::nullopt) {
  std::string out(id);
  // The size field counts the body alone, without the 8 bytes of header or the pad byte. A body of
  // "abc" declares 3 and takes up 12 bytes in the file.
  put_u32(out, declared.value_or(static_cast<std::uint32_t>(body.size())));
  out += body;
  // RIFF chunks start at even offsets. With a declared size nothing is added, so a lying file
  // holds exactly the bytes the test gave.
  if (!declared && body.size() % 2 == 1) {
    out += '\0';  // pad byte
  }
  return out;
}

std::string fmt_chunk(const Fmt& f) {
  return chunk("fmt ", fmt_body(f));
}

std::string samples16(std::initializer_list<std::int16_t> samples) {
  std::string out;
  for (const std::int16_t s : samples) {
    // The cast keeps the two's complement bits, so -1 is written as the bytes FF FF.
    put_u16(out, static_cast<std::uint16_t>(s));
  }
  return out;
}

std::string samples8(std::initializer_list<std::uint8_t> samples) {
  return std::string(samples.begin(), samples.end());
}

std::string data_chunk(std::string_view samples) {
  return chunk("data", samples);
}

// Wraps the chunks in the outer RIFF chunk, whose size covers the four characters of `form` as
// well. Passing another form makes a valid RIFF file that is not a WAVE.
std::string riff(std::initializer_list<std::string> chunks, std::string_view form = "WAVE") {
  std::string body(form);
  for (const std::string& c : chunks) {
    body += c;
  }
  return chunk("RIFF", body);
}

// ---- Fixture ----------------------------------------------------------------------------------

class WavClipTest : public ::testing::Test {
 protected:
  // Every file is also read for its header alone, which must find what the whole reading finds:
  // the same problem, or the same clip without its samples.
  Result<ClipHandle> load(const std::string& name, std::string_view bytes) {
    const std::filesystem::path file = dir.write(name, bytes);
    Result<ClipHandle> result = load_wav_clip(file);
    const Result<ClipHandle> header = load_wav_clip(file, ClipReading::header);
    // EXPECT and not ASSERT, because ASSERT returns without a value and cannot be used in a
    // function that returns one. The branches below handle the case where the two readings
    // disagree.
    EXPECT_EQ(result.ok(), header.ok());
    if (result && header) {
      EXPECT_NE(*result, nullptr) << "a loaded clip is never null";
      EXPECT_EQ((*header)->name, (*result)->name);
      EXPECT_EQ((*header)->sample_rate, (*result)->sample_rate);
      EXPECT_EQ((*header)->channels, (*result)->channels);
      EXPECT_EQ((*header)->length_seconds, (*result)->length_seconds);
      EXPECT_TRUE((*header)->samples.empty());
    } else if (!result && !header) {
      EXPECT_EQ(header.problem().what, result.problem().what);
    }
    return result;
  }

  test::TempDir dir;
};

TEST_F(WavClipTest, Loads16BitMonoAsIs) {
  // `this->` is needed because the new variable `load` already hides the member function inside
  // its own initializer.
  const Result<ClipHandle> load = this->load(
      "blip.wav",
      riff({fmt_chunk({.rate = 8000}), data_chunk(samples16({0, 1000, -1000, 32767, -32768}))}));
  ASSERT_TRUE(load) << load.problem().what;
  EXPECT_EQ((*load)->name, "blip");
  EXPECT_EQ((*load)->sample_rate, 8000);
  EXPECT_EQ((*load)->channels, 1);
  EXPECT_EQ((*load)->samples, (std::vector<std::int16_t>{0, 1000, -1000, 32767, -32768}));
  EXPECT_FLOAT_EQ((*load)->length_seconds, 5.0f / 8000.0f);
}

// A frame is one sample for each channel, so the length comes from 12 / 2 = 6 frames; counting
// samples instead would double it.
TEST_F(WavClipTest, Loads16BitStereoInterleavedAndCountsFrames) {
  const Result<ClipHandle> load = this->load(
      "stereo.wav", riff({fmt_chunk({.channels = 2, .rate = 4}),
                          data_chunk(samples16({1, -1, 2, -2, 3, -3, 4, -4, 5, -5, 6, -6}))}));
  ASSERT_TRUE(load) << load.problem().what;
  EXPECT_EQ((*load)->channels, 2);
  EXPECT_EQ((*load)->samples,
            (std::vector<std::int16_t>{1, -1, 2, -2, 3, -3, 4, -4, 5, -5, 6, -6}));
  EXPECT_FLOAT_EQ((*load)->length_seconds, 1.5f);  // 6 frames at 4 Hz
}

TEST_F(WavClipTest, Converts8BitUnsignedToSigned16Bit) {
  const Result<ClipHandle> load = this->load(
      "eight.wav",
      riff({fmt_chunk({.rate = 11025, .bits = 8}), data_chunk(samples8({0, 64, 128, 192, 255}))}));
  ASSERT_TRUE(load) << load.problem().what;
  // 8-bit samples are centred on 128 and scaled by 256: 0 gives -128 * 256 = -32768 and 64 gives
  // -16384. The top value 255 gives 127 * 256 = 32512, a little short of the 16-bit maximum.
  EXPECT_EQ((*load)->samples, (std::vector<std::int16_t>{-32768, -16384, 0, 16384, 32512}));
  EXPECT_FLOAT_EQ((*load)->length_seconds, 5.0f / 11025.0f);
}

TEST_F(WavClipTest, Loads8BitStereo) {
  const Result<ClipHandle> load =
      this->load("eight_stereo.wav", riff({fmt_chunk({.channels = 2, .rate = 2, .bits = 8}),
                                           data_chunk(samples8({0, 255, 128, 128}))}));
  ASSERT_TRUE(load) << load.problem().what;
  EXPECT_EQ((*load)->channels, 2);
  EXPECT_EQ((*load)->samples, (std::vector<std::int16_t>{-32768, 32512, 0, 0}));
  // Four bytes in two channels are 2 frames, and at 2 Hz that is one second.
  EXPECT_FLOAT_EQ((*load)->length_seconds, 1.0f);
}

TEST_F(WavClipTest, LengthIsFramesOverRateAtAnyRate) {
  // 22050 mono frames of 2 bytes each, 44100 bytes in all.
  const std::string second(std::size_t{2} * 22050, '\0');
  const Result<ClipHandle> load =
      this->load("second.wav", riff({fmt_chunk({.rate = 22050}), data_chunk(second)}));
  ASSERT_TRUE(load) << load.problem().what;
  EXPECT_FLOAT_EQ((*load)->length_seconds, 1.0f);
  EXPECT_EQ((*load)->samples.size(), 22050u);
}

// The header fields are needed to make sense of the samples, yet the data chunk may come first, so
// the loader cannot decode it on sight. A reader that forgot the pad byte after "junk" would look
// for the next chunk one byte too early. The `s` suffix on the LIST body keeps the zeros inside
// the literal.
TEST_F(WavClipTest, SkipsUnknownChunksInAnyOrder) {
  // Metadata first, data before fmt, an odd-sized chunk with its pad byte in between.
  const Result<ClipHandle> load = this->load(
      "odd order.wav",
      riff({chunk("LIST", "INFOISFT\x05\0\0\0beat\0"s), data_chunk(samples16({7, 8, 9})),
            chunk("junk", "abc"), fmt_chunk({.rate = 3}), chunk("cue ", std::string(12, 'x'))}));
  ASSERT_TRUE(load) << load.problem().what;
  EXPECT_EQ((*load)->name, "odd order");
  EXPECT_EQ((*load)->samples, (std::vector<std::int16_t>{7, 8, 9}));
  EXPECT_FLOAT_EQ((*load)->length_seconds, 1.0f);
}

// The extensible form is accepted when the tag inside it is 1, plain PCM; the row extensible_float
// below holds the same form with another tag.
TEST_F(WavClipTest, ReadsExtensiblePcm) {
  const Result<ClipHandle> load =
      this->load("extensible.wav", riff({fmt_chunk({.channels = 2, .rate = 2, .sub_format = 1}),
                                         data_chunk(samples16({1, 2, 3, 4}))}));
  ASSERT_TRUE(load) << load.problem().what;
  EXPECT_EQ((*load)->samples, (std::vector<std::int16_t>{1, 2, 3, 4}));
}

TEST_F(WavClipTest, IgnoresBytesAfterTheRiffBody) {
  std::string file = riff({fmt_chunk({.rate = 1}), data_chunk(samples16({5}))});
  // Added after riff has computed its size, so these bytes lie beyond the declared end and must
  // not be read as a chunk.
  file += "ID3\x03 trailing tag bytes that are no chunk";
  const Result<ClipHandle> load = this->load("tagged.wav", file);
  ASSERT_TRUE(load) << load.problem().what;
  EXPECT_EQ((*load)->samples, (std::vector<std::int16_t>{5}));
}

// A data chunk of size 0 is valid, unlike a missing one, which the row no_data expects to fail.
TEST_F(WavClipTest, EmptyDataIsAClipOfLengthZero) {
  const Result<ClipHandle> load = this->load("silence.wav", riff({fmt_chunk({}), data_chunk("")}));
  ASSERT_TRUE(load) << load.problem().what;
  EXPECT_TRUE((*load)->samples.empty());
  EXPECT_EQ((*load)->length_seconds, 0.0f);
}

TEST_F(WavClipTest, TheSoundWriterReadsBackSampleForSample) {
  // Includes both ends of the 16-bit range, where a wrong conversion or sign would show first.
  const std::vector<std::int16_t> samples{0, 1, -1, 32767, -32768, 1234};
  const Result<ClipHandle> load = this->load("written.wav", wav_bytes(samples, 22050));
  ASSERT_TRUE(load) << load.problem().what;
  EXPECT_EQ((*load)->samples, samples);
  EXPECT_EQ((*load)->sample_rate, 22050);
  EXPECT_EQ((*load)->channels, 1);
}

TEST_F(WavClipTest, MissingFileIsAnError) {
  // Calls the loader directly, since the fixture's load would create the file first.
  const Result<ClipHandle> load = load_wav_clip(dir.path() / "nowhere.wav");
  ASSERT_FALSE(load);
  EXPECT_THAT(load.problem().what, HasSubstr("not found"));
}

TEST_F(WavClipTest, DirectoryIsAnError) {
  const Result<ClipHandle> load = load_wav_clip(dir.path());
  ASSERT_FALSE(load);
  EXPECT_THAT(load.problem().what, HasSubstr("not a regular file"));
}

// One broken file and a part of the error it must cause. The bytes are a std::string because many
// of them contain zeros, which a C string could not carry. The name serves as file name and as
// test name.
struct BadFile {
  const char* name;
  std::string bytes;
  const char* error_fragment;
};

// Rows print as their names in test output.
void PrintTo(const BadFile& row, std::ostream* out) {
  *out << row.name;
}

// WavClipTest is already a gtest Test, so only the parameter interface is added; deriving from
// TestWithParam too would bring in a second Test base.
class WavClipBadFileTest : public WavClipTest, public ::testing::WithParamInterface<BadFile> {};

TEST_P(WavClipBadFileTest, FailsWithAClearError) {
  // Goes through the fixture, so the header-only reading must fail with the same message.
  const Result<ClipHandle> load =
      this->load(std::string(GetParam().name) + ".wav", GetParam().bytes);
  EXPECT_FALSE(load);
  EXPECT_THAT(load.problem().what, HasSubstr(GetParam().error_fragment));
}

// The smallest sound body that fits the default Fmt: one mono frame, the bytes 01 00.
const std::string one_sample = samples16({1});

// Each row is a good file with one thing wrong. short_header stops after 11 bytes, one short of
// the 12 that hold "RIFF", the size and "WAVE". cut_fmt declares 40 bytes but has 16, and
// data_longer_than_file declares 1000 but has 4. partial_frame16 holds 3 bytes where a frame takes
// 2, and partial_frame_stereo 6 bytes where a frame takes 4. block_align states 2 where two 16-bit
// channels need 4.
INSTANTIATE_TEST_SUITE_P(
    Table, WavClipBadFileTest,
    ::testing::Values(
        BadFile{"empty", "", "empty file"},
        BadFile{"text", "just some text, no sound at all", "not a RIFF/WAVE file"},
        BadFile{"short_header", "RIFF\x04\0\0\0WAV"s, "not a RIFF/WAVE file"},
        BadFile{"avi", riff({fmt_chunk({}), data_chunk(one_sample)}, "AVI "),
                "not a RIFF/WAVE file"},
        BadFile{"rifx", "RIFX" + riff({fmt_chunk({}), data_chunk(one_sample)}).substr(4),
                "not a RIFF/WAVE file"},
        BadFile{"float", riff({fmt_chunk({.tag = 3, .bits = 32}), data_chunk(samples16({0, 0}))}),
                "not PCM"},
        BadFile{
            "adpcm",
            riff({fmt_chunk({.tag = 2, .bits = 4, .block_align = 256}), data_chunk(one_sample)}),
            "not PCM"},
        BadFile{"extensible_float",
                riff({fmt_chunk({.bits = 32, .sub_format = 3}), data_chunk(samples16({0, 0}))}),
                "not PCM"},
        BadFile{"bits24", riff({fmt_chunk({.bits = 24}), data_chunk(std::string(3, '\0'))}),
                "unsupported bit depth 24"},
        BadFile{"bits12", riff({fmt_chunk({.bits = 12, .block_align = 2}), data_chunk(one_sample)}),
                "unsupported bit depth 12"},
        BadFile{"channels0", riff({fmt_chunk({.channels = 0}), data_chunk(one_sample)}),
                "unsupported channel count 0"},
        BadFile{"channels6", riff({fmt_chunk({.channels = 6}), data_chunk(std::string(12, '\0'))}),
                "unsupported channel count 6"},
        BadFile{"rate0", riff({fmt_chunk({.rate = 0}), data_chunk(one_sample)}),
                "zero sample rate"},
        BadFile{"block_align",
                riff({fmt_chunk({.channels = 2, .block_align = 2}), data_chunk(samples16({1, 2}))}),
                "block align"},
        BadFile{"short_fmt",
                riff({chunk("fmt ", fmt_body({}).substr(0, 14)), data_chunk(one_sample)}),
                "truncated fmt chunk"},
        BadFile{"cut_fmt", riff({chunk("fmt ", fmt_body({}), 40)}), "truncated fmt chunk"},
        BadFile{"no_fmt", riff({data_chunk(one_sample)}), "no 'fmt ' chunk"},
        BadFile{"no_data", riff({fmt_chunk({}), chunk("LIST", "INFO")}), "no 'data' chunk"},
        BadFile{"header_only", riff({}), "no 'fmt ' chunk"},
        BadFile{"data_longer_than_file",
                riff({fmt_chunk({}), chunk("data", samples16({1, 2}), 1000)}), "truncated data"},
        BadFile{"partial_frame16", riff({fmt_chunk({}), data_chunk("\x01\x02\x03")}),
                "truncated data"},
        BadFile{"partial_frame_stereo",
                riff({fmt_chunk({.channels = 2}), data_chunk(samples16({1, 2, 3}))}),
                "truncated data"},
        BadFile{"two_data", riff({fmt_chunk({}), data_chunk(one_sample), data_chunk(one_sample)}),
                "more than one 'data' chunk"},
        BadFile{"two_fmt", riff({fmt_chunk({}), fmt_chunk({}), data_chunk(one_sample)}),
                "more than one 'fmt ' chunk"}),
    [](const ::testing::TestParamInfo<BadFile>& row) { return std::string(row.param.name); });

// More chunk headers than one read of the header reading holds, before and after the samples.
TEST_F(WavClipTest, ManySmallChunksAroundTheSamples) {
  std::string chunks;
  // Each of these chunks takes 10 bytes, 8 of header and 2 of body, so one run is 200,000 bytes
  // long.
  for (int i = 0; i < 20000; ++i) chunks += chunk("LIST", "ab");
  const std::string file = riff(
      {chunks, fmt_chunk({.rate = 100}), data_chunk(std::string(100000, '\x01')), chunks, chunks});
  const Result<ClipHandle> load = this->load("chunks.wav", file);
  ASSERT_TRUE(load) << load.problem().what;
  // 100,000 bytes are 50,000 mono frames, which last 500 seconds at 100 Hz.
  EXPECT_EQ((*load)->length_seconds, 500.0f);
  // Taking off 5 bytes leaves the last chunk with 5 of its 8 header bytes. The sound itself is
  // complete by then, so the file still loads.
  const Result<ClipHandle> cut = this->load("cut.wav", file.substr(0, file.size() - 5));
  EXPECT_TRUE(cut) << "an unknown chunk cut off at the end ends the scan quietly";
  // The second data chunk comes 40,000 chunks after the first, so the scan must go on past the
  // samples to the end of the file to notice it.
  const std::string twice = riff({chunks, fmt_chunk({.rate = 100}), data_chunk(samples16({1})),
                                  chunks, chunks, data_chunk(samples16({2}))});
  EXPECT_FALSE(this->load("twice.wav", twice));
}

TEST_F(WavClipTest, EveryCutOfAGoodFileFailsCleanly) {
  // The LIST body contains the word "data" to show that chunks are found by stepping over sizes,
  // not by searching for their ids. The data chunk is last, so a cut at any of the 72 lengths
  // below the full one removes something needed, in contrast to the cut file in the test above.
  const std::string good = riff({chunk("LIST", "INFOdata"), fmt_chunk({.channels = 2}),
                                 data_chunk(samples16({1, 2, 3, 4, 5, 6}))});
  ASSERT_TRUE(this->load("whole.wav", good));
  for (std::size_t size = 0; size < good.size(); ++size) {
    SCOPED_TRACE("cut at " + std::to_string(size) + " of " + std::to_string(good.size()));
    const Result<ClipHandle> load = this->load("cut.wav", good.substr(0, size));
    EXPECT_FALSE(load);
  }
}

TEST_F(WavClipTest, GarbageAfterAGoodHeaderNeverCrashes) {
  // The start value must not be zero, because xorshift maps zero to itself and would produce
  // nothing else.
  std::uint32_t state = 12345;  // a fixed xorshift sequence: the same garbage every run
  auto next = [&state] {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state;
  };
  for (int round = 0; round < 300; ++round) {
    std::string file = "RIFF";
    // The declared RIFF size is random as well, so it seldom agrees with the real length of the
    // file.
    put_u32(file, next());
    file += "WAVE";
    const std::size_t size = next() % 200;
    for (std::size_t i = 0; i < size; ++i) {
      // Sprinkle real chunk ids so the garbage reaches the fmt and data readers.
      const std::uint32_t pick = next() % 64;
      file += pick == 0   ? std::string("fmt ")
              : pick == 1 ? std::string("data")
                          : std::string(1, static_cast<char>(next()));
    }
    // Names the round in a failure message; with the fixed sequence the same round gives the same
    // file again.
    SCOPED_TRACE("round " + std::to_string(round));
    (void)this->load("garbage.wav", file);  // checks that a loaded clip is never null
  }
}

}  // namespace
}  // namespace bv
