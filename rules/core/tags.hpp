// The tags of an ability: what a kind, persistent or daily modifier is, and which hooks the run
// calls on it.
//
// Saved runs store an ability's tags as positions in this enumeration, so the members keep
// exactly this order: never insert, remove or reorder one. New tags, if ever needed, go at the end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace tierfall {

enum class TAG_TYPES : std::uint8_t {
    appear,             // 0: placed on the board, its appear hook fires
    destroy,            // 1: destroyed, its destroy hook fires
    passive,            // 2: board pieces listen to every queued event
    support,            // 3: merged onto another piece, its support effect runs
    consumeable,        // 4: a food or drink fed to another piece
    countdown,          // 5: counts down while it listens
    created,            // 6: put on the board by a creation, its created hook fires
    uses,               // 7: the countdown counts uses left
    attack,             // 8: an attacker
    damage_check,       // 9: may change every damage read
    buff,               // 10: a buffer; its power (a food: its damage) is shown
    immovable,          // 11: never the target of a merge
    invincible,         // 12: destroying an active piece fails
    enemy,              // 13: a hostile board piece
    start_game,         // 14: persistents: runs at the start of a run
    start_passive,      // 15: persistents: hear every queued event first
    end_passive,        // 16: listeners whose passive trigger calls no hook; persistents hear last
    spawn_enemy,        // 17: persistents: an enemy spawned
    enemy_death,        // 18: no effect
    market,             // 19: persistents: token offers drawn
    trinket_market,     // 20: persistents: power offers set up
    skipped,            // 21: persistents: the market was skipped
    card_selected,      // 22: persistents: a token card was bought
    market_opened,      // 23: persistents: the market opened with token offers
    nightmare,          // 24: a nightmare
    challenge,          // 25: a challenge rule
    practiced,          // 26: a sport
    researched,         // 27: a pack research
    combineable,        // 28: an ingredient
    die_enemy,          // 29: persistents: an enemy died
    ongoing,            // 30: the set's tier cards of the kind listen too
    enemy_attack,       // 31: persistents: an enemy cost the player health
    untransformable,    // 32: transformations fail
    unexhaustable,      // 33: exhaust triggers leave it active
    destroyer,          // 34: destroys other tokens (helper guide)
    researcher,         // 35: no effect
    trinket,            // 36: a power bought in the market
    attain,             // 37: persistents: runs once when the power is chosen
    ability_selected,   // 38: persistents: a power was chosen
    after_passive,      // 39: persistents: see every event after it was performed
    power_check,        // 40: may change every power read
    board,              // 41: a board persistent
    infect,             // 42: an infecting attacker
    show_buff,          // 43: a food whose stat eye shows its damage even without buff
    emotion,            // 44: an emotion
    daily,              // 45: a daily modifier
    enemy_turn,         // 46: persistents: the enemy turn starts
    take_emotion,       // 47: persistents: an emotion was taken
    absorb,             // 48: an absorber
    replace,            // 49: its tier card is asked before it is replaced
    multistrike_check,  // 50: may change every multistrike read
    wave_end,           // 51: persistents: a wave was beaten
    reroll,             // 52: persistents: the market was rerolled
    notpassiveattack,   // 53: a passive attacker whose attack is not its passive reaction
};

inline constexpr std::size_t kTagCount = 54;
static_assert(static_cast<std::size_t>(TAG_TYPES::notpassiveattack) + 1 == kTagCount);

// An ability's tags in the order they were given (saved runs keep that order), with a mask
// beside them for the test every queued event makes of every listener. The list changes only
// through these members, so the mask always says what the list holds.
class TagList {
public:
    using value_type = TAG_TYPES;
    using const_iterator = std::vector<TAG_TYPES>::const_iterator;
    using iterator = const_iterator;

    TagList() = default;
    TagList(std::initializer_list<TAG_TYPES> tags) : tags_(tags) { remask(); }
    TagList(std::vector<TAG_TYPES> tags) : tags_(std::move(tags)) { remask(); }

    void push_back(TAG_TYPES tag) {
        tags_.push_back(tag);
        mask_ |= bit(tag);
    }
    void reserve(std::size_t size) { tags_.reserve(size); }
    void clear() {
        tags_.clear();
        mask_ = 0;
    }

    bool contains(TAG_TYPES tag) const { return (mask_ & bit(tag)) != 0; }
    // Whether any of the tags of `mask` is held (see `mask_of`).
    bool contains_any(std::uint64_t mask) const { return (mask_ & mask) != 0; }

    const_iterator begin() const { return tags_.begin(); }
    const_iterator end() const { return tags_.end(); }
    std::size_t size() const { return tags_.size(); }
    bool empty() const { return tags_.empty(); }
    TAG_TYPES operator[](std::size_t at) const { return tags_[at]; }
    const std::vector<TAG_TYPES>& list() const { return tags_; }

    bool operator==(const TagList& other) const { return tags_ == other.tags_; }

    static constexpr std::uint64_t bit(TAG_TYPES tag) { return std::uint64_t{1} << static_cast<unsigned>(tag); }

private:
    void remask() {
        mask_ = 0;
        for (TAG_TYPES tag : tags_) mask_ |= bit(tag);
    }

    std::vector<TAG_TYPES> tags_;
    std::uint64_t mask_ = 0;
};
static_assert(kTagCount <= 64, "the tag mask holds every tag");

// The mask of these tags, for `TagList::contains_any`.
constexpr std::uint64_t mask_of(std::initializer_list<TAG_TYPES> tags) {
    std::uint64_t mask = 0;
    for (TAG_TYPES tag : tags) mask |= TagList::bit(tag);
    return mask;
}

// The stored position of a tag.
constexpr int tag_position(TAG_TYPES tag) {
    return static_cast<int>(tag);
}
// The tag stored at a position, or none for a position outside the enumeration.
constexpr std::optional<TAG_TYPES> tag_from_position(std::int64_t position) {
    if (position < 0 || position >= static_cast<std::int64_t>(kTagCount)) return std::nullopt;
    return static_cast<TAG_TYPES>(position);
}

// The member's name as written in the code ("consumeable", "start_passive").
std::string_view to_string(TAG_TYPES tag);
// The member of that name, or none.
std::optional<TAG_TYPES> tag_from_name(std::string_view name);

inline bool has_tag(const TagList& tags, TAG_TYPES tag) {
    return tags.contains(tag);
}
inline bool has_tag(const std::vector<TAG_TYPES>& tags, TAG_TYPES tag) {
    for (TAG_TYPES t : tags)
        if (t == tag) return true;
    return false;
}

}  // namespace tierfall
