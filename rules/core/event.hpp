// One game event: the unit of work of the event runner.
//
// Every counted player action, every reaction of a piece, card, persistent or enemy, and every
// phase of a turn is an Event. When it is queued every listener sees it once and may change it,
// cancel it or queue further events around it; when it reaches the head of the list the performer
// of its type carries it out. The record is a plain value with public fields; events are always
// shared (`EventPtr`) so that anchors and causes can refer to them by identity.
#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "rules/core/board_index.hpp"
#include "base/handle.hpp"

namespace tierfall {

class Token;       // a piece (rules/core/token.hpp)
class Persistent;  // a Token beside the board
class Enemy;       // one enemy of the row (rules/enemies)

// What an event does; chooses its performer. Members are compared by identity only and never
// stored, so their order carries no data. `real_turn_end`, `enemy`, `created`, `power` and
// `select_ability` are never raised by the run core; they exist for the abilities that test them.
enum class TYPES : std::uint8_t {
    create,
    craft,
    place,
    merge,
    appear,
    transform,
    destroy,
    support,
    remove,
    attack,
    consume,
    combine,
    trigger,
    turn_end,
    real_turn_end,
    turn_start,
    action_end,
    effect,
    action_start,
    wave_end,
    buff,
    spawn,
    nil,
    enemy,
    created,
    kill,
    callback,
    post_attack,
    power,
    animate,
    practice,
    infect,
    select,
    upgrade,
    research,
    summon,
    game_end,
    select_ability,
    nothing,
    post_create,
    future,
    change_card,
    place_effect,
    wave_start,
};
inline constexpr std::size_t kTypeCount = static_cast<std::size_t>(TYPES::wave_start) + 1;

// Who or what raised an event; listeners and performers test it. `duplicate` marks a copy made to
// repeat an event: no listener repeats a copy again.
enum class SOURCE_TYPES : std::uint8_t {
    appear,
    passive,
    destroyed,
    user,
    comp,
    duplicate,
    merge,
    support,
    consume,
    countdown,
    persistent,
    death,
    trigger,
    create,
    enemy,
    absorb,
};
inline constexpr std::size_t kSourceTypeCount = static_cast<std::size_t>(SOURCE_TYPES::absorb) + 1;

// Which hook a `trigger` event fires on its piece.
enum class TRIGGER_TYPES : std::uint8_t {
    appear,
    destroy,
    passive,
    consume,
    countdown,
    created,
    awake,
    exhaust,
    all,
    max_countdown,
    complete_countdown,
    attack,
    support,
    absorb,
};
inline constexpr std::size_t kTriggerTypeCount = static_cast<std::size_t>(TRIGGER_TYPES::absorb) + 1;

// Which stat a `buff` event changes.
enum class BUFF_TYPES : std::uint8_t {
    damage,
    level_up,
    level_up_9,
    permanent_damage,
    base_damage,
    multistrike,
    permanent_multistrike,
    permanent_base_multistrike,
    base_power,
    targets,
};
inline constexpr std::size_t kBuffTypeCount = static_cast<std::size_t>(BUFF_TYPES::targets) + 1;

// Member names as written in the code, for the console, the scenario driver and test output.
std::string_view to_string(TYPES type);
std::string_view to_string(SOURCE_TYPES source_type);
std::string_view to_string(TRIGGER_TYPES trigger_type);
std::string_view to_string(BUFF_TYPES buff_type);

// The spawner as a subject: it stands for the token it holds. There is one spawner per run.
struct SpawnerSubject {
    bool operator==(const SpawnerSubject&) const = default;
};

// What an event's subject fields hold: nothing, a piece, a persistent, an enemy, the spawner, a
// name, a whole number, a flag, a trigger or buff kind, or a list of subjects. Objects are held by
// handle, so a subject never keeps a freed object alive or points at it.
//
// A persistent may be held under either piece alternative (it is a Token); `is_piece` covers both.
class Subject {
public:
    using List = std::vector<Subject>;
    using Value = std::variant<std::monostate, Handle<Token>, Handle<Persistent>, Handle<Enemy>,
                               SpawnerSubject, std::string, std::int64_t, bool, TRIGGER_TYPES,
                               BUFF_TYPES, List>;

    Subject() = default;
    Subject(std::nullptr_t) {}
    Subject(bool flag) : value_(flag) {}
    template <std::integral N>
        requires(!std::same_as<N, bool>)
    Subject(N number) : value_(static_cast<std::int64_t>(number)) {}
    Subject(const char* name) : value_(name ? std::string(name) : std::string()) {}
    Subject(std::string name) : value_(std::move(name)) {}
    Subject(std::string_view name) : value_(std::string(name)) {}
    Subject(Handle<Token> piece) : value_(std::move(piece)) {}
    Subject(Handle<Persistent> persistent) : value_(std::move(persistent)) {}
    Subject(Handle<Enemy> enemy) : value_(std::move(enemy)) {}
    // A run-owned object: kept by handle under the alternative of its class.
    template <typename T>
    Subject(const std::shared_ptr<T>& object) : value_(handle_value(object)) {}
    Subject(SpawnerSubject spawner) : value_(spawner) {}
    Subject(TRIGGER_TYPES trigger_type) : value_(trigger_type) {}
    Subject(BUFF_TYPES buff_type) : value_(buff_type) {}
    Subject(List list) : value_(std::move(list)) {}

    const Value& value() const { return value_; }
    template <typename T>
    bool holds() const {
        return std::holds_alternative<T>(value_);
    }

    bool is_none() const { return holds<std::monostate>(); }
    // A piece or a persistent (the latter is a Token too).
    bool is_piece() const { return holds<Handle<Token>>() || holds<Handle<Persistent>>(); }
    bool is_spawner() const { return holds<SpawnerSubject>(); }

    // The held handle of that kind, or an empty handle.
    Handle<Token> token() const { return get_or<Handle<Token>>(); }
    Handle<Persistent> persistent() const { return get_or<Handle<Persistent>>(); }
    Handle<Enemy> enemy() const { return get_or<Handle<Enemy>>(); }

    const std::string* name() const { return std::get_if<std::string>(&value_); }
    std::optional<std::int64_t> number() const { return get_opt<std::int64_t>(); }
    std::optional<bool> flag() const { return get_opt<bool>(); }
    // True only for the flag true.
    bool is_true() const { return flag().value_or(false); }
    std::optional<TRIGGER_TYPES> trigger_type() const { return get_opt<TRIGGER_TYPES>(); }
    std::optional<BUFF_TYPES> buff_type() const { return get_opt<BUFF_TYPES>(); }
    const List* list() const { return std::get_if<List>(&value_); }

    // Same alternative and same value; objects compare by identity.
    bool operator==(const Subject& other) const { return value_ == other.value_; }

private:
    template <typename T>
    static Value handle_value(const std::shared_ptr<T>& object) {
        // Exact classes first: they may still be incomplete where the subject is set.
        if constexpr (std::is_same_v<T, Token>) {
            return Handle<Token>(object);
        } else if constexpr (std::is_same_v<T, Persistent>) {
            return Handle<Persistent>(object);
        } else if constexpr (std::is_same_v<T, Enemy>) {
            return Handle<Enemy>(object);
        } else if constexpr (std::is_base_of_v<Persistent, T>) {
            return Handle<Persistent>(object);
        } else if constexpr (std::is_base_of_v<Enemy, T>) {
            return Handle<Enemy>(object);
        } else {
            static_assert(std::is_base_of_v<Token, T>, "a subject holds pieces, persistents or enemies");
            return Handle<Token>(object);
        }
    }
    template <typename T>
    T get_or() const {
        const T* held = std::get_if<T>(&value_);
        return held ? *held : T();
    }
    template <typename T>
    std::optional<T> get_opt() const {
        const T* held = std::get_if<T>(&value_);
        return held ? std::optional<T>(*held) : std::nullopt;
    }

    Value value_;
};

// The enemy places an attack or infection aims at, 0 being the front place: [0] the front enemy,
// [0, 1, 2, 3] every enemy, [-1] one at random, [-2] the rearmost. A copy refers to the same list
// (a cloned event shares its targets with the original); assigning a new list replaces it for
// this holder only.
//
// Most events never aim: the front-enemy list of a new holder is made only when it is first
// shared or changed, and until then reads as the one constant [0].
class SharedTargets {
public:
    SharedTargets() = default;
    SharedTargets(std::initializer_list<int> places) : list_(std::make_shared<std::vector<int>>(places)) {}
    SharedTargets(std::vector<int> places) : list_(std::make_shared<std::vector<int>>(std::move(places))) {}
    SharedTargets(const SharedTargets& other) : list_(other.list()) {}
    SharedTargets(SharedTargets&& other) noexcept = default;
    SharedTargets& operator=(const SharedTargets& other) {
        list_ = other.list();
        return *this;
    }
    SharedTargets& operator=(SharedTargets&& other) noexcept = default;
    ~SharedTargets() = default;

    std::vector<int>& operator*() const { return *list(); }
    std::vector<int>* operator->() const { return list().get(); }
    const std::vector<int>& places() const { return list_ ? *list_ : front(); }
    bool shares_with(const SharedTargets& other) const { return list() == other.list(); }

private:
    static const std::vector<int>& front() {
        static const std::vector<int> places{0};
        return places;
    }
    const std::shared_ptr<std::vector<int>>& list() const {
        if (!list_) list_ = std::make_shared<std::vector<int>>(1, 0);
        return list_;
    }

    mutable std::shared_ptr<std::vector<int>> list_;
};

struct Event;
using EventPtr = std::shared_ptr<Event>;

struct Event {
    Event(SOURCE_TYPES source_type, TYPES type) : _type(type), _source_type(source_type) {}

    TYPES _type;
    SOURCE_TYPES _source_type;
    // The main subject: as a rule the piece acted on, or the spawner; see the performer of each type.
    Subject _primary;
    Subject _secondary;
    Subject _tertiary;
    // The type's parameter: a name to create, a trigger or buff kind, a projectile name, a flag ...
    Subject _payload;
    // The amount: damage per hit, buff amount, points, countdown steps. None when not given.
    std::optional<std::int64_t> _damage;
    SharedTargets _targets;
    BoardIndex _index = BoardIndex::none();
    // How many times the runner performs the event; 0 or less drops it unperformed.
    int _quantity = 1;
    // The piece, persistent or enemy that raised the event; none for the phase events.
    Subject _source_token;
    // The event that caused this one (passive and countdown triggers, post_attack).
    EventPtr _secondary_event;
    // An already translated text the source shows when the event is performed; empty for none.
    std::string _text;
    // For triggers: the hook runs even on a piece that is already dead.
    bool _force = false;
    bool _animate = true;
    // False: the runner collects the performance and starts it together with its neighbours.
    bool _wait = true;
    // False cancels the event.
    bool _active = true;
    // An event queued in front goes behind the leading events that carry this flag.
    bool _no_overtake = false;

    // A new event of the same source type and type sharing the subjects, the cause and the very
    // target list. `_wait` and `_no_overtake` are not copied: the copy waits and may be overtaken.
    EventPtr clone() const;
};

inline EventPtr make_event(SOURCE_TYPES source_type, TYPES type) {
    return std::make_shared<Event>(source_type, type);
}

}  // namespace tierfall
