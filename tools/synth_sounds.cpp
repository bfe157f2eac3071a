// synth_sounds: writes the shipped sounds, synthesised from nothing.
//
//   synth_sounds OUT_DIR      writes OUT_DIR/pads/*.wav (one-shots) and OUT_DIR/music/*.wav (loops)
//
// Every file is 16-bit mono PCM at 22050 Hz. The output is deterministic: noise comes from a
// fixed-seed generator, never from a clock or std::random_device, so a second run writes the same
// bytes. The loops are rendered with their tails wrapped around to the start, so they loop
// without a seam. A music clip's name on screen is its file name, hence "Neon Drive.wav".
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <numbers>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/wav_writer.h"

namespace {

// Every length, phase step and filter coefficient below derives from this rate, and main passes
// the same value on to the WAV writer, so a change here keeps pitch and tempo.
constexpr int sample_rate = 22050;
constexpr double two_pi = 2.0 * std::numbers::pi;

using Buffer = std::vector<float>;

// Rounds to the nearest sample, so 0.005 s is 110.25 and becomes 110. The argument must not be
// negative, because the cast to an unsigned size would turn it into a huge length.
std::size_t samples_for(double seconds) {
  return static_cast<std::size_t>(std::lround(seconds * sample_rate));
}

// ---- Building blocks --------------------------------------------------------------------------

// xorshift32: the same noise on every machine.
class Noise {
 public:
  // The seed must not be 0: the shifts and xors map 0 to itself, and the noise would be a constant
  // -1. From any other seed the state never reaches 0.
  explicit Noise(std::uint32_t seed) : m_state(seed) {}
  float next() {
    m_state ^= m_state << 13;
    m_state ^= m_state >> 17;
    m_state ^= m_state << 5;
    return static_cast<float>(m_state) / 2147483648.0f - 1.0f;  // [-1, 1)
  }

 private:
  std::uint32_t m_state;
};

// Topology-preserving state-variable filter: stable at any cutoff, cheap to sweep per sample.
class Filter {
 public:
  // The three responses come from the same step, so a caller picks one without running the filter
  // again.
  struct Out {
    float low, band, high;
  };
  // Call it once per sample and in order, since it advances the two integrator states. Two signals
  // therefore need two Filter objects, as in hat().
  Out process(float in, double cutoff_hz, double resonance) {
    // The upper limit is 9922.5 Hz, below half the sample rate (11025 Hz), where the tangent on
    // the next line would run off to infinity. A swept cutoff may thus ask for more without harm.
    const double fc = std::clamp(cutoff_hz, 20.0, 0.45 * sample_rate);
    const double g = std::tan(std::numbers::pi * fc / sample_rate);
    // Damping: resonance 0 gives k = 2, and the clamp at 0.95 leaves k = 0.1. At k = 0 nothing
    // would damp the filter and it would ring on forever.
    const double k = 2.0 - 2.0 * std::clamp(resonance, 0.0, 0.95);
    const double a1 = 1.0 / (1.0 + g * (g + k));
    const double a2 = g * a1;
    const double a3 = g * a2;
    const double v3 = in - m_ic2;
    const double v1 = a1 * m_ic1 + a2 * v3;
    const double v2 = m_ic2 + a2 * m_ic1 + a3 * v3;
    // The trapezoidal state update: each integrator is mirrored about its new output. It needs the
    // old states, so v1 and v2 have to be computed first.
    m_ic1 = 2.0 * v1 - m_ic1;
    m_ic2 = 2.0 * v2 - m_ic2;
    return {static_cast<float>(v2), static_cast<float>(v1), static_cast<float>(in - k * v1 - v2)};
  }

 private:
  double m_ic1 = 0.0;
  double m_ic2 = 0.0;
};

// Band-limited step correction, so saws and squares do not alias into a buzz at 22 kHz.
double poly_blep(double t, double dt) {
  // Just after the wrap the correction runs from -1 up to 0. The saw subtracts it, so at t = 0 its
  // raw -1 becomes 0, the middle of the jump.
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0;
  }
  // Just before the wrap it runs from 0 up to 1, which pulls the saw's raw value near 1 down to 0
  // and meets the other half there.
  if (t > 1.0 - dt) {
    t = (t - 1.0) / dt;
    return t * t + t + t + 1.0;
  }
  // Further than one sample from the step the waveform is left as it is.
  return 0.0;
}

// The saw and the square jump and get the step correction; the triangle and the sine are
// continuous and go without it.
enum class Wave { saw, square, triangle, sine };

// The phase is counted in cycles from 0 to 1, not in radians. Since it is accumulated sample by
// sample, the frequency may change on any call without a jump in the waveform, which vibrato
// relies on.
class Oscillator {
 public:
  explicit Oscillator(Wave wave, double phase = 0.0) : m_wave(wave), m_phase(phase) {}
  // Returns the value at the current phase and only then advances, so the first sample is the one
  // at the starting phase.
  float next(double frequency_hz) {
    const double dt = frequency_hz / sample_rate;
    const double t = m_phase;
    double value = 0.0;
    switch (m_wave) {
      case Wave::saw:
        value = 2.0 * t - 1.0 - poly_blep(t, dt);
        break;
      case Wave::square:
        // A square has two steps per cycle: up at 0 and down at 0.5. The second correction is
        // therefore shifted by half a cycle and has the opposite sign.
        value = (t < 0.5 ? 1.0 : -1.0) + poly_blep(t, dt) - poly_blep(std::fmod(t + 0.5, 1.0), dt);
        break;
      case Wave::triangle:
        // Runs from -1 at t = 0 up to 1 at t = 0.5 and back.
        value = 1.0 - 4.0 * std::abs(t - 0.5);
        break;
      case Wave::sine:
        value = std::sin(two_pi * t);
        break;
    }
    m_phase += dt;
    // Keeps the phase in [0, 1), which poly_blep and the comparisons above assume, even when one
    // step covers more than a whole cycle.
    m_phase -= std::floor(m_phase);
    return static_cast<float>(value);
  }

 private:
  Wave m_wave;
  double m_phase;
};

// Starts at 1 and is down to about 0.37 after one time constant. A negative t would give more than
// 1, so callers with a delayed start test the time before they subtract it.
float decay(double t, double time_constant_seconds) {
  return static_cast<float>(std::exp(-t / time_constant_seconds));
}

// Note 69 is A4 at 440 Hz and 12 notes double the frequency, so note 60 (C4) is about 261.6 Hz.
double midi_hz(int note) {
  return 440.0 * std::pow(2.0, (note - 69) / 12.0);
}

// "A2", "C#3", "Bb1" to a MIDI note number.
int parse_note(std::string_view name) {
  // Indexed by the letter's distance from 'A', but the values count from C, where an octave
  // begins. That is why A and B come first with 9 and 11.
  static constexpr int semitones[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  // Index of the octave digit: 1 for "A2", 2 once an accidental has been seen.
  std::size_t at = 1;
  int accidental = 0;
  if (name.size() > 1 && (name[1] == '#' || name[1] == 'b')) {
    accidental = name[1] == '#' ? 1 : -1;
    ++at;
  }
  // The length test must stay first: it short-circuits the rest, so an empty or too short name is
  // never indexed. Lower-case letters, a second accidental and octave 9 are rejected.
  if (name.size() != at + 1 || name[0] < 'A' || name[0] > 'G' || name[at] < '0' || name[at] > '8') {
    // A string_view need not end in a null character, hence the explicit length in the format.
    std::fprintf(stderr, "synth_sounds: not a note name: '%.*s'\n", static_cast<int>(name.size()),
                 name.data());
    std::exit(2);
  }
  // The +1 puts C4 at 60. "A2" gives 12 * 3 + 9 = 45, "C#3" gives 12 * 4 + 0 + 1 = 49 and "Bb1"
  // gives 12 * 2 + 11 - 1 = 34.
  return 12 * (name[at] - '0' + 1) + semitones[name[0] - 'A'] + accidental;
}

// ---- Tuned voices -----------------------------------------------------------------------------

struct Tone {
  Wave wave = Wave::saw;
  double detune_cents = 0.0;  // a second oscillator this far up, 0: none
  double sub_level = 0.0;     // a sine an octave down
  double cutoff_hz = 800.0;
  double cutoff_sweep_hz = 2000.0;  // added at the attack, decaying
  // A time constant, not a length: after this time about 37% of the sweep is still left.
  // decay_seconds works the same way.
  double cutoff_decay_seconds = 0.15;
  // Filter clamps this to 0 to 0.95.
  double resonance = 0.3;
  // The length of a linear rise from 0 to 1.
  double attack_seconds = 0.005;
  double decay_seconds = 0.2;
  // The level a held note settles at, as a share of the peak reached after the attack.
  double sustain = 0.6;
  // A true length, unlike the decay times: note() makes the buffer this much longer than the hold.
  double release_seconds = 0.06;
  // The peak deviation to either side; 100 cents are a semitone.
  double vibrato_cents = 0.0;
};

// Fields not named here keep the defaults of Tone, such as the 5 ms attack. The cutoff starts at
// 180 + 1400 = 1580 Hz and falls towards 180 Hz. Initialisers have to follow the order of the
// declarations.
constexpr Tone bass_tone{.wave = Wave::saw,
                         .sub_level = 0.6,
                         .cutoff_hz = 180.0,
                         .cutoff_sweep_hz = 1400.0,
                         .cutoff_decay_seconds = 0.09,
                         .resonance = 0.45,
                         .decay_seconds = 0.25,
                         .sustain = 0.7,
                         .release_seconds = 0.04};

constexpr Tone synth_tone{.wave = Wave::saw,
                          .detune_cents = 9.0,
                          .cutoff_hz = 900.0,
                          .cutoff_sweep_hz = 3000.0,
                          .cutoff_decay_seconds = 0.25,
                          .resonance = 0.35,
                          .attack_seconds = 0.01,
                          .decay_seconds = 0.3,
                          .sustain = 0.55,
                          .release_seconds = 0.15,
                          .vibrato_cents = 12.0};

// A note held for `hold_seconds`, then released; the buffer includes the release.
Buffer note(double frequency_hz, double hold_seconds, const Tone& tone) {
  const std::size_t length = samples_for(hold_seconds + tone.release_seconds);
  Buffer out(length);
  Oscillator main_osc(tone.wave);
  // Starting at 0.37 of a cycle keeps the two oscillators from beginning with their edges on top
  // of each other.
  Oscillator second_osc(tone.wave, 0.37);
  Oscillator sub_osc(Wave::sine);
  Oscillator vibrato(Wave::sine);
  Filter filter;
  // 1200 cents are an octave, so 9 cents give a factor of about 1.0052.
  const double detune = std::pow(2.0, tone.detune_cents / 1200.0);
  // The last envelope value reached while the note was held. A note let go during its attack thus
  // fades from where it got to, without a jump.
  float release_from = 0.0f;
  for (std::size_t i = 0; i < length; ++i) {
    const double t = static_cast<double>(i) / sample_rate;
    // Vibrato fades in after the attack, as a player would add it.
    const double depth = tone.vibrato_cents * std::clamp((t - 0.15) / 0.2, 0.0, 1.0);
    // With a depth of 0 the factor is exactly 1. The vibrato oscillator still runs from the first
    // sample, so it is already in motion when the depth fades in.
    const double f = frequency_hz * std::pow(2.0, depth * vibrato.next(5.5) / 1200.0);
    double value = main_osc.next(f);
    if (tone.detune_cents != 0.0) {
      // Halving the sum keeps a detuned tone at about the level of a single oscillator.
      value = 0.5 * (value + second_osc.next(f * detune));
    }
    // The sub is added without rescaling, so values may pass 1 here. Samples stay floating point
    // until to_pcm scales the finished sound.
    value += tone.sub_level * sub_osc.next(f * 0.5);

    float envelope = 0.0f;
    if (t < hold_seconds) {
      if (t < tone.attack_seconds) {
        envelope = static_cast<float>(t / tone.attack_seconds);
      } else {
        const float fall = decay(t - tone.attack_seconds, tone.decay_seconds);
        // Begins at 1, where the attack ends, and settles at the sustain level. With sustain 0.55
        // and a decay of 0.3 s, the level 0.3 s after the attack is 0.55 + 0.45 * 0.37, or about
        // 0.72.
        envelope = static_cast<float>(tone.sustain + (1.0 - tone.sustain) * fall);
      }
      release_from = envelope;
    } else {
      const double released = t - hold_seconds;  // fast fall, reaching 0 exactly at the end
      // The exponential alone would not reach 0 and would end in a click; the linear factor brings
      // it there. Halfway through the release the level is about 0.135 * 0.5, or 7% of
      // release_from.
      envelope = release_from * decay(released, tone.release_seconds / 4.0) *
                 static_cast<float>(std::max(0.0, 1.0 - released / tone.release_seconds));
    }
    // The sweep is timed from the start of the note, so part of it has already passed when the
    // attack ends.
    const double cutoff =
        tone.cutoff_hz + tone.cutoff_sweep_hz * decay(t, tone.cutoff_decay_seconds);
    out[i] = envelope * filter.process(static_cast<float>(value), cutoff, tone.resonance).low;
  }
  return out;
}

// ---- Drums ------------------------------------------------------------------------------------

Buffer kick() {
  Buffer out(samples_for(0.5));
  Noise noise(1);
  double phase = 0.0;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / sample_rate;
    // Falls from 166 Hz at the start towards 46 Hz.
    const double f = 46.0 + 120.0 * decay(t, 0.035);  // the pitch drop is the punch
    // The phase is summed because the frequency changes. Using sin(two_pi * f * t) would also bend
    // the pitch through the growing t. The tom does the same.
    phase += f / sample_rate;
    const double body = std::sin(two_pi * phase) * decay(t, 0.22);
    const double click = noise.next() * decay(t, 0.002) * 0.4;
    // tanh rounds off the peaks and keeps the result within -1 and 1, although body plus click can
    // reach about 1.4 before the factor.
    out[i] = static_cast<float>(std::tanh(1.6 * (body + click)));
  }
  return out;
}

Buffer snare() {
  Buffer out(samples_for(0.35));
  Noise noise(2);
  Filter filter;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / sample_rate;
    // These two pitches are constant, so the time can be used directly without summing a phase.
    const double tone = 0.5 * std::sin(two_pi * 185.0 * t) * decay(t, 0.05) +
                        0.3 * std::sin(two_pi * 330.0 * t) * decay(t, 0.03);
    const double rattle = filter.process(noise.next(), 1800.0, 0.1).high * decay(t, 0.09);
    out[i] = static_cast<float>(tone + 0.8 * rattle);
  }
  return out;
}

// Six detuned squares through a high band, as the classic drum machines do it, plus air.
Buffer hat(double duration_seconds, double decay_seconds, std::uint32_t seed) {
  // The frequencies are not multiples of one base, so the sum sounds like metal rather than a
  // note.
  static constexpr double partials[] = {410.6, 608.8, 739.2, 1045.4, 1080.0, 1600.0};
  Buffer out(samples_for(duration_seconds));
  Noise noise(seed);
  std::vector<Oscillator> metal(std::size(partials), Oscillator(Wave::square));
  Filter band;
  Filter air;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / sample_rate;
    double ring = 0.0;
    for (std::size_t p = 0; p < metal.size(); ++p) {
      ring += metal[p].next(partials[p]);
    }
    // The divisor is the number of partials and has to change with that list.
    const double metallic = band.process(static_cast<float>(ring / 6.0), 7000.0, 0.4).high;
    const double hiss = air.process(noise.next(), 8000.0, 0.2).high;
    out[i] = static_cast<float>((0.6 * metallic + 0.5 * hiss) * decay(t, decay_seconds));
  }
  return out;
}

Buffer clap() {
  Buffer out(samples_for(0.4));
  Noise noise(4);
  Filter filter;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / sample_rate;
    // Three quick hands, then the room.
    double envelope = 0.0;
    for (int hand = 0; hand < 3; ++hand) {
      const double start = 0.011 * hand;
      if (t >= start) {
        // The louder envelope wins instead of being added, so overlapping hands do not build up in
        // level.
        envelope = std::max(envelope, static_cast<double>(decay(t - start, 0.004)));
      }
    }
    // Takes over where a fourth hand would fall. The third hand, 11 ms old by then, is down to
    // about 6%, so the 0.7 is a fresh rise followed by a slower fall.
    if (t >= 0.033) {
      envelope = std::max(envelope, 0.7 * decay(t - 0.033, 0.09));
    }
    out[i] = static_cast<float>(2.0 * envelope * filter.process(noise.next(), 1300.0, 0.6).band);
  }
  return out;
}

Buffer rim() {
  Buffer out(samples_for(0.25));
  Noise noise(5);
  Filter filter;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / sample_rate;
    const double knock = 0.6 * std::sin(two_pi * 1700.0 * t) * decay(t, 0.008) +
                         0.5 * std::sin(two_pi * 480.0 * t) * decay(t, 0.02);
    const double tick = filter.process(noise.next(), 2600.0, 0.5).band * decay(t, 0.004);
    out[i] = static_cast<float>(knock + tick);
  }
  return out;
}

// Glides from from_hz towards to_hz with a time constant of 0.08 s, whatever the duration is.
Buffer tom(double from_hz, double to_hz, double duration_seconds) {
  Buffer out(samples_for(duration_seconds));
  Noise noise(6);
  double phase = 0.0;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / sample_rate;
    phase += (to_hz + (from_hz - to_hz) * decay(t, 0.08)) / sample_rate;
    const double body = std::sin(two_pi * phase) * decay(t, 0.18);
    out[i] = static_cast<float>(std::tanh(1.3 * body + 0.15 * noise.next() * decay(t, 0.01)));
  }
  return out;
}

Buffer shaker() {
  Buffer out(samples_for(0.25));
  Noise noise(7);
  Filter filter;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / sample_rate;
    // A linear rise over 20 ms, then a fall that starts at 1, so the two pieces meet without a
    // step.
    const double envelope = t < 0.02 ? t / 0.02 : decay(t - 0.02, 0.05);
    out[i] = static_cast<float>(envelope * filter.process(noise.next(), 6000.0, 0.3).band);
  }
  return out;
}

// Adds the voices up without dividing by their number, so the peak grows with the chord and is
// left to to_pcm. An empty list gives an empty buffer.
Buffer chord(std::initializer_list<int> notes, double hold_seconds, const Tone& tone) {
  Buffer out;
  for (const int n : notes) {
    const Buffer voice = note(midi_hz(n), hold_seconds, tone);
    // Growing the buffer fills the new part with zeros, so voices of different lengths can be
    // summed.
    out.resize(std::max(out.size(), voice.size()));
    for (std::size_t i = 0; i < voice.size(); ++i) {
      out[i] += voice[i];
    }
  }
  return out;
}

// C major, a plucked stab: the synth voice without sustain or vibrato.
Buffer chord_stab() {
  Tone stab = synth_tone;
  // With no sustain the sound dies away while still held: by the release, 0.45 s in, it is down to
  // about 9%.
  stab.sustain = 0.0;
  stab.decay_seconds = 0.18;
  stab.vibrato_cents = 0.0;
  return chord({parse_note("C4"), parse_note("E4"), parse_note("G4"), parse_note("C5")}, 0.45,
               stab);
}

// ---- Loops ------------------------------------------------------------------------------------

// One character per 16th note, repeated every bar when one bar long: 'x' a hit, 'o' a soft one.
struct DrumLine {
  // Not owned: the buffer must outlive the rendering of the song. In main the sounds are locals
  // declared before the songs.
  const Buffer* sound;
  // Must be 16 characters or 16 times the bars, which render() checks. Characters other than 'x'
  // and 'o' are silent.
  std::string_view pattern;
  float gain;
};

// Space-separated tokens, one per 16th note ('|' between bars is ignored): a note name starts
// a note, '-' holds the one before, '.' is a rest.
struct NoteLine {
  Tone tone;
  std::string_view notes;
  float gain;
  // The second repeat has this level squared: 0.3 is followed by 0.09.
  double echo = 0.0;  // level of a dotted-8th echo, 0: dry
};

struct Song {
  std::string_view name;
  double bpm;
  int bars;
  double swing;  // how far the off 16ths are late, as a share of a 16th
  std::vector<DrumLine> drums;
  std::vector<NoteLine> parts;
};

// Holds the timing of one song and its mix buffer, whose length is exactly the loop. Positions
// beyond the end are taken modulo that length.
class LoopMixer {
 public:
  explicit LoopMixer(const Song& song)
      : m_step_seconds(60.0 / song.bpm / 4.0),
        m_swing(song.swing),
        m_mix(samples_for(m_step_seconds * 16 * song.bars)) {}

  double step_seconds() const { return m_step_seconds; }
  std::size_t size() const { return m_mix.size(); }
  Buffer& mix() { return m_mix; }

  // Computed from the start of the loop for each step, so rounding errors do not add up. At 96 bpm
  // a step is 0.15625 s; with a swing of 0.18, step 1 starts at 0.184375 s, which is sample 4065,
  // while step 2 stays on the grid at 6891.
  std::size_t offset_of(std::size_t step) const {
    const double late = step % 2 == 1 ? m_swing * m_step_seconds : 0.0;
    return samples_for(static_cast<double>(step) * m_step_seconds + late) % m_mix.size();
  }

  // Adds `sound` at `step`; what runs past the end comes back in at the start.
  void add(Buffer& into, const Buffer& sound, std::size_t step, float gain) const {
    const std::size_t start = offset_of(step);
    for (std::size_t i = 0; i < sound.size(); ++i) {
      // `into` must be as long as the mix, since the start offset was reduced by the mix's length.
      // A sound longer than the loop simply wraps more than once.
      into[(start + i) % into.size()] += gain * sound[i];
    }
  }

 private:
  // Must stay declared before m_mix: members are initialised in the order of declaration, and the
  // buffer length is computed from this one.
  double m_step_seconds;
  double m_swing;
  Buffer m_mix;
};

std::vector<std::string> tokens_of(std::string_view text) {
  std::string spaced(text);
  // Turning the bar into a space also splits tokens that touch it. The scores join string literals
  // as "- |" and "C2", which would otherwise yield the token "|C2".
  std::replace(spaced.begin(), spaced.end(), '|', ' ');
  std::vector<std::string> tokens;
  std::istringstream in{spaced};
  for (std::string token; in >> token;) {
    tokens.push_back(token);
  }
  return tokens;
}

// Drums go straight into the mix, while a melodic part is first rendered into a buffer of its own
// so that its echo affects nothing else. A pattern or part of the wrong length ends the program
// with status 2.
Buffer render(const Song& song) {
  LoopMixer mixer(song);
  const std::size_t steps = 16 * static_cast<std::size_t>(song.bars);
  for (const DrumLine& line : song.drums) {
    if (line.pattern.size() != 16 && line.pattern.size() != steps) {
      std::fprintf(stderr, "%.*s: a drum pattern has %zu steps, not 16 or %zu\n",
                   static_cast<int>(song.name.size()), song.name.data(), line.pattern.size(),
                   steps);
      std::exit(2);
    }
    for (std::size_t step = 0; step < steps; ++step) {
      // A pattern of one bar repeats through the modulo; one of full length is read once.
      const char hit = line.pattern[step % line.pattern.size()];
      if (hit == 'x' || hit == 'o') {
        mixer.add(mixer.mix(), *line.sound, step, line.gain * (hit == 'x' ? 1.0f : 0.45f));
      }
    }
  }
  for (const NoteLine& line : song.parts) {
    const std::vector<std::string> tokens = tokens_of(line.notes);
    if (tokens.size() != steps) {
      std::fprintf(stderr, "%.*s: a part has %zu steps, not %zu\n",
                   static_cast<int>(song.name.size()), song.name.data(), tokens.size(), steps);
      std::exit(2);
    }
    Buffer part(mixer.size());
    for (std::size_t step = 0; step < steps; ++step) {
      const std::string& token = tokens[step];
      // A '-' has already been counted by the note it extends. One that follows a rest or opens
      // the loop extends nothing and is silent.
      if (token == "." || token == "-") {
        continue;
      }
      std::size_t length = 1;
      // Counts the steps the note covers: "A1 -" has length 2 and is held for 1.85 steps, about
      // 0.22 s at 124 bpm. A note does not continue across the loop's end through a '-' at the
      // start.
      while (step + length < steps && tokens[step + length] == "-") {
        ++length;
      }
      // Notes are played slightly short of their full length, as a player lifts the key.
      const double hold = (static_cast<double>(length) - 0.15) * mixer.step_seconds();
      mixer.add(part, note(midi_hz(parse_note(token)), hold, line.tone), step, line.gain);
    }
    // Three 16ths make a dotted 8th: 8002 samples at 124 bpm.
    const std::size_t delay = samples_for(3 * mixer.step_seconds());
    Buffer& mix = mixer.mix();
    for (std::size_t i = 0; i < part.size(); ++i) {
      const std::size_t n = part.size();
      mix[i] += part[i];
      if (line.echo > 0.0) {
        // Reads from the part and writes to the mix, so the echo does not feed itself and there
        // are exactly two repeats. The modulo carries late echoes round to the start of the loop.
        mix[(i + delay) % n] += static_cast<float>(line.echo) * part[i];
        mix[(i + 2 * delay) % n] += static_cast<float>(line.echo * line.echo) * part[i];
      }
    }
  }
  // mix() returns a reference to a member, so without the move the whole buffer would be copied.
  return std::move(mixer.mix());
}

// ---- Output -----------------------------------------------------------------------------------

// Scales the peak to `peak`, fades the last few milliseconds of a one-shot out, rounds to 16 bit.
std::vector<std::int16_t> to_pcm(Buffer sound, float peak, bool fade_out) {
  if (fade_out) {
    const std::size_t fade = std::min(sound.size(), samples_for(0.005));
    for (std::size_t i = 0; i < fade; ++i) {
      // Counts back from the end: the last sample is multiplied by 0, the one before it by 1/110.
      // This happens before the peak is measured, so the scaling fits what is really written.
      sound[sound.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(fade);
    }
  }
  float loudest = 0.0f;
  for (const float s : sound) {
    loudest = std::max(loudest, std::abs(s));
  }
  // A silent or empty buffer has no peak; a scale of 0 avoids dividing by it.
  const float scale = loudest > 0.0f ? peak / loudest : 0.0f;
  std::vector<std::int16_t> pcm(sound.size());
  for (std::size_t i = 0; i < sound.size(); ++i) {
    const long value = std::lround(sound[i] * scale * 32767.0f);
    // A peak of up to 1 fits the 16-bit range by itself. For a larger one the clamp flattens the
    // sample, where a bare cast would wrap it round to the other sign.
    pcm[i] = static_cast<std::int16_t>(std::clamp(value, -32768L, 32767L));
  }
  return pcm;
}

bool write_wav(const std::filesystem::path& file, const std::vector<std::int16_t>& pcm) {
  const std::string bytes = bv::wav_bytes(pcm, sample_rate);
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // A failed open leaves the stream in a failed state, so the write does nothing and the result is
  // false.
  return static_cast<bool>(out);
}

struct Pad {
  std::string_view file;
  Buffer sound;
  float peak;  // the loudness of the kit is set here, per sound
};

}  // namespace

// Exit status 2 stands for a wrong command line or a malformed score, 1 for an error while
// creating directories or writing, and 0 for success.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: synth_sounds OUT_DIR   (writes OUT_DIR/pads and OUT_DIR/music)\n");
    return 2;
  }
  const std::filesystem::path out_dir = argv[1];
  std::error_code ec;
  std::filesystem::create_directories(out_dir / "pads", ec);
  std::filesystem::create_directories(out_dir / "music", ec);
  if (ec) {
    std::fprintf(stderr, "synth_sounds: cannot create %s: %s\n", out_dir.c_str(),
                 ec.message().c_str());
    return 1;
  }

  // These buffers serve twice: the pads get copies, and the songs point at them. The songs take
  // them unscaled, so a pad's peak does not alter the loops, but a level changed inside kick()
  // does.
  const Buffer kick_sound = kick();
  const Buffer snare_sound = snare();
  const Buffer hat_closed_sound = hat(0.25, 0.04, 3);
  // The same seed as the closed hat, so both start from the same samples and differ only in how
  // fast they fade and how long they last.
  const Buffer hat_open_sound = hat(0.7, 0.22, 3);
  const Buffer clap_sound = clap();
  const Buffer rim_sound = rim();
  const Buffer shaker_sound = shaker();

  const std::vector<Pad> pads = {
      {"kick", kick_sound, 0.95f},
      {"snare", snare_sound, 0.85f},
      {"hat_closed", hat_closed_sound, 0.6f},
      {"hat_open", hat_open_sound, 0.6f},
      {"clap", clap_sound, 0.85f},
      {"rim", rim_sound, 0.7f},
      {"tom_low", tom(150.0, 90.0, 0.6), 0.9f},
      {"tom_high", tom(240.0, 150.0, 0.45), 0.9f},
      {"shaker", shaker_sound, 0.5f},
      {"bass_c", note(midi_hz(parse_note("C2")), 0.5, bass_tone), 0.9f},
      {"bass_f", note(midi_hz(parse_note("F2")), 0.5, bass_tone), 0.9f},
      {"bass_g", note(midi_hz(parse_note("G2")), 0.5, bass_tone), 0.9f},
      {"synth_c", note(midi_hz(parse_note("C4")), 0.6, synth_tone), 0.8f},
      {"synth_e", note(midi_hz(parse_note("E4")), 0.6, synth_tone), 0.8f},
      {"synth_g", note(midi_hz(parse_note("G4")), 0.6, synth_tone), 0.8f},
      {"chord_stab", chord_stab(), 0.8f},
  };

  const Tone pluck{.wave = Wave::square,
                   .cutoff_hz = 1200.0,
                   .cutoff_sweep_hz = 2500.0,
                   .cutoff_decay_seconds = 0.08,
                   .resonance = 0.2,
                   .attack_seconds = 0.003,
                   .decay_seconds = 0.12,
                   .sustain = 0.25,
                   .release_seconds = 0.08};
  // With no sweep the cutoff stays at 3500 Hz throughout the note.
  const Tone chip{.wave = Wave::square,
                  .cutoff_hz = 3500.0,
                  .cutoff_sweep_hz = 0.0,
                  .resonance = 0.0,
                  .attack_seconds = 0.002,
                  .decay_seconds = 0.1,
                  .sustain = 0.7,
                  .release_seconds = 0.03,
                  .vibrato_cents = 18.0};
  const Tone chip_bass{.wave = Wave::triangle,
                       .sub_level = 0.3,
                       .cutoff_hz = 2000.0,
                       .cutoff_sweep_hz = 0.0,
                       .resonance = 0.0,
                       .attack_seconds = 0.002,
                       .decay_seconds = 0.1,
                       .sustain = 0.8,
                       .release_seconds = 0.02};
  const Tone mellow{.wave = Wave::saw,
                    .detune_cents = 6.0,
                    .cutoff_hz = 700.0,
                    .cutoff_sweep_hz = 900.0,
                    .cutoff_decay_seconds = 0.4,
                    .resonance = 0.2,
                    .attack_seconds = 0.04,
                    .decay_seconds = 0.5,
                    .sustain = 0.7,
                    .release_seconds = 0.25,
                    .vibrato_cents = 10.0};
  // The bass voice with a darker filter: it opens to 140 + 700 = 840 Hz instead of 1580 Hz.
  Tone round_bass = bass_tone;
  round_bass.cutoff_hz = 140.0;
  round_bass.cutoff_sweep_hz = 700.0;

  // Nothing is rendered or checked here; that happens song by song in the last loop, after the
  // pads have been written.
  const std::vector<Song> songs = {
      {.name = "Neon Drive",  // A minor, Am F C G, four on the floor
       .bpm = 124.0,
       .bars = 4,
       .swing = 0.0,
       .drums = {{&kick_sound, "x...x...x...x...", 1.0f},
                 {&snare_sound, "....x.......x...", 0.6f},
                 {&hat_closed_sound, "xo.oxo.oxo.oxo.o", 0.3f},
                 {&hat_open_sound, "..x...x...x...x.", 0.22f}},
       .parts =
           {{bass_tone,
             "A1 - A2 - A1 - A2 - A1 - A2 - A1 - A2 - | F1 - F2 - F1 - F2 - F1 - F2 - F1 - F2 - |"
             "C2 - C3 - C2 - C3 - C2 - C3 - C2 - C3 - | G1 - G2 - G1 - G2 - G1 - G2 - G1 - G2 -",
             0.55f},
            {synth_tone,
             "E5 - - - C5 - D5 - E5 - - - A4 - - - | F5 - - - E5 - C5 - A4 - - - . . C5 - |"
             "G5 - - - E5 - C5 - G4 - - - C5 - E5 - | D5 - - - B4 - G4 - D5 - E5 - D5 - B4 -",
             0.32f, 0.3}}},
      {.name = "Sunset Bounce",  // F major, F Dm Bb C, swung
       .bpm = 96.0,
       .bars = 2,
       .swing = 0.18,
       .drums = {{&kick_sound, "x.....x...x.....", 1.0f},
                 {&snare_sound, "....x.......x...", 0.45f},
                 {&clap_sound, "....x.......x...", 0.4f},
                 {&hat_closed_sound, "x.x.x.x.x.x.x.x.", 0.28f},
                 {&shaker_sound, ".o.o.o.o.o.o.o.x", 0.3f}},
       .parts =
           {{bass_tone,
             "F2 - - . F2 . C3 . D2 - - . D2 . A2 . | Bb1 - - . Bb1 . F2 . C2 - - . C2 . E2 .",
             0.55f},
            {pluck,
             "A4 . C5 . F5 . C5 . D5 . F5 . A5 - F5 . | G5 . F5 . D5 . Bb4 . C5 . E5 . G5 - - .",
             0.35f, 0.35}}},
      {.name = "Pixel Rush",  // E minor, Em C G D, chiptune
       .bpm = 140.0,
       .bars = 4,
       .swing = 0.0,
       .drums = {{&kick_sound, "x.....x.x.......", 1.0f},
                 {&snare_sound,  // a fill in the last bar
                  "....x.......x..."
                  "....x.......x..."
                  "....x.......x..."
                  "....x.......xoxx",
                  0.6f},
                 {&hat_closed_sound, "xoxoxoxoxoxoxoxo", 0.25f}},
       .parts =
           {{chip_bass,
             "E2 . E3 . E2 . E3 . E2 . E3 . E2 . E3 E2 | C2 . C3 . C2 . C3 . C2 . C3 . C2 . C3 C2 |"
             "G2 . G3 . G2 . G3 . G2 . G3 . G2 . G3 G2 | D2 . D3 . D2 . D3 . D2 . D3 . D2 . D3 D2",
             0.5f},
            {chip,
             "B4 . E5 . G5 . B5 - - - A5 . G5 . F#5 . | E5 - - - G5 . E5 . C5 - - - E5 . G5 . |"
             "D5 . G5 . B5 . D6 - - - B5 . G5 . D5 . | F#5 - - - A5 - - - D5 . E5 . F#5 . A5 .",
             0.22f, 0.25}}},
      {.name = "Midnight Groove",  // D minor, Dm7 | Gm7 A7, laid back
       .bpm = 88.0,
       .bars = 2,
       .swing = 0.22,
       .drums = {{&kick_sound, "x.......x.x.....", 1.0f},
                 {&clap_sound, "....x.......x...", 0.5f},
                 {&rim_sound, "..o.......o...o.", 0.35f},
                 {&hat_closed_sound, "x.xox.xox.xox.xo", 0.25f},
                 {&hat_open_sound, "..............x.", 0.2f}},
       .parts =
           {{round_bass,
             "D2 - . D3 . . C3 . A2 - . F2 . G2 A2 . | G2 - . G3 . . F2 . A2 - . A2 . C#3 E3 .",
             0.6f},
            {mellow,
             ". . A4 - C5 - D5 - - - F5 - E5 - D5 - | C5 - - - Bb4 - A4 - G4 - - - A4 - - -", 0.3f,
             0.3}}},
  };

  // A file that cannot be written is counted and the run goes on, so one run reports the others
  // too.
  int failures = 0;
  std::uintmax_t total_bytes = 0;
  auto save = [&](const std::filesystem::path& file, const std::vector<std::int16_t>& pcm) {
    if (!write_wav(file, pcm)) {
      std::fprintf(stderr, "synth_sounds: cannot write %s\n", file.c_str());
      ++failures;
      return;
    }
    // Computed rather than read back: a 44-byte header plus two bytes per sample. It has to follow
    // any change to the format that wav_bytes writes.
    total_bytes += 44 + 2 * pcm.size();
    std::printf("%s  %.2f s\n", file.c_str(), static_cast<double>(pcm.size()) / sample_rate);
  };
  for (const Pad& pad : pads) {
    // Pads are faded because they stop at the end of their buffer, where a remaining level would
    // click.
    save(out_dir / "pads" / (std::string(pad.file) + ".wav"), to_pcm(pad.sound, pad.peak, true));
  }
  for (const Song& song : songs) {
    // Loops are not faded: their last sample runs on into the first, and a fade would leave a gap
    // at the join. They share one peak of 0.9, so a change in one line's gain shifts the balance
    // within a song rather than its peak.
    save(out_dir / "music" / (std::string(song.name) + ".wav"), to_pcm(render(song), 0.9f, false));
  }
  std::printf("%zu files, %ju bytes\n", pads.size() + songs.size(), total_bytes);
  return failures == 0 ? 0 : 1;
}
