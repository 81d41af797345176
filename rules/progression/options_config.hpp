// The player's options (the file `options`) and their JSON form.
//
// Pure: record to text and back. Reading is forgiving, as the player may edit the file: a value
// out of range is read as the nearest allowed one, a missing or mistyped value as its default;
// only a text that is no JSON object is refused.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace tierfall {

struct OptionsConfig {
    // Linear volumes of the buses "Master", "SFX" and "Music", 0 to 1.
    double master_volume = 1.0;
    double sfx_volume = 1.0;
    double music_volume = 1.0;
    // One of `kAnimationSpeeds`.
    double animation_speed = 1.0;
    bool dark_mode = false;
    bool screen_shake = true;
    bool screen_flash = true;
    bool hit_numbers = true;
    bool full_screen = true;
    bool hints = true;
    // The CRT filter's strength; 0 is off.
    int crt = 0;
    bool scrolling = true;
    // The window's size last seen while not in full screen; (0, 0) for none yet.
    int window_width = 0;
    int window_height = 0;
    bool eye_on = false;
    bool queue_warning = true;
    // The language chooser's button name (one of `kLanguages`); empty when none was chosen yet.
    std::string language;

    bool operator==(const OptionsConfig&) const = default;
};

// The six positions of the speed slider.
inline constexpr std::array<double, 6> kAnimationSpeeds = {0.75, 1.0, 1.5, 2.0, 3.0, 5.0};
inline constexpr int kMaxCrt = 100;
inline constexpr int kMaxWindowSide = 16384;
inline constexpr std::array<std::string_view, 11> kLanguages = {
    "English", "French", "Hebrew", "Italian", "Japanese", "Polish",
    "Russian", "Thai", "Portugese", "ChineseTraditional", "ChineseSimplified"};

// The locale of a language button name ("French" -> "fr"); none for an unknown name.
std::optional<std::string_view> language_locale(std::string_view language);

std::string pack_options(const OptionsConfig& options);
// None when the text is no JSON object (the caller keeps the defaults).
std::optional<OptionsConfig> unpack_options(std::string_view text);

}  // namespace tierfall
