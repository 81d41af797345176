/*
 * Plays one-shot effects and one music stream through SDL_mixer, and keeps the volume settings
 * that both obey. Recipes become float samples in effects_, either at once or on a worker whose
 * result waits in making_ until update() or play() takes it in. Playing an effect turns its
 * samples into a 16-bit chunk for one pitch, cached in chunks_, and starts that on a free mixer
 * channel. Music bypasses the channels: a hook on the audio thread reads music_ directly, so its
 * samples and position change only while the hook is off, and gain, loop and finished are atomics.
 * The device should be opened before effects are made, because rate_ may change when it opens.
 */
#include "engine/sound.hpp"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <optional>
#include <utility>

#include <fcntl.h>
#include <unistd.h>

#include "engine/synth.hpp"
#include "engine/tsv.hpp"
#include "base/console.hpp"

namespace tierfall::engine {

namespace {
// Indexed by the value of Bus, so the order here must match the enum.
constexpr std::array<const char*, 3> kBusNames = {"Master", "SFX", "Music"};

// While a device is sought, the audio libraries below SDL write lines of their own to standard
// error for every device they cannot open; the game says in one line of its own what came of it.
class QuietStandardError {
public:
    QuietStandardError() {
        // Flushing on both sides of the switch keeps buffered text with its own target: what was
        // written before still reaches the real standard error, and what was written meanwhile
        // goes to /dev/null.
        std::fflush(stderr);
        saved_ = ::dup(STDERR_FILENO);
        const int null = ::open("/dev/null", O_WRONLY);
        if (saved_ >= 0 && null >= 0) ::dup2(null, STDERR_FILENO);
        if (null >= 0) ::close(null);
    }
    ~QuietStandardError() {
        // Without a saved descriptor the constructor redirected nothing, so there is nothing to
        // put back.
        if (saved_ < 0) return;
        std::fflush(stderr);
        ::dup2(saved_, STDERR_FILENO);
        ::close(saved_);
    }
    QuietStandardError(const QuietStandardError&) = delete;
    QuietStandardError& operator=(const QuietStandardError&) = delete;

private:
    int saved_ = -1;
};

// Louder samples are clipped instead of wrapping round: 1.5 becomes 32767, -1.0 becomes -32767 and
// 0.5 becomes 16384.
std::int16_t to_s16(float sample) {
    return static_cast<std::int16_t>(std::lround(std::clamp(sample, -1.0f, 1.0f) * 32767.0f));
}
}  // namespace

// The match is exact, including case: "SFX" gives Bus::SFX, "sfx" gives nothing.
std::optional<Bus> bus_from_name(std::string_view name) {
    for (std::size_t i = 0; i < kBusNames.size(); ++i) {
        if (name == kBusNames[i]) return static_cast<Bus>(i);
    }
    return std::nullopt;
}

const char* bus_name(Bus bus) { return kBusNames[static_cast<std::size_t>(bus)]; }

// NaN is caught first because std::clamp would let it through and every gain computed from it
// would be NaN too.
void Buses::set_volume_db(Bus bus, double db) {
    volume_db_[index(bus)] = std::isnan(db) ? kSilentDb : std::clamp(db, kSilentDb, 24.0);
}

double Buses::gain(Bus bus) const { return muted(bus) ? 0.0 : db_to_linear(volume_db(bus)); }

// Master is its own case so that its gain is not applied twice.
double Buses::output_gain(Bus bus) const {
    return bus == Bus::Master ? gain(Bus::Master) : gain(bus) * gain(Bus::Master);
}

// The hook and the channels are stopped before the chunks go, since the audio thread reads the
// samples they own. Mix_FreeChunk releases only the mixer's descriptor here; the samples belong to
// Chunk::data and go with chunks_.clear().
Sound::~Sound() {
    if (open_) {
        Mix_HookMusic(nullptr, nullptr);
        Mix_HaltChannel(-1);
        for (auto& [key, chunk] : chunks_) Mix_FreeChunk(chunk->chunk);
        chunks_.clear();
        Mix_CloseAudio();
    }
    if (subsystem_started_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// Each stage that fails leaves its reason and falls through to one shared exit, which undoes the
// subsystem start. A later call may therefore try again, but told_silent_ keeps the console line
// from repeating.
bool Sound::open() {
    if (open_) return true;
    std::string reason;
    std::optional<QuietStandardError> quiet(std::in_place);
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        reason = SDL_GetError();
    } else {
        subsystem_started_ = true;
        if (Mix_OpenAudioDevice(kDefaultRate, AUDIO_S16SYS, 2, 1024, nullptr,
                                SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE) != 0) {
            reason = Mix_GetError();
        } else {
            int frequency = 0;
            Uint16 format = 0;
            int channels = 0;
            Mix_QuerySpec(&frequency, &format, &channels);
            // The device may change the rate and the channel count but not the sample format, as
            // chunks and music are both written as 16-bit integers.
            if (format != AUDIO_S16SYS || channels < 1 || frequency <= 0) {
                reason = "the device plays no 16-bit sound";
                Mix_CloseAudio();
            } else {
                rate_ = frequency;
                device_channels_ = channels;
                open_ = true;
            }
        }
    }
    // Standard error is restored here, so only the search for a device is silenced.
    quiet.reset();
    if (!open_) {
        if (subsystem_started_) {
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            subsystem_started_ = false;
        }
        if (!told_silent_)
            tierfall::console_line("Sound is off: no audio device could be opened (" + reason +
                                   "). The game runs silent.");
        told_silent_ = true;
        return false;
    }
    Mix_AllocateChannels(kChannels);
    // Set before any hook can be installed, as play_music() does nothing until the device is open.
    music_.channels = device_channels_;
    apply_volumes();
    return true;
}

void Sound::set_volume_db(Bus bus, double db) {
    buses_.set_volume_db(bus, db);
    apply_volumes();
}

void Sound::set_mute(Bus bus, bool mute) {
    buses_.set_mute(bus, mute);
    apply_volumes();
}

// The music gain is stored even without a device, so it is right once one opens. Effects combine
// the bus gain with each channel's own, so sounds already playing follow a change and keep their
// relative loudness. Mixer volumes are whole steps up to MIX_MAX_VOLUME (128): a gain of 0.5 gives
// 64, and 2.0 is capped at 128.
void Sound::apply_volumes() {
    music_.gain.store(static_cast<float>(buses_.output_gain(Bus::Music)));
    if (!open_) return;
    const double sfx = buses_.output_gain(Bus::SFX);
    for (int channel = 0; channel < kChannels; ++channel) {
        const double gain = sfx * channel_gain_[channel];
        Mix_Volume(channel, std::clamp(static_cast<int>(std::lround(gain * MIX_MAX_VOLUME)), 0, MIX_MAX_VOLUME));
    }
}

bool Sound::start(const std::filesystem::path& folder, std::string& error) {
    open();
    return load_recipes(folder, error);
}

// An earlier batch is taken in first; otherwise it would arrive later and overwrite these newer
// effects.
bool Sound::load_recipes(const std::filesystem::path& folder, std::string& error) {
    wait_for_effects();
    return take_effects(make_effects(folder, rate_), error);
}

Sound::MadeEffects Sound::make_effects(const std::filesystem::path& folder, int rate) {
    MadeEffects made;
    std::error_code ec;
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        if (entry.is_regular_file() && entry.path().extension() == ".sfx") files.push_back(entry.path());
    }
    // If the folder cannot be opened the loop above runs zero times and the reason is left in ec.
    if (ec) {
        made.error = "cannot read the sound folder " + folder.string() + ": " + ec.message();
        return made;
    }
    // Directory order is unspecified; sorting makes the order of the messages, and which problem
    // counts as the first, repeatable.
    std::sort(files.begin(), files.end());
    for (const auto& file : files) {
        std::string text;
        std::string problem;
        Recipe recipe;
        const std::string name = file.stem().string();
        if (!read_text_file(file, text)) {
            problem = "cannot read " + file.string();
        } else if (!parse_recipe(text, file.filename().string(), recipe, problem)) {
            // problem says where
        } else {
            recipe.name = name;
            made.effects.emplace_back(name, synthesise(recipe, rate));
            continue;
        }
        made.skipped.push_back("The sound " + name + " is skipped: " + problem);
        if (made.error.empty()) made.error = problem;
    }
    return made;
}

bool Sound::take_effects(MadeEffects made, std::string& error) {
    for (auto& [name, samples] : made.effects) add_effect(name, std::move(samples));
    for (const std::string& line : made.skipped) tierfall::console_line(line);
    if (made.error.empty()) return true;
    error = made.error;
    return false;
}

void Sound::load_recipes_ahead(const std::filesystem::path& folder) {
    // The rate is copied into the task, so the worker never reads this object's rate_.
    make_effects_ahead([folder, rate = rate_] { return make_effects(folder, rate); });
}

void Sound::load_recipes_later(const std::filesystem::path& folder) {
    wait_for_effects();
    later_ = folder;
}

// later_ is emptied before the worker is requested. load_recipes_ahead() comes back here through
// wait_for_effects(), and finding no folder the second time is what ends the recursion.
void Sound::start_making() {
    if (auto folder = std::exchange(later_, std::nullopt)) load_recipes_ahead(*folder);
}

void Sound::make_effects_ahead(std::function<MadeEffects()> make) {
    // Takes in the previous batch before making_ is overwritten, so its effects and the sounds
    // waiting for it are not lost.
    wait_for_effects();
    making_ = std::async(std::launch::async, [make = std::move(make)] {
        give_way_to_the_game();
        return make();
    });
}

void Sound::wait_for_effects() {
    start_making();
    take_made_effects(true);
}

void Sound::take_made_effects(bool wait) {
    if (!making_.valid()) return;
    // A zero timeout only polls, so a frame or a play() call is not held up by the worker.
    if (!wait && making_.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return;
    // get() leaves making_ invalid. That must happen before the effects are added, because
    // add_effect() waits for effects itself and must find nothing pending.
    MadeEffects made = making_.get();
    // A folder that could not be read has no line of a skipped recipe to say so.
    const bool unread = made.skipped.empty() && !made.error.empty();
    std::string error;
    if (!take_effects(std::move(made), error) && unread) tierfall::console_line(error);
    // The list is emptied before the replay, and with nothing pending any more play() either
    // starts each sound or reports its name as unknown, without queueing it again.
    for (const Asked& asked : std::exchange(asked_, {})) play(asked.name, asked.pitch, asked.volume_db);
}

void Sound::add_effect(const std::string& name, std::vector<float> samples) {
    // What is being made ahead is older than this effect.
    wait_for_effects();
    // Resampled copies of an older version must not outlive it.
    for (auto it = chunks_.begin(); it != chunks_.end();) {
        if (it->first.first == name) {
            if (open_) {
                for (int channel = 0; channel < kChannels; ++channel) {
                    // A channel may still be reading this chunk's samples, so it is halted before
                    // they are freed.
                    if (Mix_GetChunk(channel) == it->second->chunk) Mix_HaltChannel(channel);
                }
                Mix_FreeChunk(it->second->chunk);
            }
            it = chunks_.erase(it);
        } else {
            ++it;
        }
    }
    effects_[name] = std::move(samples);
}

const std::vector<float>* Sound::effect(std::string_view name) const {
    const auto it = effects_.find(name);
    return it == effects_.end() ? nullptr : &it->second;
}

// Returns the cached chunk for this name and pitch, or builds one. The pitch is in hundredths, so
// 1.004 and 0.996 both use key 100 and share a chunk. Null means an unknown or empty effect, or a
// chunk the mixer could not create; none of these is cached.
Mix_Chunk* Sound::chunk_for(const std::string& name, int pitch_hundredths) {
    const auto key = std::make_pair(name, pitch_hundredths);
    if (auto it = chunks_.find(key); it != chunks_.end()) return it->second->chunk;
    const std::vector<float>* samples = effect(name);
    if (!samples || samples->empty()) return nullptr;
    // A full cache is emptied of everything not playing, so at most one chunk per channel
    // survives.
    if (chunks_.size() >= kMaxPitchedEffects) free_unused_chunks();
    const std::vector<float> pitched = resample(*samples, pitch_hundredths / 100.0);
    auto chunk = std::make_unique<Chunk>();
    chunk->data.reserve(pitched.size() * static_cast<std::size_t>(device_channels_));
    for (float sample : pitched) {
        const std::int16_t value = to_s16(sample);
        // The mono sample is repeated for each device channel: 100 samples on a stereo device
        // become 200 values, or 400 bytes.
        for (int c = 0; c < device_channels_; ++c) chunk->data.push_back(value);
    }
    // The mixer keeps a pointer to this buffer and makes no copy, so data must be complete by now
    // and must live as long as the chunk.
    chunk->chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(chunk->data.data()),
                                     static_cast<Uint32>(chunk->data.size() * sizeof(std::int16_t)));
    if (!chunk->chunk) return nullptr;
    Mix_Chunk* raw = chunk->chunk;
    chunks_.emplace(key, std::move(chunk));
    return raw;
}

void Sound::free_unused_chunks() {
    std::set<Mix_Chunk*> playing;
    for (int channel = 0; channel < kChannels; ++channel) {
        // Mix_GetChunk also returns the last chunk of a channel that has finished, so Mix_Playing
        // decides whether it is still in use.
        if (Mix_Playing(channel)) playing.insert(Mix_GetChunk(channel));
    }
    for (auto it = chunks_.begin(); it != chunks_.end();) {
        if (!playing.contains(it->second->chunk)) {
            Mix_FreeChunk(it->second->chunk);
            it = chunks_.erase(it);
        } else {
            ++it;
        }
    }
}

int Sound::play(std::string_view name, double pitch, double volume_db) {
    take_made_effects(false);
    if (making_effects() && !effect(name)) {
        // Played once the effects are made; a burst beyond the channels would not play anyway.
        if (asked_.size() < static_cast<std::size_t>(kChannels)) asked_.push_back({std::string(name), pitch, volume_db});
        return -1;
    }
    // Checked before the device, so a silent game also reports unknown names.
    if (!effect(name)) {
        if (!reported_.contains(name)) {
            reported_.emplace(name);
            tierfall::console_line("Unknown sound effect " + std::string(name));
        }
        return -1;
    }
    if (!open_) return -1;
    // Clamping would not remove a NaN, so a pitch that is not finite becomes normal speed.
    if (!std::isfinite(pitch)) pitch = 1.0;
    const int hundredths = static_cast<int>(std::lround(std::clamp(pitch, 0.25, 4.0) * 100.0));
    Mix_Chunk* chunk = chunk_for(std::string(name), hundredths);
    if (!chunk) return -1;
    // The channel's volume is set before it starts, so no sample plays at an old volume.
    const int channel = Mix_GroupAvailable(-1);
    if (channel < 0 || channel >= kChannels) return -1;
    // Remembered so that apply_volumes() can work out this channel's volume again when a bus
    // changes.
    channel_gain_[channel] = db_to_linear(volume_db);
    const double gain = buses_.output_gain(Bus::SFX) * channel_gain_[channel];
    Mix_Volume(channel, std::clamp(static_cast<int>(std::lround(gain * MIX_MAX_VOLUME)), 0, MIX_MAX_VOLUME));
    return Mix_PlayChannel(channel, chunk, 0) == channel ? channel : -1;
}

void Sound::stop_effects() {
    // Music plays on, as it comes from the hook and not from a channel.
    if (open_) Mix_HaltChannel(-1);
}

// Runs on the audio thread and must fill the whole buffer. For example, 4096 bytes in stereo are
// 1024 frames; a looping track of 600 samples gives 600 frames, restarts and gives 424 more within
// the same call. Without looping, the remaining 424 frames are silence and finished is set for
// update() to find.
void Sound::music_callback(void* state_pointer, std::uint8_t* stream, int length) {
    auto* state = static_cast<MusicState*>(state_pointer);
    auto* out = reinterpret_cast<std::int16_t*>(stream);
    const int frames = length / static_cast<int>(sizeof(std::int16_t)) / state->channels;
    const float gain = state->gain.load();
    const std::vector<float>* samples = state->samples.get();
    int frame = 0;
    if (samples && !samples->empty()) {
        while (frame < frames) {
            for (; frame < frames && state->position < samples->size(); ++frame, ++state->position) {
                const std::int16_t value = to_s16((*samples)[state->position] * gain);
                for (int c = 0; c < state->channels; ++c) out[frame * state->channels + c] = value;
            }
            // The buffer filled up before the track ended, and position stays where the next call
            // goes on. A track that ends exactly with the buffer passes this check and is
            // restarted or marked finished right away.
            if (state->position < samples->size()) break;
            if (!state->loop.load()) {
                state->finished.store(true);
                break;
            }
            state->position = 0;
        }
    } else if (samples) {
        // An empty track counts as finished at once; it must not enter the loop above, which would
        // never advance a frame when looping.
        state->finished.store(true);
    }
    std::memset(out + frame * state->channels, 0,
                static_cast<std::size_t>(frames - frame) * state->channels * sizeof(std::int16_t));
}

void Sound::play_music(std::shared_ptr<const std::vector<float>> samples) {
    // Without a device nothing is kept, so music_playing() stays false and no finished
    // notification follows.
    if (!open_) return;
    // Unhooking waits for a running callback, so the state can be changed safely after it.
    Mix_HookMusic(nullptr, nullptr);
    music_.samples = std::move(samples);
    music_.position = 0;
    // Cleared before hooking, or the end of the previous track would be taken for the end of this
    // one.
    music_.finished.store(false);
    music_playing_ = music_.samples != nullptr;
    if (music_playing_) Mix_HookMusic(&Sound::music_callback, &music_);
}

void Sound::stop_music() {
    if (!open_) return;
    Mix_HookMusic(nullptr, nullptr);
    music_.samples.reset();
    music_.finished.store(false);
    music_playing_ = false;
}

// The audio thread may have finished the track before update() has cleared music_playing_, so both
// are checked.
bool Sound::music_playing() const { return music_playing_ && !music_.finished.load(); }

void Sound::update() {
    take_made_effects(false);
    if (!music_playing_ || !music_.finished.load()) return;
    // The hook is still installed and producing silence after the end; it is removed before the
    // samples it reads are released.
    Mix_HookMusic(nullptr, nullptr);
    music_.samples.reset();
    music_.finished.store(false);
    music_playing_ = false;
    // Last: the callback may start the next track at once.
    if (music_finished_) music_finished_();
}

}  // namespace tierfall::engine
