/*
 * Turns text scores into samples and decides which piece plays when. parse_score() reads a score
 * and synthesise_score() mixes it; MusicLibrary runs both on background threads and keeps the
 * results. MusicPlayer holds the current and the queued track and drives its output. SoundMusic
 * passes finished pieces to Sound, which reports the end of a piece back to
 * MusicPlayer::track_ended(). Nothing is made or played through SoundMusic before start_making(),
 * and update() must keep being called, as it picks up finished pieces and counts down pauses.
 */
#include "engine/music.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <future>
#include <thread>

#include "base/console.hpp"
#include "base/random.hpp"
#include "engine/sound.hpp"
#include "engine/tsv.hpp"

namespace tierfall::engine {

namespace {

constexpr double kMinTempo = 20.0;
constexpr double kMaxTempo = 300.0;
constexpr double kMaxNoteBeats = 64.0;
constexpr double kMaxRepeat = 64.0;

// Splits at blanks (spaces and tabs).
std::vector<std::string_view> words(std::string_view text) {
    std::vector<std::string_view> out;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
        const std::size_t start = i;
        while (i < text.size() && text[i] != ' ' && text[i] != '\t') ++i;
        // Trailing blanks leave start at the end of the text, and no empty word may come out of
        // them.
        if (i > start) out.push_back(text.substr(start, i - start));
    }
    return out;
}

// A part as it is read: its notes once, and how often they play.
struct ReadPart {
    ScorePart part;
    // Where the next note starts, in beats from the start of the part; after the last note, the
    // length of one pass.
    double beats = 0.0;
    double repeat = 1.0;
};

// One note of a "notes" line into the part; false and `problem` when it is no note.
bool read_note(std::string_view word, ReadPart& read, std::string& problem) {
    // "C4+E4:2" read at beat 3 becomes one note with two frequencies lasting 2 beats, and the next
    // note starts at beat 5. Without a colon a note lasts 1 beat.
    std::string_view head = word;
    double beats = 1.0;
    if (const auto colon = word.find(':'); colon != std::string_view::npos) {
        head = word.substr(0, colon);
        if (!parse_number(word.substr(colon + 1), beats) || beats <= 0.0 || beats > kMaxNoteBeats) {
            problem = "'" + std::string(word) + "': a note lasts more than 0 and at most 64 beats";
            return false;
        }
    }
    // A rest adds no note and only moves the beat on below.
    if (head != "r") {
        ScoreNote note{read.beats, beats, {}};
        std::size_t start = 0;
        // The test is <= so that the empty pitch after a trailing '+' is still looked at and
        // refused, as in "C4+".
        while (start <= head.size()) {
            const auto plus = head.find('+', start);
            const std::string_view pitch = head.substr(start, plus == std::string_view::npos ? plus : plus - start);
            // 0 stands for the part's own frequency, which its later lines may still set.
            const double frequency = pitch == "x" ? 0.0 : pitch_frequency(pitch);
            if (pitch != "x" && frequency <= 0.0) {
                problem = "'" + std::string(word) + "' is no note (C4, F#3+A3, x or r, then :beats)";
                return false;
            }
            note.frequencies.push_back(frequency);
            if (plus == std::string_view::npos) break;
            start = plus + 1;
        }
        read.part.notes.push_back(std::move(note));
    }
    read.beats += beats;
    return true;
}

// The part with its notes repeated.
ScorePart finished(const ReadPart& read) {
    ScorePart part = read.part;
    part.notes.clear();
    // Exact, since parse_score() lets only whole numbers from 1 to 64 through.
    const int times = static_cast<int>(read.repeat);
    for (int i = 0; i < times; ++i) {
        for (ScoreNote note : read.part.notes) {
            // With a pass of 4 beats played twice, a note at beat 1 comes again at beat 5, and the
            // part lasts 8 beats. Rests at the end of a pass count, so the repeats stay in time.
            note.beat += i * read.beats;
            part.notes.push_back(std::move(note));
        }
    }
    part.beats = read.beats * times;
    return part;
}

}  // namespace

double Score::length() const {
    // The parts start together, so the longest one sets the length.
    double beats = 0.0;
    for (const ScorePart& part : parts) beats = std::max(beats, part.beats);
    return beats * seconds_per_beat();
}

double pitch_frequency(std::string_view pitch) {
    static constexpr int kSemitones[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    // 0 means "no pitch" to the callers, which is free because a real pitch is always above 0.
    if (pitch.size() < 2 || pitch.size() > 3 || pitch[0] < 'A' || pitch[0] > 'G') return 0.0;
    int semitone = kSemitones[pitch[0] - 'A'];
    std::size_t at = 1;
    if (pitch.size() == 3) {
        if (pitch[1] == '#') ++semitone;
        else if (pitch[1] == 'b') --semitone;
        else return 0.0;
        at = 2;
    }
    if (pitch[at] < '0' || pitch[at] > '8') return 0.0;
    const int octave = pitch[at] - '0';
    // C4 is 12 * 5 + 0 = 60, and A4 is 69, the 440 Hz reference. A flat or sharp may cross the
    // octave: Cb4 gives 59, the same as B3.
    const int midi = 12 * (octave + 1) + semitone;
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

bool parse_score(std::string_view text, const std::string& name, Score& out, std::string& error) {
    // Filled in locally, so `out` is untouched unless the whole score is valid.
    Score score;
    score.name = name;
    std::vector<ReadPart> parts;
    for (const RecipeLine& line : recipe_lines(text)) {
        const auto fail = [&](const std::string& message) {
            error = name + ":" + std::to_string(line.number) + ": " + message;
            return false;
        };
        if (line.text == "[part]") {
            parts.emplace_back();
            continue;
        }
        if (line.key.empty()) return fail("expected key = value or [part]");
        // Until the first [part], lines belong to the whole piece.
        if (parts.empty()) {
            if (line.key == "tempo") {
                if (!parse_number(line.value, score.tempo) || score.tempo < kMinTempo || score.tempo > kMaxTempo)
                    return fail("tempo is a number of beats per minute from 20 to 300");
            } else if (line.key == "volume") {
                if (!parse_volume(line.value, score.volume_db)) return fail("volume is a number of dB from -80 to 12");
            } else {
                return fail("only tempo and volume may come before the first [part]");
            }
            continue;
        }
        // The reference holds for this line only: the next [part] may move the vector's elements.
        ReadPart& part = parts.back();
        std::string problem;
        if (line.key == "notes") {
            for (const std::string_view word : words(line.value)) {
                // A "|" is only a mark for the reader and takes no time.
                if (word != "|" && !read_note(word, part, problem)) return fail(problem);
            }
        } else if (line.key == "repeat") {
            if (!parse_number(line.value, part.repeat) || part.repeat < 1.0 || part.repeat > kMaxRepeat ||
                part.repeat != std::floor(part.repeat))
                return fail("repeat is a whole number from 1 to 64");
        } else if (line.key == "hold" || line.key == "delay" || line.key == "frequency_end") {
            // Refused before set_voice_key() can accept them: synthesise_score() writes each
            // note's delay and hold over the part's.
            return fail(std::string(line.key) + " is set by the notes, not by the part");
        } else if (!set_voice_key(part.part.instrument, line.key, line.value, problem)) {
            return fail(problem);
        }
    }
    // Parts without a note are dropped, so one made only of rests does not lengthen the piece.
    for (const ReadPart& part : parts) {
        if (!part.part.notes.empty()) score.parts.push_back(finished(part));
    }
    if (score.parts.empty()) {
        error = name + ": a score needs at least one [part] with a note";
        return false;
    }
    if (score.length() > kMaxScoreSeconds) {
        error = name + ": the piece lasts " + std::to_string(score.length()) + " s, more than the " +
                std::to_string(kMaxScoreSeconds) + " s a score may";
        return false;
    }
    out = std::move(score);
    return true;
}

namespace {
// The most threads one piece is mixed on.
constexpr std::size_t kMixThreads = 4;
}  // namespace

std::vector<float> synthesise_score(const Score& score, int sample_rate) {
    if (sample_rate <= 0) return {};
    const auto total = static_cast<std::size_t>(std::ceil(score.length() * sample_rate));
    if (total == 0) return {};
    // Every voice of the piece in order, and the noise drawn before it (one number a sample).
    std::vector<Voice> voices;
    // How many random numbers the voices before each one use up; a run needs this to begin its
    // noise at the right place.
    std::vector<std::size_t> drawn_before;
    std::size_t draws = 0;
    const double beat = score.seconds_per_beat();
    for (const ScorePart& part : score.parts) {
        const Envelope& shape = part.instrument.envelope;
        for (const ScoreNote& note : part.notes) {
            Voice voice = part.instrument;
            voice.delay = note.beat * beat;
            // The hold is what attack and decay leave of the note: 0.5 s with 0.01 and 0.09 holds
            // 0.4 s. A note shorter than both holds for 0.
            voice.envelope.hold = std::max(0.0, note.beats * beat - shape.attack - shape.decay);
            for (const double frequency : note.frequencies) {
                // An "x" note was stored as 0 and takes the part's frequency here, once all the
                // part's lines are read.
                voice.frequency = frequency > 0.0 ? frequency : part.instrument.frequency;
                voices.push_back(voice);
                drawn_before.push_back(draws);
                draws += voice_samples(voice, sample_rate);
            }
        }
    }
    // The voices are mixed in a few runs of about the same length side by side, each with the
    // noise where the one before left it, so the piece is the same as mixed in one go.
    const std::size_t runs = std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, kMixThreads);
    // Voices are shared out by their samples: with 100 draws and 4 runs, new runs start at the
    // first voices with at least 25, 50 and 75 draws before them. Testing i against the last start
    // keeps a run from being empty.
    std::vector<std::size_t> starts{0};
    for (std::size_t i = 0; i < voices.size(); ++i)
        if (starts.size() < runs && drawn_before[i] * runs >= draws * starts.size() && i > starts.back())
            starts.push_back(i);
    // The end mark: run r covers the voices from starts[r] up to starts[r + 1].
    starts.push_back(voices.size());
    const auto mix_run = [&](std::size_t run) {
        std::vector<double> mix(total, 0.0);
        RandomGenerator noise;
        // Each run seeds its own generator alike and throws away the numbers of the voices before
        // it, so no generator is shared between threads.
        noise.seed_text(score.name);
        const std::size_t first = starts[run];
        for (std::size_t skipped = 0; first < voices.size() && skipped < drawn_before[first]; ++skipped) noise.randf();
        for (std::size_t i = first; i < starts[run + 1]; ++i) mix_voice(voices[i], sample_rate, noise, mix, true);
        return mix;
    };
    std::vector<std::future<std::vector<double>>> others;
    // Run 0 is mixed on the calling thread. The others use this function's locals by reference,
    // which holds because their futures are waited for before it returns.
    for (std::size_t run = 1; run + 1 < starts.size(); ++run) others.push_back(std::async(std::launch::async, mix_run, run));
    std::vector<double> mix = mix_run(0);
    for (std::future<std::vector<double>>& other : others) {
        const std::vector<double> part = other.get();
        for (std::size_t i = 0; i < total; ++i) mix[i] += part[i];
    }
    return limit_to_samples(mix, score.volume_db);
}

std::string_view music_track(std::string_view name) {
    for (const std::string_view track : music::kAll) {
        if (track == name) return track;
    }
    // An unknown name falls back to the master track.
    return music::kMaster;
}

std::string_view wave_track(std::int64_t wave) {
    // The remainder takes the dividend's sign, so wave 0 is 0 of its cycle.
    const std::int64_t n = (wave - 1) % 15 + 1;
    // Cycles of 15 waves: 1 to 5 peaceful, 6 to 10 road, 11 to 15 master, and wave 16 is 1 again.
    // Wave 0 and below give at most 0 and so count as peaceful.
    if (n > 10) return music::kMaster;
    if (n > 5) return music::kRoad;
    return music::kPeaceful;
}

void MusicPlayer::set_play(std::string_view song, bool instant) {
    const std::string_view track = music_track(song);
    if (instant) {
        current_ = track;
        pause_left_ = 0.0;
        start_current();
    }
    // Without `instant` the song waits here until track_ended() takes it up. With it, queued and
    // current are the same, so the piece loops.
    queued_ = track;
    tell_looping();
}

void MusicPlayer::set_play_wave(std::int64_t wave, bool instant) { set_play(wave_track(wave), instant); }

void MusicPlayer::play() {
    pause_left_ = 0.0;
    start_current();
}

void MusicPlayer::stop() {
    // Both tracks are kept, so play() starts the current one again from here.
    pause_left_ = 0.0;
    playing_ = false;
    output_.stop();
}

void MusicPlayer::track_ended() {
    // An end reported while nothing should be playing must not start a track.
    if (!playing_) return;
    playing_ = false;
    if (queued_ == current_) {
        start_current();
        return;
    }
    // Read before current_ is overwritten, as the intro leads into the next piece without a pause.
    const bool after_intro = current_ == music::kIntro;
    current_ = queued_;
    // Current and queued are now equal, so the new piece is set to loop before it starts.
    tell_looping();
    if (after_intro || pause_seconds_ <= 0.0) {
        start_current();
    } else {
        pause_left_ = pause_seconds_;
    }
}

void MusicPlayer::update(double dt) {
    // Comes before the early return, since the output may be waiting for a piece when there is no
    // pause.
    output_.update();
    if (pause_left_ <= 0.0) return;
    // A negative dt counts as 0 and cannot lengthen the pause.
    pause_left_ -= std::max(0.0, dt);
    if (pause_left_ > 0.0) return;
    pause_left_ = 0.0;
    start_current();
}

void MusicPlayer::start_current() {
    playing_ = true;
    output_.start(current_);
}

void MusicPlayer::tell_looping() { output_.set_looping(queued_ == current_); }

// Works only from its arguments, so it can run on any thread. On failure samples stays null and
// error tells why.
MusicLibrary::Made MusicLibrary::make(const std::filesystem::path& folder, const std::string& name, int rate) {
    const std::filesystem::path file = folder / (name + ".track");
    std::string text;
    Made made;
    Score score;
    if (!read_text_file(file, text)) {
        made.error = "cannot read " + file.string();
    } else if (parse_score(text, file.filename().string(), score, made.error)) {
        made.samples = std::make_shared<const std::vector<float>>(synthesise_score(score, rate));
    }
    return made;
}

void MusicLibrary::prepare(std::span<const std::string_view> tracks) {
    for (const std::string_view track : tracks) {
        if (pieces_.contains(track) || making_.contains(track)) continue;
        // The task gets copies of the folder, name and rate, so it depends neither on the caller's
        // views nor on the library's members.
        making_.emplace(std::string(track), std::async(std::launch::async, [folder = folder_, name = std::string(track),
                                                                            rate = rate_] {
                            give_way_to_the_game();
                            return make(folder, name, rate);
                        }));
    }
}

std::shared_ptr<const std::vector<float>> MusicLibrary::samples(std::string_view track) {
    if (const auto it = pieces_.find(track); it != pieces_.end()) return it->second;
    const std::string name(track);
    Made made;
    if (auto it = making_.find(track); it != making_.end()) {
        // Waits here when the piece is still being made; samples_if_made() is the way to ask
        // without waiting.
        made = it->second.get();
        making_.erase(it);
    } else {
        made = make(folder_, name, rate_);
    }
    if (!made.samples) console_line("The music " + name + " is not played: " + made.error);
    // A piece that failed is not tried again on every loop.
    pieces_.emplace(name, made.samples);
    return made.samples;
}

// An empty optional means "not yet", while a null pointer inside it means the piece failed. The
// first request for a track also starts its making.
std::optional<std::shared_ptr<const std::vector<float>>> MusicLibrary::samples_if_made(std::string_view track) {
    if (!pieces_.contains(track)) {
        const auto it = making_.find(track);
        if (it == making_.end()) {
            const std::string_view one[] = {track};
            prepare(one);
            return std::nullopt;
        }
        // A wait of 0 seconds only asks for the state. Once it is ready, the get() in samples()
        // returns at once.
        if (it->second.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return std::nullopt;
    }
    return samples(track);
}

// A failed piece counts as made too, so waiting for a set of pieces always comes to an end.
bool MusicLibrary::made(std::string_view track) const {
    if (pieces_.contains(track)) return true;
    const auto it = making_.find(track);
    return it != making_.end() && it->second.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

SoundMusic::SoundMusic(Sound& sound, std::filesystem::path folder)
    : sound_(sound), library_(std::move(folder), sound.sample_rate()) {}

void SoundMusic::start_making() {
    if (making_started_) return;
    making_started_ = true;
    if (sound_.available()) library_.prepare(music::kStart);
    // Takes up a track that start() was asked for before making was allowed.
    update();
}

void SoundMusic::connect(MusicPlayer& player) {
    // The callback keeps a reference, so the player must live as long as the callback can be
    // called.
    sound_.set_music_finished([&player] { player.track_ended(); });
}

void SoundMusic::start(std::string_view track) {
    if (!sound_.available()) return;
    // The first track other than the intro asks for the whole library, which update() prepares
    // later.
    if (track != music::kIntro) wants_all_ = true;
    // What played stops at once, as it would for a piece ready to play.
    sound_.stop_music();
    // A copy, since the track may have to wait over many updates; a later start() replaces it.
    waiting_ = std::string(track);
    update();
}

void SoundMusic::update() {
    if (!making_started_) return;
    // The remaining pieces are begun only when all the starting ones are done, so they do not
    // compete with them for the processor.
    if (wants_all_ && !all_prepared_ &&
        std::all_of(std::begin(music::kStart), std::end(music::kStart), [this](std::string_view track) {
            return library_.made(track);
        })) {
        library_.prepare_all();
        all_prepared_ = true;
    }
    if (!waiting_) return;
    auto samples = library_.samples_if_made(*waiting_);
    if (!samples) return;
    // Cleared for a failed piece as well, which then stays silent instead of being asked for at
    // every update.
    waiting_.reset();
    if (*samples) sound_.play_music(std::move(*samples));
}

void SoundMusic::stop() {
    // Otherwise a later update() would start the waiting piece after the stop.
    waiting_.reset();
    sound_.stop_music();
}

void SoundMusic::set_looping(bool loop) { sound_.set_music_looping(loop); }

}  // namespace tierfall::engine
