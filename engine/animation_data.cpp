// Animation clips written as data (JSON).
#include <nlohmann/json.hpp>

#include "engine/animation.hpp"

namespace tierfall::engine {

namespace {

using nlohmann::json;

// Carries a message out of any depth of the reading functions. parse_animation_clips() catches it
// and turns it into its error text.
struct Fault {
    std::string text;
};

// Marked as not returning, so functions with a result can end in a call to it without a return
// statement.
[[noreturn]] void fail(const std::string& text) {
    throw Fault{text};
}

double number(const json& j, const char* field, const std::string& where) {
    if (!j.is_number()) fail(where + ": '" + field + "' must be a number");
    const double v = j.get<double>();
    // Comparisons with NaN are false, so the range tests in clip_of() would let one through.
    if (!std::isfinite(v)) fail(where + ": '" + field + "' must be finite");
    return v;
}

// The JSON form alone picks the kind: true is a flag while 1 is a float, two numbers make a Vec2,
// and three or four make a colour. The kind matters later, because a track plays only on a
// property of the same kind.
Value value_of(const json& j, const std::string& where) {
    if (j.is_boolean()) return j.get<bool>();
    if (j.is_number()) return static_cast<float>(number(j, "value", where));
    if (j.is_string()) {
        if (auto c = Color::from_hex(j.get<std::string>())) return *c;
        fail(where + ": '" + j.get<std::string>() + "' is not a colour like \"#ffa926\"");
    }
    if (j.is_array() && j.size() >= 2 && j.size() <= 4) {
        // The fourth number starts at 1, so [1, 0.5, 0] becomes an opaque colour.
        float v[4] = {0, 0, 0, 1};
        for (std::size_t i = 0; i < j.size(); ++i)
            v[i] = static_cast<float>(number(j[i], "value", where));
        if (j.size() == 2) return Vec2{v[0], v[1]};
        return Color{v[0], v[1], v[2], v[3]};
    }
    fail(where + ": a value is a flag, a number, [x, y], [r, g, b(, a)] or \"#rrggbb\"");
}

Transition transition_of(const std::string& name, const std::string& where) {
    if (name == "linear") return Transition::Linear;
    if (name == "quad") return Transition::Quad;
    if (name == "cubic") return Transition::Cubic;
    if (name == "quart") return Transition::Quart;
    if (name == "back") return Transition::Back;
    if (name == "elastic") return Transition::Elastic;
    fail(where + ": unknown transition '" + name + "'");
}

Ease ease_of(const std::string& name, const std::string& where) {
    if (name == "in") return Ease::In;
    if (name == "out") return Ease::Out;
    if (name == "in_out") return Ease::InOut;
    fail(where + ": unknown ease '" + name + "'");
}

// Null means the member is absent. A member written as JSON null still gives a pointer and so
// fails the caller's type test instead of falling back to the default. The pointer leads into the
// document and is good only while that lives.
const json* member(const json& object, const char* name) {
    auto it = object.find(name);
    return it == object.end() ? nullptr : &*it;
}

std::string text_of(const json& j, const char* field, const std::string& where) {
    if (!j.is_string()) fail(where + ": '" + field + "' must be a text");
    return j.get<std::string>();
}

// Builds one clip or throws a Fault at the first thing wrong. `where` grows on the way down, so a
// message reads like "clip 'Spawn', track 1, key 2", counted from 1. Optional members that are
// absent keep the defaults of the structs, and members with other names are ignored.
AnimationClip clip_of(const json& j, const std::string& where) {
    if (!j.is_object()) fail(where + ": a clip must be an object");
    AnimationClip clip;
    const json* length = member(j, "length");
    if (!length) fail(where + ": 'length' is missing");
    // Read before tracks and calls, because check_time() measures their times against it.
    clip.length = number(*length, "length", where);
    if (clip.length < 0) fail(where + ": 'length' must not be negative");
    if (const json* loop = member(j, "loop")) {
        if (!loop->is_boolean()) fail(where + ": 'loop' must be true or false");
        clip.loop = loop->get<bool>();
    }
    auto check_time = [&](const json& key, const std::string& at) {
        const json* t = member(key, "time");
        if (!t) fail(at + ": 'time' is missing");
        const double time = number(*t, "time", at);
        // Both ends are allowed: a clip of length 0.3 takes keys at 0 and at 0.3 but not at 0.31,
        // and a clip of length 0 takes keys only at 0.
        if (time < 0 || time > clip.length) fail(at + ": 'time' lies outside the clip");
        return time;
    };
    if (const json* tracks = member(j, "tracks")) {
        if (!tracks->is_array()) fail(where + ": 'tracks' must be a list");
        for (std::size_t i = 0; i < tracks->size(); ++i) {
            const json& t = (*tracks)[i];
            const std::string at = where + ", track " + std::to_string(i + 1);
            if (!t.is_object()) fail(at + ": a track must be an object");
            PropertyTrack track;
            const json* path = member(t, "path");
            if (!path) fail(at + ": 'path' is missing");
            track.path = text_of(*path, "path", at);
            // ":position" passes, as its empty node part means the root, while "Icon" fails.
            // Whether the node and the property exist shows only when the clip is played, in
            // AnimationPlayer::resolve().
            if (track.path.find(':') == std::string::npos)
                fail(at + ": the path names no property (\"Node:property\")");
            if (const json* d = member(t, "discrete")) {
                if (!d->is_boolean()) fail(at + ": 'discrete' must be true or false");
                track.discrete = d->get<bool>();
            }
            const json* keys = member(t, "keys");
            // An empty list is refused because sample_track() reads the first key without asking
            // whether there is one.
            if (!keys || !keys->is_array() || keys->empty())
                fail(at + ": 'keys' must be a list with a key");
            for (std::size_t k = 0; k < keys->size(); ++k) {
                const json& key = (*keys)[k];
                const std::string key_at = at + ", key " + std::to_string(k + 1);
                if (!key.is_object()) fail(key_at + ": a key must be an object");
                Keyframe frame;
                frame.time = check_time(key, key_at);
                const json* v = member(key, "value");
                if (!v) fail(key_at + ": 'value' is missing");
                frame.value = value_of(*v, key_at);
                // Comparing each key with the first is enough to make all of them alike. The
                // player relies on this: it checks just the first key against the property, and
                // interpolation pairs neighbouring keys.
                if (!track.keys.empty() &&
                    frame.value.index() != track.keys.front().value.index()) {
                    fail(key_at + ": the keys of a track must be of one kind");
                }
                // The easing shapes the way to the next key, so on the last key it is checked but
                // has no effect.
                if (const json* tr = member(key, "trans"))
                    frame.trans = transition_of(text_of(*tr, "trans", key_at), key_at);
                if (const json* e = member(key, "ease"))
                    frame.ease = ease_of(text_of(*e, "ease", key_at), key_at);
                // Keys stay in the order written; AnimationPlayer::add_clip() sorts them.
                track.keys.push_back(std::move(frame));
            }
            clip.tracks.push_back(std::move(track));
        }
    }
    if (const json* calls = member(j, "calls")) {
        if (!calls->is_array()) fail(where + ": 'calls' must be a list");
        for (std::size_t i = 0; i < calls->size(); ++i) {
            const json& c = (*calls)[i];
            const std::string at = where + ", call " + std::to_string(i + 1);
            if (!c.is_object()) fail(at + ": a call must be an object");
            // Data can only name a method. `call` stays empty, so the player looks the name up
            // among its bound methods when the key is reached.
            CallKey call;
            call.time = check_time(c, at);
            const json* method = member(c, "method");
            if (!method) fail(at + ": 'method' is missing");
            call.method = text_of(*method, "method", at);
            clip.calls.push_back(std::move(call));
        }
    }
    return clip;
}

}  // namespace

bool parse_animation_clips(std::string_view json_text,
                           std::vector<std::pair<std::string, AnimationClip>>& out,
                           std::string& error) {
    // The last argument turns exceptions off, so malformed text comes back as a discarded value.
    const json document = json::parse(json_text.begin(), json_text.end(), nullptr, false);
    if (document.is_discarded()) {
        error = "animation clips: not valid JSON";
        return false;
    }
    if (!document.is_object()) {
        error = "animation clips: the document must map clip names to clips";
        return false;
    }
    // Clips gather here first, so a fault in the third clip does not leave two already added to
    // `out`.
    std::vector<std::pair<std::string, AnimationClip>> read;
    try {
        // The JSON object keeps its members sorted by name, so clips come in that order and not in
        // the order written.
        for (const auto& [name, clip] : document.items())
            read.emplace_back(name, clip_of(clip, "clip '" + name + "'"));
    } catch (const Fault& fault) {
        error = "animation clips: " + fault.text;
        return false;
    }
    // Appended: entries the caller already had in `out` stay in front.
    for (auto& entry : read) out.push_back(std::move(entry));
    return true;
}

}  // namespace tierfall::engine
