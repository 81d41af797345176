// A sound sink that keeps what the screens play, in order (its own, or another's it records).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "view/sound_sink.hpp"

namespace tierfall::view::testing {

struct PlayedSound {
    std::string name;
    double pitch = 1.0;
    double volume_db = 0.0;
};

struct RecordingSink {
    RecordingSink() { sink.connect(recorder()); }
    RecordingSink(const RecordingSink&) = delete;
    RecordingSink& operator=(const RecordingSink&) = delete;

    // Keeps what another sink plays here too.
    SoundSink::Play recorder() {
        return [this](std::string_view name, double pitch, double volume_db) {
            played.push_back({std::string(name), pitch, volume_db});
        };
    }
    std::vector<std::string> names() const {
        std::vector<std::string> found;
        for (const PlayedSound& sound : played) found.push_back(sound.name);
        return found;
    }
    std::vector<PlayedSound> named(std::string_view name) const {
        std::vector<PlayedSound> found;
        for (const PlayedSound& sound : played)
            if (sound.name == name) found.push_back(sound);
        return found;
    }

    SoundSink sink;
    std::vector<PlayedSound> played;
};

}  // namespace tierfall::view::testing
