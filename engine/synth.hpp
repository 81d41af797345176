// The sound synthesiser: the game's sound effects are made at start-up from short text
// recipes in assets/sound/, so no recorded audio is shipped. Everything here works on plain
// sample buffers (mono, floats in -1..1) and needs no audio device.
//
// A recipe is a list of voices mixed together. Each voice starts with a line "[voice]" and
// sets keys, one "key = value" a line ('#' at the start of a line or after a blank starts a
// comment):
//   wave       sine | square | triangle | saw | noise
//   frequency  Hz at the start; frequency_end Hz at the end (a pitch sweep, default: none)
//   sweep      exponential | linear (how the pitch moves from start to end, default exponential)
//   duty       share of a square wave's period spent high, 0.05..0.95 (default 0.5)
//   attack, decay, hold, release   envelope times in seconds; the voice lasts their sum
//   sustain    the level held after the decay, 0..1 (default 1)
//   noise      share of white noise mixed into the wave, 0..1 (default 0)
//   lowpass    a one-pole low-pass filter's cut-off in Hz, 0 for none (default 0)
//   volume     the voice's gain in dB (default 0)
//   delay      seconds of silence before the voice starts (default 0)
// Lines before the first "[voice]" may set "volume", the gain of the whole sound in dB.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tierfall {
class RandomGenerator;
}

namespace tierfall::engine {

enum class Waveform { Sine, Square, Triangle, Saw, Noise };
enum class Sweep { Exponential, Linear };

struct Envelope {
    double attack = 0.005;
    double decay = 0.05;
    double sustain = 1.0;  // level 0..1
    double hold = 0.0;
    double release = 0.05;
    double length() const { return attack + decay + hold + release; }
    // The level (0..1) at `t` seconds after the voice starts: rises linearly to 1 over the
    // attack, falls to the sustain level over the decay, stays there for the hold and falls
    // to 0 over the release; 0 before and after.
    double level_at(double t) const;
};

struct Voice {
    Waveform wave = Waveform::Sine;
    double frequency = 440.0;
    double frequency_end = 0.0;  // 0: no sweep
    Sweep sweep = Sweep::Exponential;
    double duty = 0.5;
    Envelope envelope;
    double noise = 0.0;
    double lowpass = 0.0;
    double volume_db = 0.0;
    double delay = 0.0;
};

struct Recipe {
    std::string name;
    double volume_db = 0.0;
    std::vector<Voice> voices;
    // Seconds until the last voice has ended.
    double length() const;
};

// The longest sound a recipe may describe; longer ones are refused as a likely typing error.
inline constexpr double kMaxRecipeSeconds = 10.0;

// Parses a recipe; false and `error` ("pop.sfx:4: ...") on a malformed line, an unknown key,
// a value out of range, no voice at all, or a sound longer than kMaxRecipeSeconds.
bool parse_recipe(std::string_view text, const std::string& name, Recipe& out, std::string& error);

// The lines of a recipe text that say something: comments (from a '#' at the start or after a
// blank to the end) and blanks at both ends cut, empty lines left out. A "key = value" line has its key and value apart.
struct RecipeLine {
    int number = 0;
    std::string_view text;
    std::string_view key;
    std::string_view value;
};
std::vector<RecipeLine> recipe_lines(std::string_view text);
// A whole finite number, nothing around it.
bool parse_number(std::string_view text, double& out);
// A gain of -80 to 12 dB.
bool parse_volume(std::string_view value, double& out);
// Sets one of a voice's keys (see the top of this file); false and `problem` for an unknown key
// or a value out of range.
bool set_voice_key(Voice& voice, std::string_view key, std::string_view value, std::string& problem);

// The samples a voice lasts at `sample_rate`.
std::size_t voice_samples(const Voice& voice, int sample_rate);
// Adds a voice into `mix` (samples at `sample_rate`) from its delay on, drawing one number of
// `noise` a sample. What lasts beyond the end is cut, or with `wrap` goes on from the start (a
// looping piece of music; then every one of its samples is drawn).
void mix_voice(const Voice& voice, int sample_rate, RandomGenerator& noise, std::vector<double>& mix, bool wrap);
// The mix at a gain in dB, its peaks limited to -1..1.
std::vector<float> limit_to_samples(const std::vector<double>& mix, double volume_db);

// The samples of a recipe at a sample rate. Noise comes from a generator seeded by the
// recipe's name, so the same recipe always gives the same samples. Peaks are limited to -1..1.
std::vector<float> synthesise(const Recipe& recipe, int sample_rate);

// Plays `samples` `pitch` times faster (and higher) by linear interpolation: the result has
// round(size / pitch) samples. A pitch of 1 returns the samples unchanged; a pitch of 0 or
// less, or not finite, returns them unchanged too.
std::vector<float> resample(std::span<const float> samples, double pitch);

// Lets the calling thread, a worker synthesising ahead, give way to the game's main thread
// whenever the two want the same processor (a lower scheduling priority for this thread only;
// the threads it starts inherit it). Call it on worker threads only.
void give_way_to_the_game();

// Volume conversions. Decibels at or below kSilentDb are silence, so 0 never reaches a logarithm.
inline constexpr double kSilentDb = -80.0;
double db_to_linear(double db);
double linear_to_db(double linear);

}  // namespace tierfall::engine
