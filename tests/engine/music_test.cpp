// The music: scores read and synthesised on plain sample buffers, the piece of each wave, and
// the player's queueing and looping against a recording output and a hand-driven clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "base/random.hpp"
#include "engine/music.hpp"
#include "engine/sound.hpp"
#include "engine/synth.hpp"
#include "engine/tsv.hpp"
#include "samples.hpp"
#include "tests/rules/console_capture.hpp"

namespace tierfall::engine {
namespace {

// EXPECT_TRUE records a failure but does not leave the function, since ASSERT_* cannot be used in
// a function that returns a value. After a bad score the calling test runs on with whatever the
// parser left in score.
Score parse_or_fail(const std::string& text, const std::string& name = "test.track") {
    Score score;
    std::string error;
    EXPECT_TRUE(parse_score(text, name, score, error)) << error;
    return score;
}

using testing::zero_crossings;

// Highest absolute sample in the half-open range [from, to). The end is cut to the size of the
// buffer, and a range without samples gives 0, so a check that something is quiet proves nothing
// unless the size is checked too.
float loudest(const std::vector<float>& samples, std::size_t from, std::size_t to) {
    float peak = 0.0f;
    for (std::size_t i = from; i < to && i < samples.size(); ++i) peak = std::max(peak, std::abs(samples[i]));
    return peak;
}

// A cycle is 15 waves, five to a piece: wave 16 is like wave 1, and 26 = 15 + 11 has the piece of
// wave 11. Zero and negative waves get the first piece.
TEST(WaveTrack, EachThirdOfACycleHasItsPiece) {
    const std::pair<std::int64_t, std::string_view> cases[] = {
        {1, music::kPeaceful}, {5, music::kPeaceful}, {6, music::kRoad},     {10, music::kRoad},
        {11, music::kMaster},  {15, music::kMaster},  {16, music::kPeaceful}, {26, music::kMaster},
        {0, music::kPeaceful}, {-3, music::kPeaceful},
    };
    for (const auto& [wave, track] : cases) EXPECT_EQ(wave_track(wave), track) << wave;
}

TEST(MusicTrack, AnUnknownNameIsTheMenusPiece) {
    for (const std::string_view track : music::kAll) EXPECT_EQ(music_track(track), track);
    // Names match by case, so "Road" is as unknown as the empty name.
    EXPECT_EQ(music_track("Road"), music::kMaster);
    EXPECT_EQ(music_track(""), music::kMaster);
}

// What the player asked of its output, as "start road" and "stop".
struct RecordingOutput : MusicOutput {
    std::vector<std::string> calls;
    // Kept apart from calls, so the expected lists hold starts and stops only. Each new setting
    // overwrites the one before.
    bool looping = false;
    // The view is copied into a string of its own, so the record stays good whatever becomes of
    // the text behind the view.
    void start(std::string_view track) override { calls.push_back("start " + std::string(track)); }
    void stop() override { calls.push_back("stop"); }
    void set_looping(bool loop) override { looping = loop; }
};

TEST(MusicPlayer, QueuesLoopsAndPausesBetweenPieces) {
    // Time passes for the player only through update, so a script can stand exactly half-way
    // through the pause or at its end.
    constexpr double kPause = 2.0;
    struct Case {
        const char* name;
        std::function<void(MusicPlayer&)> script;
        std::vector<std::string> calls;
    };
    const std::vector<Case> cases = {
        {"the intro leads into the queued menu piece without a pause",
         [](MusicPlayer& p) {
             p.play_intro();
             p.set_play("master");
             p.track_ended();
         },
         {"start intro", "start master"}},
        {"a queued piece equal to the one that ended plays again at once",
         [](MusicPlayer& p) {
             // With true the piece starts at once and is queued as well. Each end then finds the
             // same piece waiting and starts it without an update in between.
             p.set_play("road", true);
             p.track_ended();
             p.track_ended();
         },
         {"start road", "start road", "start road"}},
        {"a new wave mid-piece waits for its end, then for the pause",
         [](MusicPlayer& p) {
             // Wave 1 is peaceful and wave 6 is road. The 10 seconds pass while peaceful still
             // plays and do not count: the pause begins at track_ended, and half of it is too
             // little to start road.
             p.set_play_wave(1, true);
             p.set_play_wave(6);
             p.update(10.0);
             p.track_ended();
             p.update(kPause / 2);
         },
         {"start peaceful"}},
        {"the queued piece starts when the pause is over",
         [](MusicPlayer& p) {
             p.set_play_wave(1, true);
             p.set_play_wave(6);
             p.track_ended();
             // The two halves add up to the whole 2.0 seconds, so road starts on the second one.
             // The full pause after that must not start it again.
             p.update(kPause / 2);
             p.update(kPause / 2);
             p.update(kPause);
         },
         {"start peaceful", "start road"}},
        {"of two queued changes only the last one plays",
         [](MusicPlayer& p) {
             // The queue holds a single piece: peaceful replaces road before nature has ended, and
             // road is never heard.
             p.set_play("nature", true);
             p.set_play("road");
             p.set_play("peaceful");
             p.track_ended();
             p.update(kPause);
         },
         {"start nature", "start peaceful"}},
        {"an instant change starts at once and is queued too",
         [](MusicPlayer& p) {
             p.play_intro();
             p.set_play("master", true);
             p.track_ended();
         },
         {"start intro", "start master", "start master"}},
        {"an unknown name plays the menu piece",
         [](MusicPlayer& p) { p.set_play("Jazz", true); },
         {"start master"}},
        {"a stop keeps the queued piece from following; play starts the current one again",
         [](MusicPlayer& p) {
             // After the stop, neither the end of the track nor the time that passes starts
             // anything. play() takes the current piece, road, and not the queued master.
             p.set_play("road", true);
             p.set_play("master");
             p.stop();
             p.track_ended();
             p.update(kPause);
             p.play();
         },
         {"start road", "stop", "start road"}},
        {"a stop during the pause keeps the waiting piece silent",
         [](MusicPlayer& p) {
             // Here the pause is already running when the stop comes, so the stop has to cancel
             // the wait too. Otherwise the update would start master.
             p.set_play("road", true);
             p.set_play("master");
             p.track_ended();
             p.stop();
             p.update(kPause);
         },
         {"start road", "stop"}},
        {"an instant change during the pause ends it",
         [](MusicPlayer& p) {
             // nature replaces the waiting master and clears the pause. If the pause were left
             // running, the last update would add another start.
             p.set_play("road", true);
             p.set_play("master");
             p.track_ended();
             p.set_play("nature", true);
             p.update(kPause);
         },
         {"start road", "start nature"}},
    };
    for (const Case& c : cases) {
        // Each case gets its own output and player, so no queue or pause carries over. The output
        // is declared first because the player works through a reference to it, and so it is also
        // destroyed last.
        RecordingOutput output;
        MusicPlayer player(output, kPause);
        c.script(player);
        EXPECT_EQ(output.calls, c.calls) << c.name;
    }
}

TEST(MusicPlayer, SaysWhatIsCurrentAndQueued) {
    RecordingOutput output;
    MusicPlayer player(output, 1.0);
    // A new player has the menu's piece as both current and queued, yet has started nothing.
    EXPECT_EQ(player.current(), music::kMaster);
    EXPECT_EQ(player.queued(), music::kMaster);
    EXPECT_FALSE(player.playing());
    player.set_play_wave(11, true);
    player.set_play_wave(16);
    EXPECT_EQ(player.current(), music::kMaster);
    EXPECT_EQ(player.queued(), music::kPeaceful);
    player.track_ended();
    // The queued piece becomes current as soon as the old one ends, while the pause still runs.
    // current() can thus name a piece that is not heard yet, and playing() tells the difference.
    EXPECT_EQ(player.current(), music::kPeaceful);
    EXPECT_FALSE(player.playing());
    EXPECT_DOUBLE_EQ(player.pause_left(), 1.0);
    player.update(1.0);
    EXPECT_TRUE(player.playing());
    EXPECT_DOUBLE_EQ(player.pause_left(), 0.0);
}

// Looping is on while the queued piece equals the current one, and a change of either has to
// update it. As current/queued, the player goes through intro/intro, intro/master, master/master,
// master/road, master/master, master/road and road/road.
TEST(MusicPlayer, LetsTheOutputLoopWhileTheSamePieceIsToFollow) {
    RecordingOutput output;
    MusicPlayer player(output, 1.0);
    player.play_intro();
    EXPECT_TRUE(output.looping);
    // Once the menu queues its piece, the intro plays out.
    player.set_play("master");
    EXPECT_FALSE(output.looping);
    player.track_ended();
    EXPECT_TRUE(output.looping);
    player.set_play_wave(6);
    EXPECT_FALSE(output.looping);
    player.set_play("master");
    EXPECT_TRUE(output.looping);
    player.set_play("road");
    player.track_ended();
    // This holds already during the pause, before road has started, because road is both current
    // and queued from the end of master on.
    EXPECT_TRUE(output.looping);
    player.update(1.0);
    EXPECT_EQ(output.calls, (std::vector<std::string>{"start intro", "start master", "start road"}));
}

// A4 is 440 Hz and a semitone is a factor of 2^(1/12), so C4, nine semitones lower, is 440 *
// 2^(-9/12) = 261.6256. A flat may cross into the octave below: Cb4 is B3. A name that cannot be
// read gives 0, as do small letters and A9.
TEST(PitchFrequency, NamesTheEqualTemperedScale) {
    const std::pair<const char*, double> cases[] = {
        {"A4", 440.0}, {"A3", 220.0}, {"C4", 261.6256}, {"C#4", 277.1826}, {"Db4", 277.1826},
        {"B3", 246.9417}, {"Cb4", 246.9417}, {"G8", 6271.927}, {"C0", 16.3516},
        {"H4", 0.0}, {"A", 0.0}, {"A9", 0.0}, {"A#", 0.0}, {"Ax4", 0.0}, {"a4", 0.0}, {"", 0.0},
    };
    for (const auto& [pitch, frequency] : cases) EXPECT_NEAR(pitch_frequency(pitch), frequency, 1e-3) << pitch;
}

TEST(ParseScore, ReadsPartsNotesChordsRestsAndRepeats) {
    // One round of the first part is C4 for 1 beat (the length when none is given), a rest of 0.5,
    // a chord of 1.5 and x for 2, which makes 5 beats; the bar line takes no time. Two rounds make
    // 10. The keys after the notes still apply to the whole part.
    const Score score = parse_or_fail(
        "tempo = 120\nvolume = -6\n"
        "[part]\nwave = triangle\nnotes = C4 r:0.5 A3+C4+E4:1.5 | x:2\nrepeat = 2\nfrequency = 100\n"
        "[part]\nnotes = A4:3\n"
        "[part]\nwave = sine\n");
    EXPECT_DOUBLE_EQ(score.volume_db, -6.0);
    // The part without notes is left out.
    ASSERT_EQ(score.parts.size(), 2u);
    const ScorePart& first = score.parts[0];
    EXPECT_EQ(first.instrument.wave, Waveform::Triangle);
    EXPECT_DOUBLE_EQ(first.instrument.frequency, 100.0);
    EXPECT_DOUBLE_EQ(first.beats, 10.0);
    // Three notes sound in a round, and there are two rounds. A rest makes no note but moves the
    // next one on, so the chord starts at 1.5, and the second round is the first one shifted by 5
    // beats.
    ASSERT_EQ(first.notes.size(), 6u);
    const double beats[] = {0.0, 1.5, 3.0, 5.0, 6.5, 8.0};
    for (std::size_t i = 0; i < 6; ++i) EXPECT_DOUBLE_EQ(first.notes[i].beat, beats[i]) << i;
    EXPECT_EQ(first.notes[1].frequencies.size(), 3u);
    EXPECT_DOUBLE_EQ(first.notes[1].beats, 1.5);
    // "x" is the part's own frequency, told apart by 0.
    EXPECT_EQ(first.notes[2].frequencies, std::vector<double>{0.0});
    // 10 beats at 120 per minute.
    EXPECT_DOUBLE_EQ(score.length(), 5.0);
}

TEST(ParseScore, SaysWhereAScoreIsWrong) {
    // Each message is looked for as a piece of the error, so a row fixes only the words it gives.
    // Lines count from 1. In the last row, 64 + 64 beats at 60 per minute are 128 seconds, which
    // is over the length allowed.
    const std::pair<const char*, const char*> cases[] = {
        {"[part]\nnotes = C4 Q4\n", "test.track:2: 'Q4' is no note"},
        {"[part]\nnotes = C4:0\n", "test.track:2: 'C4:0': a note lasts"},
        {"[part]\nnotes = C4:two\n", "a note lasts"},
        {"[part]\nnotes = C4+\n", "is no note"},
        {"wave = sine\n[part]\nnotes = C4\n", "test.track:1: only tempo and volume"},
        {"tempo = 5\n[part]\nnotes = C4\n", "tempo is a number"},
        {"[part]\nnotes = C4\nrepeat = 1.5\n", "repeat is a whole number"},
        {"[part]\nnotes = C4\nhold = 1\n", "hold is set by the notes"},
        {"[part]\nnotes = C4\nwave = organ\n", "test.track:3: wave is"},
        {"[part]\nnotes C4\n", "expected key = value or [part]"},
        {"[part]\nwave = sine\n", "at least one [part] with a note"},
        {"tempo = 60\n[part]\nnotes = C4:64 C4:64\n", "more than"},
    };
    for (const auto& [text, message] : cases) {
        // Declared anew for each row, so an error left by an earlier row cannot satisfy a later
        // one.
        Score score;
        std::string error;
        EXPECT_FALSE(parse_score(text, "test.track", score, error)) << text;
        EXPECT_NE(error.find(message), std::string::npos) << text << " -> " << error;
    }
}

TEST(SynthesiseScore, PlaysEachNoteAtItsTimeAndPitch) {
    // Two beats a second: A4 for the first second, silence, then A5 for the last.
    const Score score = parse_or_fail(
        "tempo = 120\n[part]\nwave = sine\nattack = 0.01\ndecay = 0\nsustain = 1\nrelease = 0.01\n"
        "notes = A4:2 r:2 A5:2\n");
    const auto samples = synthesise_score(score, 10000);
    // Six beats of half a second are 3 seconds, or 30000 samples at 10000 a second.
    ASSERT_EQ(samples.size(), 30000u);
    EXPECT_EQ(samples, synthesise_score(score, 10000));
    // The window is 0.6 seconds from the middle of the note, clear of attack and release. A sine
    // crosses zero twice a cycle, so 2 * 440 * 0.6 = 528 crossings are expected, give or take 4.
    EXPECT_NEAR(zero_crossings(samples, 2000, 8000), 2 * 440 * 6 / 10, 4);
    // The release of 0.01 seconds is over by sample 10100 and A5 begins at 20000, so the window
    // lies wholly in the rest.
    EXPECT_LT(loudest(samples, 10500, 19900), 1e-6f);
    EXPECT_NEAR(zero_crossings(samples, 22000, 28000), 2 * 880 * 6 / 10, 4);
    // With sustain at 1 and no volume line, a held sine comes out at full level.
    EXPECT_NEAR(loudest(samples, 22000, 28000), 1.0f, 1e-3f);
}

TEST(SynthesiseScore, WhatRingsPastTheEndSoundsAgainFromTheStart) {
    // A rest, then half a beat of sound whose long release runs past the end.
    const std::string part = "[part]\nwave = sine\nattack = 0\ndecay = 0\nrelease = 0.8\nnotes = r:1.5 A4:0.5\n";
    // Two beats at 60 per minute are 2 seconds. The length counts beats and leaves out the
    // release, which is why the buffer ends at sample 20000 while the note still rings.
    const auto samples = synthesise_score(parse_or_fail("tempo = 60\n" + part), 10000);
    ASSERT_EQ(samples.size(), 20000u);
    // The release starts at 2 s and rings on over the first 0.8 s of the next round.
    EXPECT_GT(loudest(samples, 0, 3000), 0.3f);
    // This is 1.0 to 1.4 seconds: after the wrapped release has ended at 0.8 and before the note
    // starts at 1.5.
    EXPECT_LT(loudest(samples, 10000, 14000), 1e-6f);
}

// Every shipped piece reads, is short enough to make at start-up, loops and never clips.
TEST(ParseScore, TheShippedScoresMakeTheGamesMusic) {
    const auto folder = std::filesystem::path(TIERFALL_ASSETS_DIR) / "sound" / "music";
    for (const std::string_view track : music::kAll) {
        const std::string name(track);
        std::string text;
        ASSERT_TRUE(read_text_file(folder / (name + ".track"), text)) << name;
        const Score score = parse_or_fail(text, name);
        EXPECT_GE(score.length(), 5.0) << name;
        EXPECT_LE(score.length(), 40.0) << name;
        const auto samples = synthesise_score(score, 22050);
        const auto clipped = std::count_if(samples.begin(), samples.end(), [](float s) { return std::abs(s) >= 1.0f; });
        EXPECT_EQ(clipped, 0) << name;
        // A silent piece would pass the clipping check, so a lowest peak is asked for as well.
        EXPECT_GT(loudest(samples, 0, samples.size()), 0.2f) << name;
    }
}

// Each shipped piece, mixed side by side on several threads, is the very piece mixed one voice
// after another with one noise stream.
TEST(SynthesiseScore, IsTheSameAsMixingEveryVoiceInTurn) {
    constexpr int kRate = 8000;
    const auto folder = std::filesystem::path(TIERFALL_ASSETS_DIR) / "sound" / "music";
    for (const std::string_view track : music::kAll) {
        std::string text;
        ASSERT_TRUE(read_text_file(folder / (std::string(track) + ".track"), text)) << track;
        const Score score = parse_or_fail(text, std::string(track) + ".track");
        // Rounded up, so a last part of a sample still has its place. The length must equal that
        // of synthesise_score, or the comparison below fails.
        std::vector<double> mix(static_cast<std::size_t>(std::ceil(score.length() * kRate)), 0.0);
        RandomGenerator noise;
        // The noise is seeded from the score's name. One generator then serves the voices in turn,
        // so what a voice draws depends on those mixed before it: the order of part, note and
        // frequency is part of the result.
        noise.seed_text(score.name);
        for (const ScorePart& part : score.parts)
            for (const ScoreNote& note : part.notes) {
                Voice voice = part.instrument;
                voice.delay = note.beat * score.seconds_per_beat();
                // The hold is what attack and decay leave of the note: 0.5 seconds with 0.1 of
                // each holds for 0.3. A note shorter than attack and decay together gets 0 instead
                // of a negative hold.
                voice.envelope.hold = std::max(0.0, note.beats * score.seconds_per_beat() -
                                                        part.instrument.envelope.attack - part.instrument.envelope.decay);
                for (const double frequency : note.frequencies) {
                    voice.frequency = frequency > 0.0 ? frequency : part.instrument.frequency;
                    mix_voice(voice, kRate, noise, mix, true);
                }
            }
        // Compared exactly, without a tolerance. Floating-point sums can change with the order of
        // their terms, so however the work is shared among threads, it must add up to the very
        // same values.
        EXPECT_EQ(synthesise_score(score, kRate), limit_to_samples(mix, score.volume_db)) << track;
    }
}

TEST(MusicLibrary, MakesAPieceOnceAndRefusesAMissingOne) {
    const auto folder = std::filesystem::path(TIERFALL_ASSETS_DIR) / "sound" / "music";
    MusicLibrary library(folder, 8000);
    const auto intro = library.samples(music::kIntro);
    ASSERT_NE(intro, nullptr);
    EXPECT_FALSE(intro->empty());
    // Pointers are compared here: the second request hands back the same buffer, not an equal one
    // made again.
    EXPECT_EQ(library.samples(music::kIntro), intro);
    tierfall::testing::ConsoleCapture console;
    EXPECT_EQ(library.samples("no_such_piece"), nullptr);
    EXPECT_EQ(library.samples("no_such_piece"), nullptr);
    // Two requests, one line: the failure is reported the first time only.
    ASSERT_EQ(console.lines.size(), 1u);
    EXPECT_NE(console.lines[0].find("The music no_such_piece is not played: cannot read"), std::string::npos);
    // Pieces made ahead are the same as pieces made when asked for.
    MusicLibrary ahead(folder, 8000);
    ahead.prepare_all();
    ahead.prepare_all();
    // Contents are compared, since two libraries hold separate buffers. The second prepare_all
    // must leave the pieces as they were.
    EXPECT_EQ(*ahead.samples(music::kIntro), *intro);
    for (const std::string_view track : music::kAll) EXPECT_NE(ahead.samples(track), nullptr) << track;
    // Some made ahead, the others when asked for.
    MusicLibrary start(folder, 8000);
    start.prepare(music::kStart);
    EXPECT_EQ(*start.samples(music::kIntro), *intro);
    EXPECT_EQ(*start.samples(music::kRoad), *ahead.samples(music::kRoad));
    // Without waiting: nothing while a piece is being made (asking starts it), then the piece.
    MusicLibrary later(folder, 8000);
    EXPECT_FALSE(later.made(music::kRoad));
    // An empty optional means the piece is not ready yet. A filled one could still hold a null
    // pointer, so both levels are checked before the samples are read.
    EXPECT_FALSE(later.samples_if_made(music::kRoad));
    std::optional<std::shared_ptr<const std::vector<float>>> road;
    // The making runs in real time, so the wait is bounded: a piece that never arrives fails the
    // test after 10 seconds instead of hanging it.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!road && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        road = later.samples_if_made(music::kRoad);
    }
    ASSERT_TRUE(road);
    EXPECT_TRUE(later.made(music::kRoad));
    ASSERT_NE(*road, nullptr);
    EXPECT_EQ(**road, *ahead.samples(music::kRoad));
    EXPECT_EQ(later.samples(music::kRoad), *road);
}

}  // namespace
}  // namespace tierfall::engine

namespace tierfall::engine {
namespace {

TEST(SoundMusic, PlaysThePlayersPiecesOnTheDevicesMusicStream) {
    Sound sound;
    ASSERT_TRUE(sound.open()) << "the tests run with SDL_AUDIODRIVER=dummy";
    SoundMusic output(sound, std::filesystem::path(TIERFALL_ASSETS_DIR) / "sound" / "music");
    MusicPlayer player(output);
    // The player needs the output when it is built, so the output can be given the player only
    // afterwards, in this second step.
    output.connect(player);
    // Nothing waits for a piece being made: it plays from a frame after it is made.
    const auto update_until_playing = [&] {
        // Real time passes for the making of the piece while the player's clock is moved by hand.
        // The update in each round matters, because a finished piece starts from a frame and not
        // by itself.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!sound.music_playing() && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            player.update(0.001);
        }
        return sound.music_playing();
    };
    // Nothing is made before the making starts: the intro asked for waits for it.
    player.play_intro();
    // At least 40 milliseconds of real time with regular updates, so silence here is not just a
    // lack of frames.
    for (int frame = 0; frame < 20; ++frame) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        player.update(0.002);
    }
    EXPECT_FALSE(sound.music_playing());
    output.start_making();
    EXPECT_TRUE(update_until_playing());
    player.set_play_wave(1, true);
    EXPECT_TRUE(update_until_playing());
    // music_playing() does not say which piece is heard, so the player is asked for its current
    // one.
    EXPECT_EQ(player.current(), music::kPeaceful);
    player.stop();
    // The stop works at once, with no update in between.
    EXPECT_FALSE(sound.music_playing());
    player.play();
    EXPECT_TRUE(update_until_playing());
    // Stopped before its piece is made, the music stays silent.
    player.set_play(music::kRoad, true);
    player.stop();
    // The frames go on for at least 100 milliseconds after the stop, so a piece that becomes ready
    // meanwhile has its chance to start wrongly.
    for (int frame = 0; frame < 50; ++frame) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        player.update(0.002);
    }
    EXPECT_FALSE(sound.music_playing());
}

}  // namespace
}  // namespace tierfall::engine
