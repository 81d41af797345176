// Sound: three buses ("Master", "SFX", "Music") with volumes in decibels and a mute switch,
// one-shot effects with a pitch factor, and one music stream that says when its track has
// ended. Effects are synthesised at start-up from the recipes in assets/sound/ (see synth.hpp),
// on a worker thread while the game starts: an effect asked for before they are made plays once
// they are.
//
// Without an audio device the game runs silent: every call still works and does nothing
// audible, and the console says so once.
#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

struct Mix_Chunk;

namespace tierfall::engine {

enum class Bus { Master, SFX, Music };
std::optional<Bus> bus_from_name(std::string_view name);
const char* bus_name(Bus bus);

// The buses' settings and the gains that follow from them; no device involved.
class Buses {
public:
    // Volumes are clamped to -80..+24 dB; -80 dB and below is silence.
    void set_volume_db(Bus bus, double db);
    double volume_db(Bus bus) const { return volume_db_[index(bus)]; }
    void set_mute(Bus bus, bool mute) { muted_[index(bus)] = mute; }
    bool muted(Bus bus) const { return muted_[index(bus)]; }
    // The bus's own linear gain: 0 when muted.
    double gain(Bus bus) const;
    // What a sound on the bus is multiplied by: its own gain times the Master's.
    double output_gain(Bus bus) const;

private:
    static std::size_t index(Bus bus) { return static_cast<std::size_t>(bus); }
    double volume_db_[3] = {0.0, 0.0, 0.0};
    bool muted_[3] = {false, false, false};
};

class Sound {
public:
    static constexpr int kChannels = 32;
    static constexpr int kDefaultRate = 44100;
    // Pitches are rounded to hundredths, so a random pitch reuses resampled effects.
    static constexpr std::size_t kMaxPitchedEffects = 256;

    Sound() = default;
    Sound(const Sound&) = delete;
    Sound& operator=(const Sound&) = delete;
    ~Sound();

    // Opens the audio device. False when there is none; the game then runs silent and the
    // console says so once.
    bool open();
    bool available() const { return open_; }
    // The rate effects and music are made at: the device's, or 44100 when silent.
    int sample_rate() const { return rate_; }

    void set_volume_db(Bus bus, double db);
    void set_mute(Bus bus, bool mute);
    const Buses& buses() const { return buses_; }

    // Opens the device and synthesises the recipes of `folder` whether or not it opened, so a
    // silent game knows every effect and says only that it runs silent. False and `error` when
    // a recipe was skipped (see load_recipes); no device is no error.
    bool start(const std::filesystem::path& folder, std::string& error);

    // Synthesises every "*.sfx" recipe of a folder as the effect of its file name ("pop.sfx"
    // is "pop"). A bad recipe is skipped with a console line; false and `error` (the first
    // problem) when any was skipped or the folder cannot be read.
    bool load_recipes(const std::filesystem::path& folder, std::string& error);

    // Effects made away from the main thread: their names and samples, and why recipes were
    // skipped (console lines, said when the effects are taken in).
    struct MadeEffects {
        std::vector<std::pair<std::string, std::vector<float>>> effects;
        std::vector<std::string> skipped;
        std::string error;  // the first problem, empty when none
    };
    // The effects of a folder's recipes at a rate (see load_recipes); touches no Sound.
    static MadeEffects make_effects(const std::filesystem::path& folder, int rate);
    // Synthesises the recipes of `folder` as load_recipes does, on a worker thread. The effects
    // are taken in by update() (or play()) once made; an effect asked for before that plays then.
    void load_recipes_ahead(const std::filesystem::path& folder);
    // As load_recipes_ahead, with the worker started only by start_making(): the game's first
    // frame goes up before the making starts, which would slow it down. An effect asked for
    // before the effects are made plays once they are.
    void load_recipes_later(const std::filesystem::path& folder);
    void start_making();
    // Makes the effects by `make` (which touches no Sound) on a worker thread, as
    // load_recipes_ahead does.
    void make_effects_ahead(std::function<MadeEffects()> make);
    // True while effects are to be made or being made ahead, and not yet taken in.
    bool making_effects() const { return making_.valid() || later_.has_value(); }
    // Waits for the effects being made ahead, takes them in and plays what was asked meanwhile.
    void wait_for_effects();
    // Adds or replaces an effect: mono samples at sample_rate(). Effects still being made ahead
    // are taken in first (waiting for them), so the one added here is the newer.
    void add_effect(const std::string& name, std::vector<float> samples);
    // An effect taken in so far; null for an unknown name or one still being made ahead.
    const std::vector<float>* effect(std::string_view name) const;

    // Plays an effect on the SFX bus, `pitch` times faster and higher (clamped to 0.25..4), at
    // `volume_db`. Returns its channel, or -1 when nothing plays (silent, unknown name, all
    // channels busy) or not yet: an effect not known while effects are being made ahead plays
    // when they have been made (or says then that it is unknown). An unknown name says so once
    // on the console.
    int play(std::string_view name, double pitch = 1.0, double volume_db = 0.0);
    void stop_effects();

    // Plays mono samples at sample_rate() on the Music bus from their start, replacing any
    // music playing. When they have played out, the finished callback is called from update().
    void play_music(std::shared_ptr<const std::vector<float>> samples);
    // While set, the music goes on from its start when it has played out, without a gap and
    // without a finished notification. Playing new music keeps the setting.
    void set_music_looping(bool loop) { music_.loop.store(loop); }
    // Stops the music without a finished notification.
    void stop_music();
    bool music_playing() const;
    void set_music_finished(std::function<void()> callback) { music_finished_ = std::move(callback); }

    // Call once a frame on the main thread: delivers the music's end-of-track notification and
    // takes in the effects made ahead once they are ready.
    void update();

private:
    struct Chunk {
        std::vector<std::int16_t> data;
        Mix_Chunk* chunk = nullptr;
    };
    struct MusicState {
        std::shared_ptr<const std::vector<float>> samples;
        std::size_t position = 0;
        int channels = 2;
        std::atomic<float> gain{1.0f};
        std::atomic<bool> finished{false};
        std::atomic<bool> loop{false};
    };
    static void music_callback(void* state, std::uint8_t* stream, int length);

    // An effect asked for while the effects are being made ahead.
    struct Asked {
        std::string name;
        double pitch = 1.0;
        double volume_db = 0.0;
    };
    // Takes in the effects made ahead: at once when `wait`, else only when they are ready.
    void take_made_effects(bool wait);
    bool take_effects(MadeEffects made, std::string& error);
    Mix_Chunk* chunk_for(const std::string& name, int pitch_hundredths);
    void apply_volumes();
    void free_unused_chunks();

    bool open_ = false;
    bool told_silent_ = false;
    bool subsystem_started_ = false;
    int rate_ = kDefaultRate;
    int device_channels_ = 2;
    Buses buses_;
    std::map<std::string, std::vector<float>, std::less<>> effects_;
    std::map<std::pair<std::string, int>, std::unique_ptr<Chunk>> chunks_;
    double channel_gain_[kChannels] = {};
    std::set<std::string, std::less<>> reported_;
    MusicState music_;
    bool music_playing_ = false;
    std::function<void()> music_finished_;
    std::future<MadeEffects> making_;
    // The folder whose recipes start_making() makes.
    std::optional<std::filesystem::path> later_;
    std::vector<Asked> asked_;
};

}  // namespace tierfall::engine
