/*
 * Holds the piece, countdown and floating text animations as plain data: tracks of timed values,
 * grouped into named clips and added to a player. Tracks find their nodes by path, so the animated
 * tree needs matching names such as Body, Body/Flash, ReadyLight, Countdown and Text. A clip
 * changes only the properties it has tracks for, so what one clip leaves behind matters to the
 * next.
 */
#include "view/run/clips.hpp"

namespace tierfall::view::run {

using engine::Color;
using engine::Vec2;

// Every key gets the same transition and easing; a track that needs them to differ between keys
// has to be built by hand.
engine::PropertyTrack track(std::string path, std::initializer_list<std::pair<double, engine::Value>> keys,
                            engine::Transition trans, engine::Ease ease) {
    engine::PropertyTrack t;
    t.path = std::move(path);
    for (const auto& [time, value] : keys) t.keys.push_back({time, value, trans, ease});
    return t;
}

engine::AnimationClip clip(double length, std::vector<engine::PropertyTrack> tracks, bool loop) {
    engine::AnimationClip c;
    c.length = length;
    c.loop = loop;
    c.tracks = std::move(tracks);
    return c;
}

namespace {

const Color kOpaque{1, 1, 1, 1};
const Color kClear{1, 1, 1, 0};

// A single key at time 0 makes a track that sets a value instead of moving it.
engine::PropertyTrack rest_scale() { return track("Body:scale", {{0, Vec2{1, 1}}}); }
engine::PropertyTrack rest_offset() { return track("Body:position", {{0, Vec2{0, 0}}}); }

// Ends with the body at scale 0 and fully clear, so the piece stays unseen until another clip
// restores both. The flash is over at 0.2 s, before the body is gone at 0.35 s.
engine::AnimationClip die(bool flash) {
    std::vector<engine::PropertyTrack> tracks{
        track("Body:scale", {{0, Vec2{1, 1}}, {0.1, Vec2{1.15f, 1.15f}}, {0.35, Vec2{0, 0}}}, engine::Transition::Back,
              engine::Ease::In),
        track("Body:modulate", {{0, kOpaque}, {0.35, kClear}})};
    if (flash) tracks.push_back(track("Body/Flash:modulate:a", {{0, 0.9f}, {0.2, 0.0f}}));
    return clip(0.35, std::move(tracks));
}

// The body hops 28 units up by 0.1 s and is back at its resting place and size by 0.3 s, so no
// reset is needed after it. The flash peaks at 0.08 s, just before the top of the hop.
engine::AnimationClip attack(bool flash) {
    std::vector<engine::PropertyTrack> tracks{
        track("Body:position", {{0, Vec2{0, 0}}, {0.1, Vec2{0, -28}}, {0.3, Vec2{0, 0}}}),
        track("Body:scale", {{0, Vec2{1, 1}}, {0.1, Vec2{1.12f, 1.12f}}, {0.3, Vec2{1, 1}}})};
    if (flash) tracks.push_back(track("Body/Flash:modulate:a", {{0, 0.0f}, {0.08, 0.6f}, {0.25, 0.0f}}));
    return clip(0.3, std::move(tracks));
}

}  // namespace

void add_piece_clips(engine::AnimationPlayer& player) {
    // The full resting pose, with a length of 0: scale, offset, colour and flash are all set,
    // whichever clip was cut short before.
    player.add_clip("RESET", clip(0, {rest_scale(), rest_offset(), track("Body:modulate", {{0, kOpaque}}),
                                      track("Body/Flash:modulate:a", {{0, 0.0f}})}));
    // The opaque key is needed because Die leaves the body clear; without it a reused piece would
    // grow back unseen. Back with Out carries the scale a little past 1 before it settles.
    player.add_clip("Spawn", clip(0.3, {track("Body:scale", {{0, Vec2{0, 0}}, {0.3, Vec2{1, 1}}},
                                              engine::Transition::Back, engine::Ease::Out),
                                        track("Body:modulate", {{0, kOpaque}})}));
    player.add_clip("Morph", clip(0.25, {track("Body:scale", {{0, Vec2{1, 1}}, {0.1, Vec2{1.2f, 1.2f}},
                                                              {0.25, Vec2{1, 1}}})}));
    // Unlike RESET, this leaves the flash alone.
    player.add_clip("Idle", clip(0, {rest_scale(), rest_offset(), track("Body:modulate", {{0, kOpaque}})}));
    player.add_clip("Die", die(true));
    player.add_clip("Die_noflash", die(false));
    player.add_clip("Attack", attack(true));
    player.add_clip("Attack_noflash", attack(false));
}

void add_piece_extra_clips(engine::AnimationPlayer& player) {
    player.add_clip("Flash", clip(0.25, {track("Body/Flash:modulate:a", {{0, 0.8f}, {0.25, 0.0f}})}));
    // The first and last keys are both 1.0, so the loop repeats without a jump in brightness.
    player.add_clip("Ready", clip(1.0, {track("ReadyLight:modulate:a", {{0, 1.0f}, {0.5, 0.35f}, {1.0, 1.0f}},
                                              engine::Transition::Quad, engine::Ease::InOut)},
                                  true));
    // Puts the light out after Ready. add_piece_clips also registers an Idle, with body tracks, so
    // the two sets share a name if given to one player.
    player.add_clip("Idle", clip(0, {track("ReadyLight:modulate:a", {{0, 0.0f}})}));
}

void add_countdown_clips(engine::AnimationPlayer& player) {
    // Setting alpha to 1 undoes an earlier HideCountdown, which ends at 0.
    player.add_clip("ShowCountdown",
                    clip(0.25, {track("Countdown:scale", {{0, Vec2{1.5f, 1.5f}}, {0.25, Vec2{1, 1}}}),
                                track("Countdown:modulate:a", {{0, 1.0f}})}));
    // Starts gold and ends white and opaque, so later clips that set only the alpha show the plain
    // colour again.
    player.add_clip("CompleteCountdown",
                    clip(0.45, {track("Countdown:scale", {{0, Vec2{1, 1}}, {0.2, Vec2{1.8f, 1.8f}}, {0.45, Vec2{1, 1}}}),
                                track("Countdown:modulate", {{0, Color{1, 0.85f, 0.2f, 1}}, {0.45, kOpaque}})}));
    player.add_clip("ShowPersistent",
                    clip(0.3, {track("Countdown:scale", {{0, Vec2{1.6f, 1.6f}}, {0.3, Vec2{1, 1}}}),
                               track("Countdown:modulate", {{0, Color{1, 0.85f, 0.2f, 1}}, {0.3, kOpaque}})}));
    player.add_clip("Persistent", clip(0.2, {track("Countdown:scale", {{0, Vec2{1.25f, 1.25f}}, {0.2, Vec2{1, 1}}}),
                                             track("Countdown:modulate:a", {{0, 1.0f}})}));
    player.add_clip("HideCountdown", clip(0.2, {track("Countdown:modulate:a", {{0, 1.0f}, {0.2, 0.0f}})}));
}

void add_text_clips(engine::AnimationPlayer& player) {
    // The text rises 40 units over the second, stays opaque for the first 0.7 s and fades in the
    // last 0.3 s.
    player.add_clip("Show", clip(1.0, {track("Text:position", {{0, Vec2{0, -40}}, {1.0, Vec2{0, -80}}}),
                                       track("Text:modulate:a", {{0, 1.0f}, {0.7, 1.0f}, {1.0, 0.0f}})}));
    // The same rise and fade, with a start at 1.3 times the size that settles within 0.2 s to set
    // a modified value apart.
    player.add_clip("ShowModified",
                    clip(1.0, {track("Text:position", {{0, Vec2{0, -40}}, {1.0, Vec2{0, -80}}}),
                               track("Text:scale", {{0, Vec2{1.3f, 1.3f}}, {0.2, Vec2{1, 1}}}),
                               track("Text:modulate:a", {{0, 1.0f}, {0.7, 1.0f}, {1.0, 0.0f}})}));
}

}  // namespace tierfall::view::run
