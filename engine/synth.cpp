/*
 * Turns short text recipes into buffers of mono samples and does the gain and pitch arithmetic
 * around them. parse_recipe walks the lines cut out by recipe_lines and hands voice settings to
 * set_voice_key, filling a Recipe. synthesise then sizes one buffer of doubles from the recipe's
 * length, lets mix_voice add the voices into it in turn, and passes the sum to limit_to_samples.
 * The voices share one random generator, so their order affects the noise. The arithmetic relies
 * on ranges checked while parsing, such as a start frequency of at least 1 Hz.
 */
#include "engine/synth.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <numbers>

#include <sys/resource.h>
#include <unistd.h>

#include "base/random.hpp"
#include "engine/worker.hpp"

namespace tierfall::engine {

namespace {

// Only the back loses '\r', which takes care of files with Windows line ends.
std::string_view trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) text.remove_suffix(1);
    return text;
}

// `length` is the envelope's length without the delay. Halfway from 400 to 1600 Hz a linear sweep
// is at 1000 Hz and an exponential one at 800 Hz, an equal musical interval from both ends. The
// exponential form divides by the start frequency, which must therefore be above 0.
double frequency_at(const Voice& voice, double t, double length) {
    if (voice.frequency_end <= 0.0 || length <= 0.0) return voice.frequency;
    const double x = std::clamp(t / length, 0.0, 1.0);
    if (voice.sweep == Sweep::Linear) return voice.frequency + (voice.frequency_end - voice.frequency) * x;
    return voice.frequency * std::pow(voice.frequency_end / voice.frequency, x);
}

}  // namespace

// Each stage takes its own length off `t`, so the next one counts from 0. A stage of length 0 is
// never entered, which also keeps its division from running. With attack 0.1, decay 0.1 and
// sustain 0.5, t = 0.15 leaves 0.05 in the decay and gives 1 - 0.5 * 0.5 = 0.75.
double Envelope::level_at(double t) const {
    if (t < 0.0) return 0.0;
    if (t < attack) return t / attack;
    t -= attack;
    if (t < decay) return 1.0 + (sustain - 1.0) * (t / decay);
    t -= decay;
    if (t < hold) return sustain;
    t -= hold;
    if (t < release) return sustain * (1.0 - t / release);
    return 0.0;
}

double Recipe::length() const {
    double end = 0.0;
    for (const Voice& voice : voices) end = std::max(end, voice.delay + voice.envelope.length());
    return end;
}

// The returned lines are views into `text`, which has to outlive them.
std::vector<RecipeLine> recipe_lines(std::string_view text) {
    std::vector<RecipeLine> lines;
    int number = 0;
    std::size_t start = 0;
    while (start < text.size()) {
        const auto end = text.find('\n', start);
        std::string_view line = text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        start = end == std::string_view::npos ? text.size() : end + 1;
        // Counted before blank and comment lines are skipped, so error messages give the line's
        // place in the whole text.
        ++number;
        // A comment starts with '#' at the start of the line or after a blank, so a sharp ("F#4")
        // is no comment.
        for (std::size_t hash = line.find('#'); hash != std::string_view::npos; hash = line.find('#', hash + 1)) {
            if (hash == 0 || line[hash - 1] == ' ' || line[hash - 1] == '\t') {
                line = line.substr(0, hash);
                break;
            }
        }
        line = trim(line);
        if (line.empty()) continue;
        RecipeLine out{number, line, {}, {}};
        // Without a '=' the key stays empty, and so it does for "= 5"; parse_recipe refuses both
        // with the same message.
        if (const auto equals = line.find('='); equals != std::string_view::npos) {
            out.key = trim(line.substr(0, equals));
            out.value = trim(line.substr(equals + 1));
        }
        lines.push_back(out);
    }
    return lines;
}

// from_chars stops at the first character it cannot use, hence the check that it reached the end;
// it also reads "inf" and "nan", hence isfinite. `out` may be changed even when the result is
// false: "12x" leaves 12 in it.
bool parse_number(std::string_view text, double& out) {
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && ptr == text.data() + text.size() && std::isfinite(out);
}

bool parse_volume(std::string_view value, double& out) {
    return parse_number(value, out) && out >= kSilentDb && out <= 12.0;
}

bool set_voice_key(Voice& voice, std::string_view key, std::string_view value, std::string& problem) {
    if (key == "wave") {
        if (value == "sine") voice.wave = Waveform::Sine;
        else if (value == "square") voice.wave = Waveform::Square;
        else if (value == "triangle") voice.wave = Waveform::Triangle;
        else if (value == "saw") voice.wave = Waveform::Saw;
        else if (value == "noise") voice.wave = Waveform::Noise;
        else return problem = "wave is sine, square, triangle, saw or noise", false;
        return true;
    }
    if (key == "sweep") {
        if (value == "exponential") voice.sweep = Sweep::Exponential;
        else if (value == "linear") voice.sweep = Sweep::Linear;
        else return problem = "sweep is exponential or linear", false;
        return true;
    }
    struct Number {
        std::string_view key;
        double* target;
        double lo;
        double hi;
    };
    // Built anew on each call because the targets point into this very voice. Both bounds are
    // allowed values. A new numeric key needs just a row here.
    const Number numbers[] = {
        {"frequency", &voice.frequency, 1.0, 20000.0},
        {"frequency_end", &voice.frequency_end, 0.0, 20000.0},
        {"duty", &voice.duty, 0.05, 0.95},
        {"attack", &voice.envelope.attack, 0.0, kMaxRecipeSeconds},
        {"decay", &voice.envelope.decay, 0.0, kMaxRecipeSeconds},
        {"sustain", &voice.envelope.sustain, 0.0, 1.0},
        {"hold", &voice.envelope.hold, 0.0, kMaxRecipeSeconds},
        {"release", &voice.envelope.release, 0.0, kMaxRecipeSeconds},
        {"noise", &voice.noise, 0.0, 1.0},
        {"lowpass", &voice.lowpass, 0.0, 20000.0},
        {"volume", &voice.volume_db, kSilentDb, 12.0},
        {"delay", &voice.delay, 0.0, kMaxRecipeSeconds},
    };
    const auto it = std::find_if(std::begin(numbers), std::end(numbers), [&](const Number& n) { return n.key == key; });
    if (it == std::end(numbers)) return problem = "unknown key '" + std::string(key) + "'", false;
    // Parsed into a local first, so a refused value leaves the voice as it was.
    double parsed = 0.0;
    if (!parse_number(value, parsed) || parsed < it->lo || parsed > it->hi) {
        problem = std::string(key) + " is a number from " + std::to_string(it->lo) + " to " + std::to_string(it->hi);
        return false;
    }
    *it->target = parsed;
    return true;
}

bool parse_recipe(std::string_view text, const std::string& name, Recipe& out, std::string& error) {
    // Filled apart from `out`, which is assigned only once all checks have passed; a failed parse
    // leaves the caller's recipe untouched.
    Recipe recipe;
    recipe.name = name;
    for (const RecipeLine& line : recipe_lines(text)) {
        const auto fail = [&](const std::string& message) {
            error = name + ":" + std::to_string(line.number) + ": " + message;
            return false;
        };
        if (line.text == "[voice]") {
            recipe.voices.emplace_back();
            continue;
        }
        if (line.key.empty()) return fail("expected key = value or [voice]");
        // The same key "volume" means the whole sound's gain here, and the current voice's gain
        // once a [voice] line has been seen.
        if (recipe.voices.empty()) {
            if (line.key != "volume") return fail("only volume may come before the first [voice]");
            if (!parse_volume(line.value, recipe.volume_db)) return fail("volume is a number of dB from -80 to 12");
            continue;
        }
        std::string problem;
        if (!set_voice_key(recipe.voices.back(), line.key, line.value, problem)) return fail(problem);
    }
    if (recipe.voices.empty()) {
        error = name + ": a recipe needs at least one [voice]";
        return false;
    }
    // Checked at the end because the time keys are each limited on their own, while delay and
    // envelope add up: a delay of 6 s and a hold of 6 s pass singly but make more than 10 s.
    if (recipe.length() > kMaxRecipeSeconds) {
        error = name + ": the sound lasts " + std::to_string(recipe.length()) + " s, more than the " +
                std::to_string(kMaxRecipeSeconds) + " s a recipe may";
        return false;
    }
    if (recipe.length() <= 0.0) {
        error = name + ": the sound has no length (set attack, decay, hold or release)";
        return false;
    }
    out = std::move(recipe);
    return true;
}

// Rounded up so a part sample at the end still counts: the default envelope lasts 0.105 s, which
// at 44100 Hz is 4630.5 and becomes 4631.
std::size_t voice_samples(const Voice& voice, int sample_rate) {
    return static_cast<std::size_t>(std::ceil(voice.envelope.length() * static_cast<double>(sample_rate)));
}

void mix_voice(const Voice& voice, int sample_rate, RandomGenerator& noise_source, std::vector<double>& mix,
               bool wrap) {
    const std::size_t total = mix.size();
    if (sample_rate <= 0 || total == 0) return;
    const double rate = sample_rate;
    const double length = voice.envelope.length();
    const auto first = static_cast<std::size_t>(std::llround(voice.delay * rate));
    const std::size_t count = voice_samples(voice, sample_rate);
    const double gain = db_to_linear(voice.volume_db);
    // The share of the way the filter moves towards the input at each sample: about 0.13 for 1000
    // Hz at a rate of 44100. At 1.0 the filter passes its input through.
    const double smoothing = voice.lowpass > 0.0 ? 1.0 - std::exp(-2.0 * std::numbers::pi * voice.lowpass / rate) : 1.0;
    double phase = 0.0;
    double filtered = 0.0;
    for (std::size_t i = 0; i < count; ++i) {
        std::size_t at = first + i;
        if (at >= total) {
            // Reached even for a sound sized by synthesise, since delay and length are rounded
            // apart: 1.5 samples of each make first = 2 and count = 2, but a total of 3.
            if (!wrap) break;
            at %= total;
        }
        const double t = static_cast<double>(i) / rate;
        // Drawn for voices without noise too, so changing one voice's waveform or noise share does
        // not shift the random numbers the later voices get.
        const double white = noise_source.randf() * 2.0 - 1.0;
        double wave = 0.0;
        // `phase` is the position within one period, from 0 up to 1. The triangle and the saw
        // start at -1, the sine at 0.
        switch (voice.wave) {
            case Waveform::Sine: wave = std::sin(2.0 * std::numbers::pi * phase); break;
            case Waveform::Square: wave = phase < voice.duty ? 1.0 : -1.0; break;
            case Waveform::Triangle: wave = 1.0 - 4.0 * std::abs(phase - 0.5); break;
            case Waveform::Saw: wave = 2.0 * phase - 1.0; break;
            case Waveform::Noise: wave = white; break;
        }
        double sample = wave * (1.0 - voice.noise) + white * voice.noise;
        filtered += smoothing * (sample - filtered);
        sample = filtered;
        // The envelope comes after the filter, so the filter's lag cannot smear the attack or
        // leave a tail after the release.
        mix[at] += sample * gain * voice.envelope.level_at(t);
        // Adding up the phase step by step keeps the wave continuous while the frequency sweeps;
        // computing it as frequency times time would make it jump. Dropping the whole part turns
        // 1.25 into 0.25.
        phase += frequency_at(voice, t, length) / rate;
        phase -= std::floor(phase);
    }
}

// The gain is applied before the clamp, so a loud sum can be saved by a lower volume: 1.6 at -6 dB
// comes to about 0.8 and is not clipped.
std::vector<float> limit_to_samples(const std::vector<double>& mix, double volume_db) {
    const double master = db_to_linear(volume_db);
    std::vector<float> out(mix.size());
    for (std::size_t i = 0; i < mix.size(); ++i) out[i] = static_cast<float>(std::clamp(mix[i] * master, -1.0, 1.0));
    return out;
}

std::vector<float> synthesise(const Recipe& recipe, int sample_rate) {
    if (sample_rate <= 0) return {};
    const auto total = static_cast<std::size_t>(std::ceil(recipe.length() * sample_rate));
    std::vector<double> mix(total, 0.0);
    RandomGenerator noise_source;
    // Renaming a recipe therefore changes its noise.
    noise_source.seed_text(recipe.name);
    for (const Voice& voice : recipe.voices) mix_voice(voice, sample_rate, noise_source, mix, false);
    return limit_to_samples(mix, recipe.volume_db);
}

std::vector<float> resample(std::span<const float> samples, double pitch) {
    if (pitch == 1.0 || !(pitch > 0.0) || !std::isfinite(pitch) || samples.empty()) {
        return std::vector<float>(samples.begin(), samples.end());
    }
    // At least one sample is kept, however high the pitch.
    const auto size = static_cast<std::size_t>(std::max<long long>(1, std::llround(samples.size() / pitch)));
    std::vector<float> out(size);
    const std::size_t last = samples.size() - 1;
    for (std::size_t i = 0; i < size; ++i) {
        const double position = static_cast<double>(i) * pitch;
        // Both neighbours stop at the last sample. Three samples at pitch 0.5 become six, the last
        // at position 2.5, where a and b are both 2 and the final sample is held.
        const auto a = std::min(static_cast<std::size_t>(position), last);
        const std::size_t b = std::min(a + 1, last);
        const double t = std::clamp(position - static_cast<double>(a), 0.0, 1.0);
        out[i] = static_cast<float>(samples[a] * (1.0 - t) + samples[b] * t);
    }
    return out;
}

// 0 dB gives 1 and -20 dB gives 0.1. Exactly -80 dB gives 0, not 0.0001.
double db_to_linear(double db) {
    if (!(db > kSilentDb)) return 0.0;  // also NaN
    return std::pow(10.0, db / 20.0);
}

double linear_to_db(double linear) {
    // 10^(-80/20): anything quieter (0 included) is silence.
    if (!(linear > 1e-4)) return kSilentDb;
    return 20.0 * std::log10(linear);
}

// Raising the nice value needs no privilege but lowering it again usually does, so treat this as
// lasting for the thread's life.
void give_way_to_the_game() {
    leave_the_starting_processor();
    // On Linux the niceness belongs to the thread; at worst the work just keeps its priority.
    (void)::setpriority(PRIO_PROCESS, static_cast<id_t>(::gettid()), 10);
}

}  // namespace tierfall::engine
