// The synthesiser and the resampler on plain sample buffers, the buses' volumes, and the
// sound device (SDL's dummy audio driver, or none at all).
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_mixer.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

#include "engine/sound.hpp"
#include "engine/synth.hpp"
#include "samples.hpp"
#include "engine/tsv.hpp"
#include "headless.hpp"

namespace tierfall::engine {
namespace {

Recipe parse_or_fail(const std::string& text, const std::string& name = "test.sfx") {
    Recipe recipe;
    std::string error;
    EXPECT_TRUE(parse_recipe(text, name, recipe, error)) << error;
    return recipe;
}

using testing::zero_crossings;

// Delivers the music's notices until it has told its end (five seconds at most: the device
// plays in real time).
void update_until_finished(Sound& sound, const int& finished) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (finished == 0 && std::chrono::steady_clock::now() < deadline) {
        sound.update();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

TEST(Envelope, RisesFallsHoldsAndReleases) {
    Envelope env;
    env.attack = 0.1;
    env.decay = 0.1;
    env.sustain = 0.5;
    env.hold = 0.2;
    env.release = 0.1;
    const std::pair<double, double> cases[] = {{-0.1, 0.0}, {0.0, 0.0}, {0.05, 0.5}, {0.1, 1.0},  {0.15, 0.75},
                                               {0.2, 0.5},  {0.3, 0.5}, {0.4, 0.5},  {0.45, 0.25}, {0.5, 0.0},
                                               {0.9, 0.0}};
    for (auto [t, level] : cases) EXPECT_NEAR(env.level_at(t), level, 1e-9) << t;
    EXPECT_DOUBLE_EQ(env.length(), 0.5);
    Envelope sharp;
    sharp.attack = 0.0;
    sharp.decay = 0.0;
    EXPECT_DOUBLE_EQ(sharp.level_at(0.0), 1.0);  // no attack: full level at once
}

TEST(Synthesise, GivesTheSameSamplesEveryTimeAtTheRecipesPitch) {
    const std::string text =
        "volume = -6\n[voice]\nwave = sine\nfrequency = 441\nattack = 0\ndecay = 0\nhold = 1\nrelease = 0\n"
        "[voice]\nwave = noise\nattack = 0.01\ndecay = 0.1\nsustain = 0\nrelease = 0\nvolume = -20\n";
    const Recipe recipe = parse_or_fail(text, "tone.sfx");
    const auto a = synthesise(recipe, 44100);
    const auto b = synthesise(recipe, 44100);
    ASSERT_EQ(a.size(), 44100u);
    EXPECT_EQ(a, b);
    // Another name seeds other noise.
    Recipe renamed = recipe;
    renamed.name = "other";
    EXPECT_NE(synthesise(renamed, 44100), a);
    // 441 Hz crosses zero 882 times a second; measure past the noise.
    EXPECT_NEAR(zero_crossings(a, 22050, 44100), 441, 3);
    // -6 dB: peaks about half of full scale.
    const float peak = *std::max_element(a.begin() + 22050, a.end());
    EXPECT_NEAR(peak, 0.5f, 0.02f);
    for (float s : a) ASSERT_LE(std::abs(s), 1.0f);
}

TEST(Synthesise, FollowsTheEnvelopeAndThePitchSweep) {
    const Recipe recipe = parse_or_fail(
        "[voice]\nwave = square\nfrequency = 200\nfrequency_end = 800\nattack = 0.1\ndecay = 0\nhold = 0.8\n"
        "release = 0.1\n");
    const auto samples = synthesise(recipe, 10000);
    ASSERT_EQ(samples.size(), 10000u);
    // Quiet at the start, full in the middle, quiet at the end.
    const auto loudest = [&](std::size_t from, std::size_t to) {
        float m = 0.0f;
        for (std::size_t i = from; i < to; ++i) m = std::max(m, std::abs(samples[i]));
        return m;
    };
    EXPECT_LT(loudest(0, 100), 0.11f);
    EXPECT_NEAR(loudest(4000, 5000), 1.0f, 1e-4f);
    EXPECT_LT(loudest(9900, 10000), 0.11f);
    // The pitch rises: more crossings in the last tenth than in the first.
    EXPECT_GT(zero_crossings(samples, 8000, 9000), 2 * zero_crossings(samples, 1000, 2000));
}

TEST(ParseRecipe, SaysWhereARecipeIsWrong) {
    const std::pair<const char*, const char*> cases[] = {
        {"[voice]\nwave = organ\n", "test.sfx:2: wave is"},
        {"[voice]\nfrequency = -5\n", "test.sfx:2: frequency is a number"},
        {"[voice]\nfrequency = 440Hz\n", "test.sfx:2:"},
        {"[voice]\ncolour = red\n", "unknown key 'colour'"},
        {"wave = sine\n", "before the first [voice]"},
        {"[voice]\nattack 0.1\n", "expected key = value"},
        {"# nothing\n", "at least one [voice]"},
        {"[voice]\nhold = 6\ndelay = 5\n", "more than"},
        {"[voice]\nattack = 0\ndecay = 0\nrelease = 0\n", "no length"},
    };
    for (const auto& [text, message] : cases) {
        Recipe recipe;
        std::string error;
        EXPECT_FALSE(parse_recipe(text, "test.sfx", recipe, error)) << text;
        EXPECT_NE(error.find(message), std::string::npos) << error;
    }
}

// Every shipped recipe is a short, audible sound that never clips.
TEST(ParseRecipe, TheShippedRecipesMakeTheGamesSounds) {
    const auto folder = std::filesystem::path(TIERFALL_ASSETS_DIR) / "sound";
    int recipes = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().extension() != ".sfx") continue;
        ++recipes;
        const std::string name = entry.path().stem().string();
        std::string text;
        ASSERT_TRUE(read_text_file(entry.path(), text)) << name;
        const Recipe recipe = parse_or_fail(text, name);
        const auto samples = synthesise(recipe, 44100);
        ASSERT_FALSE(samples.empty()) << name;
        EXPECT_LT(recipe.length(), 1.0) << name;
        const float peak = *std::max_element(samples.begin(), samples.end(),
                                             [](float a, float b) { return std::abs(a) < std::abs(b); });
        EXPECT_GT(std::abs(peak), 0.1f) << name;
        EXPECT_LE(std::abs(peak), 1.0f) << name;
    }
    EXPECT_GT(recipes, 0);
}

TEST(Resample, APitchChangesTheLengthAndKeepsTheShape) {
    std::vector<float> ramp(1000);
    for (std::size_t i = 0; i < ramp.size(); ++i) ramp[i] = static_cast<float>(i) / 1000.0f;
    const std::pair<double, std::size_t> cases[] = {{1.0, 1000}, {2.0, 500}, {0.5, 2000}, {1.5, 667}, {0.0, 1000},
                                                    {-1.0, 1000}, {NAN, 1000}};
    for (auto [pitch, length] : cases) EXPECT_EQ(resample(ramp, pitch).size(), length) << pitch;
    const auto faster = resample(ramp, 2.0);
    EXPECT_FLOAT_EQ(faster[100], ramp[200]);
    const auto slower = resample(ramp, 0.5);
    EXPECT_NEAR(slower[101], (ramp[50] + ramp[51]) / 2, 1e-6);
    EXPECT_TRUE(resample(std::vector<float>{}, 2.0).empty());
}

TEST(Buses, VolumesInDecibelsWithMuteAndTheMasterOnTop) {
    const std::pair<double, double> decibels[] = {{0.0, 1.0}, {-6.0206, 0.5}, {-20.0, 0.1}, {6.0206, 2.0}, {-80.0, 0.0},
                                                  {-200.0, 0.0}};
    for (auto [db, linear] : decibels) EXPECT_NEAR(db_to_linear(db), linear, 1e-4) << db;
    const std::pair<double, double> linears[] = {{1.0, 0.0}, {0.5, -6.0206}, {0.05, -26.0206}, {0.0, kSilentDb},
                                                 {-1.0, kSilentDb}};
    for (auto [linear, db] : linears) EXPECT_NEAR(linear_to_db(linear), db, 1e-3) << linear;
    EXPECT_TRUE(std::isfinite(linear_to_db(0.0)));

    Buses buses;
    buses.set_volume_db(Bus::Master, -6.0206);
    buses.set_volume_db(Bus::SFX, -20.0);
    EXPECT_NEAR(buses.output_gain(Bus::SFX), 0.05, 1e-4);
    EXPECT_NEAR(buses.output_gain(Bus::Music), 0.5, 1e-4);
    buses.set_mute(Bus::SFX, true);
    EXPECT_EQ(buses.output_gain(Bus::SFX), 0.0);
    EXPECT_NEAR(buses.volume_db(Bus::SFX), -20.0, 1e-9);  // muting keeps the volume
    buses.set_mute(Bus::SFX, false);
    buses.set_mute(Bus::Master, true);
    EXPECT_EQ(buses.output_gain(Bus::Music), 0.0);
    buses.set_volume_db(Bus::Music, NAN);
    EXPECT_EQ(buses.volume_db(Bus::Music), kSilentDb);
    buses.set_volume_db(Bus::Music, 1000.0);
    EXPECT_EQ(buses.volume_db(Bus::Music), 24.0);

    EXPECT_EQ(bus_from_name("SFX"), Bus::SFX);
    EXPECT_EQ(bus_from_name("Music"), Bus::Music);
    EXPECT_EQ(bus_name(Bus::Master), std::string("Master"));
    EXPECT_FALSE(bus_from_name("sfx"));
}

TEST(Sound, PlaysEffectsAndTellsWhenTheMusicHasEnded) {
    testing::ConsoleCapture console;
    Sound sound;
    ASSERT_TRUE(sound.open()) << "the tests run with SDL_AUDIODRIVER=dummy";
    std::string error;
    ASSERT_TRUE(sound.load_recipes(std::filesystem::path(TIERFALL_ASSETS_DIR) / "sound", error)) << error;
    ASSERT_NE(sound.effect("pop"), nullptr);
    EXPECT_GE(sound.play("pop", 1.2), 0);
    EXPECT_GE(sound.play("press", 0.9, -6.0), 0);
    EXPECT_EQ(sound.play("no-such-sound"), -1);
    EXPECT_EQ(sound.play("no-such-sound"), -1);
    EXPECT_EQ(console.lines.size(), 1u);
    sound.set_volume_db(Bus::SFX, -12.0);
    sound.set_mute(Bus::Master, true);
    EXPECT_EQ(sound.buses().output_gain(Bus::SFX), 0.0);

    int finished = 0;
    sound.set_music_finished([&] { ++finished; });
    auto track = std::make_shared<std::vector<float>>(static_cast<std::size_t>(sound.sample_rate() / 20), 0.25f);
    sound.play_music(track);
    EXPECT_TRUE(sound.music_playing());
    // The device plays in real time: a twentieth of a second, with room to spare.
    update_until_finished(sound, finished);
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(sound.music_playing());
    sound.update();
    EXPECT_EQ(finished, 1);  // told once

    // Stopped music says nothing.
    sound.play_music(track);
    sound.stop_music();
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    sound.update();
    EXPECT_EQ(finished, 1);
}

TEST(Sound, LoopingMusicGoesOnUntilItIsToldToStopLooping) {
    Sound sound;
    ASSERT_TRUE(sound.open()) << "the tests run with SDL_AUDIODRIVER=dummy";
    int finished = 0;
    sound.set_music_finished([&] { ++finished; });
    sound.set_music_looping(true);
    sound.play_music(std::make_shared<std::vector<float>>(static_cast<std::size_t>(sound.sample_rate() / 50), 0.25f));
    // Many times its length: still playing, never told finished.
    for (int i = 0; i < 40; ++i) {
        sound.update();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_TRUE(sound.music_playing());
    EXPECT_EQ(finished, 0);
    sound.set_music_looping(false);
    update_until_finished(sound, finished);
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(sound.music_playing());
}

// Takes in the effects being made ahead as the game's frames do (five seconds at most).
void update_until_made(Sound& sound) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (sound.making_effects() && std::chrono::steady_clock::now() < deadline) {
        sound.update();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

// The game starts while its effects are made: what is asked for meanwhile plays once they are,
// an unknown name is told then, and the skipped recipes are said on the main thread.
TEST(Sound, AnEffectAskedForWhileTheEffectsAreMadePlaysOnceTheyAre) {
    testing::ConsoleCapture console;
    Sound sound;
    ASSERT_TRUE(sound.open()) << "the tests run with SDL_AUDIODRIVER=dummy";
    std::promise<void> go;
    sound.make_effects_ahead([ready = go.get_future().share(), rate = sound.sample_rate()] {
        ready.wait();
        Sound::MadeEffects made;
        // Two seconds, so it still plays when looked at.
        made.effects.emplace_back("beep", std::vector<float>(static_cast<std::size_t>(rate) * 2, 0.25f));
        made.skipped.push_back("The sound broken is skipped: no wave");
        made.error = "no wave";
        return made;
    });
    EXPECT_TRUE(sound.making_effects());
    EXPECT_EQ(sound.play("beep", 1.5, -3.0), -1);
    EXPECT_EQ(sound.play("no-such-sound"), -1);
    sound.update();
    EXPECT_EQ(sound.effect("beep"), nullptr);
    EXPECT_EQ(Mix_Playing(-1), 0);
    EXPECT_TRUE(console.lines.empty());

    go.set_value();
    update_until_made(sound);
    ASSERT_FALSE(sound.making_effects());
    ASSERT_NE(sound.effect("beep"), nullptr);
    EXPECT_EQ(Mix_Playing(-1), 1);
    EXPECT_EQ(console.lines,
              (std::vector<std::string>{"The sound broken is skipped: no wave", "Unknown sound effect no-such-sound"}));
    EXPECT_GE(sound.play("beep"), 0);
    EXPECT_EQ(Mix_Playing(-1), 2);
}

// Made ahead, the effects are the recipes' own; an effect added later is newer than they are,
// and a sound closed while they are made waits for them.
TEST(Sound, EffectsMadeAheadAreTheRecipesAndOlderThanAnEffectAddedLater) {
    const auto folder = std::filesystem::path(TIERFALL_ASSETS_DIR) / "sound";
    Sound now;
    std::string error;
    ASSERT_TRUE(now.load_recipes(folder, error)) << error;
    Sound ahead;
    ahead.load_recipes_ahead(folder);
    ahead.wait_for_effects();
    EXPECT_FALSE(ahead.making_effects());
    for (const char* name : {"pop", "press", "splash", "win"}) {
        ASSERT_NE(ahead.effect(name), nullptr) << name;
        EXPECT_EQ(*ahead.effect(name), *now.effect(name)) << name;
    }
    Sound replaced;
    replaced.load_recipes_ahead(folder);
    replaced.add_effect("pop", {0.5f});
    EXPECT_FALSE(replaced.making_effects());
    EXPECT_EQ(*replaced.effect("pop"), std::vector<float>{0.5f});
    EXPECT_NE(replaced.effect("press"), nullptr);
    {
        Sound closed;
        closed.load_recipes_ahead(folder);
        closed.play("pop");
    }
}

// Held back for the game's first frame, the recipes are made only once the making starts: what is
// asked for before plays once they are, and an effect added meanwhile is still the newer.
TEST(Sound, RecipesHeldForLaterAreMadeOnceTheMakingStarts) {
    const auto folder = std::filesystem::path(TIERFALL_ASSETS_DIR) / "sound";
    testing::ConsoleCapture console;
    Sound sound;
    ASSERT_TRUE(sound.open()) << "the tests run with SDL_AUDIODRIVER=dummy";
    sound.load_recipes_later(folder);
    EXPECT_TRUE(sound.making_effects());
    EXPECT_EQ(sound.play("win"), -1);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    sound.update();
    EXPECT_EQ(sound.effect("win"), nullptr);
    EXPECT_EQ(Mix_Playing(-1), 0);
    sound.start_making();
    update_until_made(sound);
    ASSERT_NE(sound.effect("win"), nullptr);
    EXPECT_EQ(Mix_Playing(-1), 1);
    EXPECT_TRUE(console.lines.empty());

    Sound replaced;
    replaced.load_recipes_later(folder);
    replaced.add_effect("pop", {0.5f});
    EXPECT_FALSE(replaced.making_effects());
    EXPECT_EQ(*replaced.effect("pop"), std::vector<float>{0.5f});
    EXPECT_NE(replaced.effect("press"), nullptr);
}

// Seeking a device that is not there, the audio libraries under SDL would write lines of their
// own; the game's standard error stays clean and its console has the one line.
TEST(Sound, LooksForADeviceWithoutTheAudioLibrariesOwnLines) {
    const char* previous = std::getenv("SDL_AUDIODRIVER");
    const std::string saved = previous ? previous : "";
    setenv("SDL_AUDIODRIVER", "alsa", 1);
    std::string pattern = (std::filesystem::path(::testing::TempDir()) / "tierfall_stderr_XXXXXX").string();
    const int made = ::mkstemp(pattern.data());
    ASSERT_GE(made, 0);
    ::close(made);
    const std::filesystem::path file(pattern);
    std::fflush(stderr);
    const int kept = ::dup(STDERR_FILENO);
    FILE* capture = std::fopen(file.string().c_str(), "w");
    ASSERT_NE(capture, nullptr);
    ::dup2(::fileno(capture), STDERR_FILENO);
    testing::ConsoleCapture console;
    {
        Sound sound;
        sound.open();
    }
    std::fflush(stderr);
    ::dup2(kept, STDERR_FILENO);
    ::close(kept);
    std::fclose(capture);
    std::string written;
    EXPECT_TRUE(read_text_file(file, written));
    EXPECT_EQ(written, "");
    EXPECT_LE(console.lines.size(), 1u);
    std::filesystem::remove(file);
    if (previous) setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    else unsetenv("SDL_AUDIODRIVER");
}

TEST(Sound, WithoutADeviceRunsSilentAndSaysSoOnce) {
    const char* previous = std::getenv("SDL_AUDIODRIVER");
    const std::string saved = previous ? previous : "";
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    testing::ConsoleCapture console;
    {
        Sound sound;
        std::string error;
        // The game's start: the effects are made although no device opened, so playing one
        // says nothing more.
        EXPECT_TRUE(sound.start(std::filesystem::path(TIERFALL_ASSETS_DIR) / "sound", error)) << error;
        EXPECT_FALSE(sound.available());
        EXPECT_NE(sound.effect("pop"), nullptr);
        EXPECT_FALSE(sound.open());
        EXPECT_EQ(sound.play("pop"), -1);
        EXPECT_EQ(sound.play("press"), -1);
        sound.play_music(std::make_shared<std::vector<float>>(100, 0.0f));
        EXPECT_FALSE(sound.music_playing());
        sound.set_volume_db(Bus::Music, -3.0);
        sound.update();
    }
    ASSERT_EQ(console.lines.size(), 1u);
    EXPECT_NE(console.lines[0].find("silent"), std::string::npos) << console.lines[0];
    if (previous) {
        setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    } else {
        unsetenv("SDL_AUDIODRIVER");
    }
}

}  // namespace
}  // namespace tierfall::engine
