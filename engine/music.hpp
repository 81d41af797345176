// Music: pieces written as short scores in assets/sound/music/ and synthesised by our own
// synthesiser (see synth.hpp), and the one music player that chooses which piece plays.
//
// A score ("<name>.track") sets the piece's tempo and gain, then lists its parts. A part is an
// instrument (the keys of a synthesiser voice: wave, duty, attack, decay, sustain, release,
// noise, lowpass, volume, frequency) and its notes:
//   tempo = 96                beats per minute (before the first [part])
//   volume = -8               the whole piece's gain in dB (before the first [part])
//   [part]
//   wave = triangle
//   notes = C4 E4 G4:2 | r A3+C4+E4:4
//   repeat = 2                the part's notes play this many times (default 1)
// A note is a pitch (a letter A to G, an optional # or b, an octave 0 to 8), several pitches
// joined by "+" (a chord), "x" (the part's own frequency: a drum of noise) or "r" (a rest),
// followed by ":beats" (default 1). Bars ("|") are only for the reader. A note's envelope
// rises and decays as its keys say, holds to the end of the note and then releases, so a long
// release rings into the next note. The piece lasts as long as its longest part, and whatever
// rings past its end sounds again from its start, so the piece loops without a seam.
#pragma once

#include <cstdint>
#include <filesystem>
#include <future>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/synth.hpp"

namespace tierfall::engine {

class Sound;

struct ScoreNote {
    double beat = 0.0;   // from the start of the piece
    double beats = 1.0;  // how long it is held
    std::vector<double> frequencies;
};

struct ScorePart {
    Voice instrument;
    std::vector<ScoreNote> notes;
    double beats = 0.0;  // the part's length, repeats included
};

struct Score {
    std::string name;
    double tempo = 120.0;
    double volume_db = 0.0;
    std::vector<ScorePart> parts;
    double seconds_per_beat() const { return 60.0 / tempo; }
    // The piece's length in seconds: its longest part.
    double length() const;
};

// The longest piece a score may describe.
inline constexpr double kMaxScoreSeconds = 120.0;

// The frequency of a pitch name ("A4" is 440 Hz, "C#5", "Bb3"), or 0 when it is none.
double pitch_frequency(std::string_view pitch);

// Parses a score; false and `error` ("road.track:12: ...") on a malformed line or note, an
// unknown key, a value out of range, no part or no note at all, or a piece longer than
// kMaxScoreSeconds.
bool parse_score(std::string_view text, const std::string& name, Score& out, std::string& error);
// The piece's samples (mono, -1..1) at a sample rate; the same score always gives the same ones.
std::vector<float> synthesise_score(const Score& score, int sample_rate);

// The names of the pieces, as callers ask for them.
namespace music {
inline constexpr std::string_view kMaster = "master";
inline constexpr std::string_view kIntro = "intro";
inline constexpr std::string_view kNature = "nature";
inline constexpr std::string_view kPeaceful = "peaceful";
inline constexpr std::string_view kRoad = "road";
inline constexpr std::string_view kAll[] = {kMaster, kIntro, kNature, kPeaceful, kRoad};
// The pieces of the start: the splash's and the menu's.
inline constexpr std::string_view kStart[] = {kIntro, kMaster};
}  // namespace music

// The piece of a name: one of music::kAll, and "master" for any other name.
std::string_view music_track(std::string_view name);
// The piece of a wave: waves 1 to 5 of each cycle of 15 play "peaceful", 6 to 10 "road" and 11
// to 15 "master". Wave 0 and below count as the start of a cycle.
std::string_view wave_track(std::int64_t wave);

// Where the player's pieces sound. It tells the player when a piece has played out
// (MusicPlayer::track_ended).
class MusicOutput {
public:
    virtual ~MusicOutput() = default;
    // Plays a piece from its start, in place of whatever played.
    virtual void start(std::string_view track) = 0;
    // Silence, without an end-of-piece notice.
    virtual void stop() = 0;
    // While set, the playing piece goes on from its start without a gap when it has played out,
    // and no end is told. An output that cannot loop by itself tells the end, and the player
    // starts the piece again.
    virtual void set_looping(bool loop) { (void)loop; }
    // Called once a frame by the player: an output whose piece is still being made starts it
    // here once it is.
    virtual void update() {}
};

// The one music player: a piece is always current (playing, or the last one played) and another
// is queued to follow it. When the current piece ends, the queued one follows: at once after the
// intro, after a short pause after any other piece; a queued piece equal to the one that ended
// simply plays again, so a piece loops until another is asked for.
class MusicPlayer {
public:
    static constexpr double kPauseSeconds = 1.5;

    explicit MusicPlayer(MusicOutput& output, double pause_seconds = kPauseSeconds)
        : output_(output), pause_seconds_(pause_seconds) {}

    // The piece to follow; `instant` switches to it at once, from its start.
    void set_play(std::string_view song, bool instant = false);
    void set_play_wave(std::int64_t wave, bool instant = false);
    void play_intro() { set_play(music::kIntro, true); }
    // The current piece from its start (the run goes on in endless play).
    void play();
    // Silence (the end of a run): the queued piece does not follow.
    void stop();

    // The output's notice that the current piece has played out.
    void track_ended();
    // Call once a frame: lets the output start a piece made meanwhile, counts the pause down and
    // starts the piece waiting for it.
    void update(double dt);

    std::string_view current() const { return current_; }
    std::string_view queued() const { return queued_; }
    bool playing() const { return playing_; }
    // Seconds left of the pause before the current piece starts; 0 when none runs.
    double pause_left() const { return pause_left_; }

private:
    void start_current();
    // The output loops the piece while the one queued to follow is the same.
    void tell_looping();

    MusicOutput& output_;
    double pause_seconds_;
    std::string_view current_ = music::kMaster;
    std::string_view queued_ = music::kMaster;
    bool playing_ = false;
    double pause_left_ = 0.0;
};

// The pieces of a folder of scores, each synthesised once: the first time it is asked for, or
// ahead on worker threads (prepare_all), so that no piece is made while the game waits for it.
// Everything but the making itself happens on the thread that asks.
class MusicLibrary {
public:
    MusicLibrary(std::filesystem::path folder, int sample_rate) : folder_(std::move(folder)), rate_(sample_rate) {}
    MusicLibrary(const MusicLibrary&) = delete;
    MusicLibrary& operator=(const MusicLibrary&) = delete;
    // Waits for pieces still being made.
    ~MusicLibrary() = default;

    // Starts making each of `tracks` not made yet, each on a thread of its own.
    void prepare(std::span<const std::string_view> tracks);
    void prepare_all() { prepare(music::kAll); }
    // The samples of a piece (waiting for it when it is being made), or null (and one console
    // line) when its score is missing or wrong.
    std::shared_ptr<const std::vector<float>> samples(std::string_view track);
    // The same without waiting: nothing while the piece is being made (its making starts when it
    // had not).
    std::optional<std::shared_ptr<const std::vector<float>>> samples_if_made(std::string_view track);
    // True when the piece has been made (or found missing or wrong): asking for it waits no more.
    bool made(std::string_view track) const;

private:
    struct Made {
        std::shared_ptr<const std::vector<float>> samples;
        std::string error;
    };
    static Made make(const std::filesystem::path& folder, const std::string& name, int rate);

    std::filesystem::path folder_;
    int rate_;
    std::map<std::string, std::shared_ptr<const std::vector<float>>, std::less<>> pieces_;
    std::map<std::string, std::future<Made>, std::less<>> making_;
};

// The music player's output on the sound device's music stream (on the Music bus). With a device,
// the start's pieces are made ahead from start_making() on (the game calls it once its first
// frame is up, which the making would slow down), and the others once a piece other than the
// intro has been asked for and the start's pieces are made (so that they slow neither the intro
// and the master nor the first frames down; a piece asked for sooner is made at once); a silent
// game makes none. Nothing waits for a piece: one asked for before it is made starts once it is
// (silence until then), unless another piece is asked for meanwhile.
class SoundMusic : public MusicOutput {
public:
    SoundMusic(Sound& sound, std::filesystem::path folder);
    // Tells `player` when a piece has played out.
    void connect(MusicPlayer& player);
    // Starts making the start's pieces and what was asked for before; nothing is made until then.
    void start_making();
    void start(std::string_view track) override;
    void stop() override;
    void set_looping(bool loop) override;
    void update() override;

private:
    Sound& sound_;
    MusicLibrary library_;
    // A piece other than the intro has been asked for: the others are to be made.
    bool wants_all_ = false;
    bool all_prepared_ = false;
    bool making_started_ = false;
    // The piece asked for while it is still being made.
    std::optional<std::string> waiting_;
};

}  // namespace tierfall::engine
