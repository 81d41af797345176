/*
 * Writes the options as JSON and reads them back, replacing bad values instead of refusing them.
 * each_field names the fields once and hands each to a visitor: Writer stores it, Reader picks an
 * overload by the field's type and clamps numbers. unpack_options then settles what a range cannot
 * express, namely the animation speed, the language and the window size.
 */
#include "rules/progression/options_config.hpp"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

namespace tierfall {

using nlohmann::json;

namespace {

// Matched by position with kLanguages: the language at index 2 gets "he". Both lists must change
// together and keep the same order and length.
constexpr std::array<std::string_view, 11> kLocales = {"en", "fr", "he", "it", "ja", "pl",
                                                      "ru", "th", "pt", "zh_TW", "zh_CN"};

// Every field of the record, once, with how it is kept in range.
template <typename Options, typename Visit>
void each_field(Options& o, Visit&& v) {
    v("master_volume", o.master_volume, 0.0, 1.0);
    v("sfx_volume", o.sfx_volume, 0.0, 1.0);
    v("music_volume", o.music_volume, 0.0, 1.0);
    // Taking the first and last speeds as the bounds requires kAnimationSpeeds to be in ascending
    // order, since std::clamp needs low to be no greater than high.
    v("animation_speed", o.animation_speed, kAnimationSpeeds.front(), kAnimationSpeeds.back());
    v("dark_mode", o.dark_mode);
    v("screen_shake", o.screen_shake);
    v("screen_flash", o.screen_flash);
    v("hit_numbers", o.hit_numbers);
    v("full_screen", o.full_screen);
    v("hints", o.hints);
    v("crt", o.crt, 0, kMaxCrt);
    v("scrolling", o.scrolling);
    v("eye_on", o.eye_on);
    v("queue_warning", o.queue_warning);
    v("language", o.language);
}

struct Writer {
    json& out;
    template <typename T, typename... Range>
    void operator()(const char* name, const T& value, Range...) {
        out[name] = value;
    }
};

// A missing key or a value of the wrong type leaves the field as it was, so one bad entry costs
// only its own default.
struct Reader {
    const json& in;

    const json* find(const char* name) const {
        const auto found = in.find(name);
        return found == in.end() ? nullptr : &*found;
    }
    void operator()(const char* name, bool& value) const {
        if (const json* j = find(name); j && j->is_boolean()) value = j->get<bool>();
    }
    void operator()(const char* name, double& value, double low, double high) const {
        const json* j = find(name);
        if (!j || !j->is_number()) return;
        const double read = j->get<double>();
        // std::clamp would let a NaN through, as both its comparisons come out false.
        if (std::isnan(read)) return;
        value = std::clamp(read, low, high);
    }
    void operator()(const char* name, int& value, int low, int high) const {
        const json* j = find(name);
        if (!j || !j->is_number()) return;
        const double read = j->get<double>();
        if (std::isnan(read)) return;
        // Clamping before rounding keeps the result within int: with low 0, -4 gives 0, and 2.5
        // rounds to 3 if high allows it.
        value = static_cast<int>(std::lround(std::clamp(read, static_cast<double>(low), static_cast<double>(high))));
    }
    void operator()(const char* name, std::string& value) const {
        if (const json* j = find(name); j && j->is_string()) value = j->get<std::string>();
    }
};

double nearest_speed(double speed) {
    // On a tie min_element keeps the earlier entry, so a speed halfway between two neighbours gets
    // the one listed first.
    return *std::min_element(kAnimationSpeeds.begin(), kAnimationSpeeds.end(),
                             [&](double a, double b) { return std::fabs(a - speed) < std::fabs(b - speed); });
}

}  // namespace

std::optional<std::string_view> language_locale(std::string_view language) {
    for (std::size_t i = 0; i < kLanguages.size(); ++i)
        if (kLanguages[i] == language) return kLocales[i];
    return std::nullopt;
}

std::string pack_options(const OptionsConfig& options) {
    json out = json::object();
    each_field(options, Writer{out});
    out["window_size"] = json::array({options.window_width, options.window_height});
    return out.dump(2);
}

// Gives nothing only when the text is not a JSON object; an empty object gives options close to
// the defaults.
std::optional<OptionsConfig> unpack_options(std::string_view text) {
    const json j = json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return std::nullopt;
    OptionsConfig options;
    const Reader reader{j};
    each_field(options, reader);
    options.animation_speed = nearest_speed(options.animation_speed);
    // A language without a locale is cleared, so a non-empty one can always be looked up with
    // language_locale.
    if (!options.language.empty() && !language_locale(options.language)) options.language.clear();
    if (const auto size = j.find("window_size"); size != j.end() && size->is_array() && size->size() == 2) {
        // The two sides are given names so that Reader can apply its usual checks; if one side is
        // bad, it keeps its default and the other is still read.
        const json pair = {{"w", (*size)[0]}, {"h", (*size)[1]}};
        const Reader side{pair};
        side("w", options.window_width, 0, kMaxWindowSide);
        side("h", options.window_height, 0, kMaxWindowSide);
    }
    return options;
}

}  // namespace tierfall
