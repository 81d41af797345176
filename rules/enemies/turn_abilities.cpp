// Enemy abilities that act at every turn end (or turn start) of their carrier. The enemy turn
// runs each enemy's pass front to back and the event list out after each enemy; an ability
// added during a pass lands at the end of the list and acts in the same pass. Those that change
// their carrier put it to sleep for the rest of the pass, and the abilities that attack do
// nothing while it sleeps.
#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "rules/core/registry.hpp"
#include "rules/core/run_context.hpp"
#include "rules/core/token.hpp"
#include "rules/enemies/enemies_holder.hpp"
#include "rules/enemies/enemy.hpp"
#include "rules/enemies/enemy_ability.hpp"
#include "rules/enemies/enemy_ability_helpers.hpp"
#include "rules/enemies/enemy_catalogue.hpp"
#include "rules/enemies/enemy_run_seam.hpp"
#include "rules/enemies/row_moves.hpp"
#include "rules/info/info_definitions.hpp"

namespace tierfall {

namespace {

using Tag = ENEMY_TAG_TYPES;

// What burns: the kind the fire abilities turn pieces into and set on empty cells.
constexpr std::string_view kFire = "Fire";

// Half the starting health, rounded up.
std::int64_t half_up(std::int64_t starting_health) { return starting_health / 2 + starting_health % 2; }

// A buff event from the carrier on a piece, queued at the end.
void queue_level_change(RunContext& window, Enemy& carrier, SOURCE_TYPES source_type, const Subject& piece,
                        std::int64_t tiers, bool down) {
    EventPtr level = make_event(source_type, TYPES::buff);
    level->_primary = piece;
    level->_payload = BUFF_TYPES::level_up;
    level->_damage = tiers;
    if (down) level->_secondary = true;
    level->_source_token = enemy_subject(carrier);
    window.add_event({level}, InsertAt::end());
}

}  // namespace

// At every turn end the spawner's piece is set on fire, and the player's queued actions are
// dropped.
class Candle final : public TaggedEnemyAbility {
public:
    Candle() : TaggedEnemyAbility({Tag::turn_end}) {}

    void turn_end(Enemy& carrier) override {
        RunContext* window = carrier.content_window();
        if (!window) return;
        carrier.act_animation(false);
        throw_projectile(carrier, kFire, {FlightTarget{SpawnerSubject{}}});
        EventPtr burn = make_event(SOURCE_TYPES::appear, TYPES::transform);
        burn->_primary = SpawnerSubject{};
        burn->_secondary = std::string(kFire);
        burn->_animate = false;
        burn->_source_token = enemy_subject(carrier);
        window->add_event({burn}, InsertAt::end());
        window->pieces().clear_queue();
    }
};
REGISTER_ENEMY_ABILITY("Candle", Candle)

// At every turn end the carrier gains half its starting health (rounded up), even past it.
class CannedSoup final : public TaggedEnemyAbility {
public:
    CannedSoup() : TaggedEnemyAbility({Tag::turn_end}) {}

    void turn_end(Enemy& carrier) override {
        RunContext* window = carrier.content_window();
        if (!window) return;
        const std::int64_t gain = half_up(carrier._starting_health);
        carrier.act_animation(false);
        window->records().value_log("buff", gain, enemy_subject(carrier), enemy_subject(carrier));
        throw_projectile(carrier, "CannedSoup", carrier);
        heal_enemy(carrier, gain);
        carrier.act_animation(false);
    }

    std::string get_description(Enemy& carrier) override {
        return fill_power(EnemyAbility::get_description(carrier), half_up(carrier._starting_health));
    }
};
REGISTER_ENEMY_ABILITY("CannedSoup", CannedSoup)

// At every turn end with room in the row, a T-Rex of 52 health hatches into the first free place;
// it is a boss when the carrier is one.
class Egg final : public TaggedEnemyAbility {
public:
    static constexpr std::int64_t kHatchlingHealth = 52;
    Egg() : TaggedEnemyAbility({Tag::turn_end}) {}

    void turn_end(Enemy& carrier) override {
        RunContext* window = carrier.content_window();
        if (!window) return;
        const int place = first_free_place(*window);
        if (place >= EnemiesHolder::kPlaces) return;
        carrier.act_animation(false);
        throw_projectile(carrier, "Egg", {row_place(place)});
        SpawnOptions hatch;
        hatch.custom_health = kHatchlingHealth;
        hatch.spawn_indicator = SPAWN_INDICATOR::special;
        const std::shared_ptr<Enemy> rex = window->enemy_row().spawn_enemy("T-Rex", hatch);
        if (!rex) return;
        rex->_is_boss = carrier._is_boss;
        window->records().general_log("create", enemy_subject(carrier), Subject(rex->_local_name));
    }
};
REGISTER_ENEMY_ABILITY("Egg", Egg)

// At every turn end one random piece that is not burning yet is turned into Fire; when every
// piece burns (or there is none), a Fire is set on a random empty cell. A board full of Fire is
// left alone.
class FireBreath final : public TaggedEnemyAbility {
public:
    FireBreath() : TaggedEnemyAbility({Tag::turn_end, Tag::ready}) {}

    void turn_end(Enemy& carrier) override {
        RunContext* window = carrier.content_window();
        if (!window) return;
        carrier.act_animation(false);
        std::vector<std::shared_ptr<Token>> pieces = board_pieces(*window, true);
        window->random().shuffle(pieces);
        const auto unburnt = std::find_if(pieces.begin(), pieces.end(), [](const std::shared_ptr<Token>& piece) {
            return piece->_token_name != kFire;
        });
        if (unburnt != pieces.end()) {
            const Subject piece = (*unburnt)->as_subject();
            throw_projectile(carrier, kFire, {FlightTarget{piece}});
            window->pieces().transform_token(piece, Subject(kFire), enemy_subject(carrier));
            return;
        }
        const std::optional<BoardIndex> cell = window->pieces().random_empty_cell();
        if (!cell) return;
        FlightTarget landing;
        landing.cell = *cell;
        throw_projectile(carrier, kFire, {landing});
        window->pieces().create_token(Subject(kFire), *cell, true);
    }
};
REGISTER_ENEMY_ABILITY("FireBreath", FireBreath)

// At every turn end, a hurt carrier heals back to its starting health.
class Pill final : public TaggedEnemyAbility {
public:
    Pill() : TaggedEnemyAbility({Tag::turn_end}) {}

    void turn_end(Enemy& carrier) override {
        RunContext* window = carrier.content_window();
        if (!window || carrier._health <= 0 || carrier._health >= carrier._starting_health) return;
        window->records().value_log("buff", carrier._starting_health - carrier._health, enemy_subject(carrier),
                                    enemy_subject(carrier));
        throw_projectile(carrier, "Pill", carrier);
        carrier.act();
        carrier.change_health(carrier._starting_health);
    }
};
REGISTER_ENEMY_ABILITY("Pill", Pill)

// At its first turn end, one of the highest-tier pieces (tiers 1 to 8; foods and ingredients left
// out) goes down a tier; then the plunger is gone, whether it found one or not.
class Plunger final : public TaggedEnemyAbility {
public:
    Plunger() : TaggedEnemyAbility({Tag::turn_end, Tag::ready}) {}

    void turn_end(Enemy& carrier) override {
        RunContext* window = carrier.content_window();
        if (!window) return;
        std::vector<std::shared_ptr<Token>> pieces = board_pieces(*window, false);
        window->random().shuffle(pieces);
        std::shared_ptr<Token> highest;
        for (const std::shared_ptr<Token>& piece : pieces)
            if (piece->_tier >= 1 && piece->_tier <= 8 && (!highest || piece->_tier > highest->_tier)) highest = piece;
        if (highest) {
            queue_level_change(*window, carrier, SOURCE_TYPES::enemy, highest->as_subject(), 1, true);
            carrier.act_animation(true);
        }
        switch_off();
    }
};
REGISTER_ENEMY_ABILITY("Plunger", Plunger)

// Awake, the carrier takes a heart at its turn end; then every Razor in the row is used up, so of
// the Piranhas standing only the first to act attacks, once.
class Razor final : public TaggedEnemyAbility {
public:
    Razor() : TaggedEnemyAbility({Tag::turn_end, Tag::ready}) {}

    void turn_end(Enemy& carrier) override {
        RunContext* window = carrier.content_window();
        if (!window || carrier.sleeping) return;
        carrier.attack();
        const EnemyRunSeam* run = carrier.run();
        if (run && run->is_finished() && !run->is_won()) return;
        std::vector<std::shared_ptr<Enemy>> holders = window->enemy_row().living_enemies();
        const std::shared_ptr<Enemy> self = carrier.weak_from_this().lock();
        if (self && std::find(holders.begin(), holders.end(), self) == holders.end()) holders.push_back(self);
        for (const std::shared_ptr<Enemy>& holder : holders) {
            bool blunted = false;
            for (const Enemy::NodePtr& node : holder->_abilities) {
                if (!node->active() || node->name() != "Razor") continue;
                node->activate(false);
                blunted = true;
            }
            if (blunted) holder->act_animation(true);
        }
    }
};
REGISTER_ENEMY_ABILITY("Razor", Razor)

// Awake, the carrier strikes for 5 hearts at its turn end.
class Sword final : public TaggedEnemyAbility {
public:
    static constexpr int kHearts = 5;
    Sword() : TaggedEnemyAbility({Tag::turn_end, Tag::ready}) {}

    void turn_end(Enemy& carrier) override {
        if (!carrier.sleeping) carrier.attack(true, kHearts);
    }
};
REGISTER_ENEMY_ABILITY("Sword", Sword)

// At every turn start the carrier rolls behind the enemies standing behind it.
class Rock final : public TaggedEnemyAbility {
public:
    Rock() : TaggedEnemyAbility({Tag::turn_start}) {}

    void turn_start(Enemy& carrier) override {
        if (RunContext* window = carrier.content_window()) move_behind_followers(window->enemy_row(), carrier);
    }
};
REGISTER_ENEMY_ABILITY("Rock", Rock)

// At arrival and every turn end, up to two random cells without an effect are marked (a piece
// arriving on a mark costs the player a heart). The carrier remembers every cell it marked;
// when it dies, loses its abilities or runs away, whatever effect stands on those cells ends.
class Sigil final : public TaggedEnemyAbility {
public:
    static inline const std::string kKey = "Sigil";
    static constexpr std::size_t kMarks = 2;
    Sigil() : TaggedEnemyAbility({Tag::turn_end, Tag::spawn, Tag::death, Tag::remove, Tag::ready}) {}

    void spawn(Enemy& carrier) override { mark(carrier); }
    void turn_end(Enemy& carrier) override { mark(carrier); }
    void death(Enemy& carrier) override { unmark(carrier); }
    void remove(Enemy& carrier) override { unmark(carrier); }
    void runaway(Enemy& carrier) override { unmark(carrier); }

private:
    static void mark(Enemy& carrier) {
        RunContext* window = carrier.content_window();
        if (!window) return;
        std::vector<BoardIndex> cells = window->pieces().cells_without_effect();
        window->random().shuffle(cells);
        if (cells.size() > kMarks) cells.resize(kMarks);
        for (const BoardIndex cell : cells) {
            carrier.act_animation(false);
            FlightTarget landing;
            landing.cell = cell;
            throw_projectile(carrier, "Mark", {landing});
            if (window->pieces().add_effect(Effect::TYPES::Mark, cell)) add_enemy_cell(carrier, kKey, cell);
        }
    }
    static void unmark(Enemy& carrier) {
        RunContext* window = carrier.content_window();
        if (!window) return;
        for (const BoardIndex cell : enemy_cells(carrier, kKey)) window->pieces().remove_effect(cell);
    }
};
REGISTER_ENEMY_ABILITY("Sigil", Sigil)

// The Djinn's three wishes, one at each turn end: two Top Hats; then the second wish drawn when
// it came (No Littering, two Vests, Canned Soup or Polarity); then a Sword, after which it has
// none left. The wishes left show on the icon.
class Wishes final : public TaggedEnemyAbility {
public:
    static inline const std::string kKey = "Wishes";
    static inline const std::string kSecondKey = "SecondWish";
    static constexpr std::int64_t kWishes = 3;

    struct SecondWish {
        std::string_view ability;
        int copies = 1;
    };
    static constexpr std::array<SecondWish, 4> kSecondWishes = {{
        {"NoLittering", 1},
        {"Vest", 2},
        {"CannedSoup", 1},
        {"Polarity", 1},
    }};

    Wishes() : TaggedEnemyAbility({Tag::turn_end}) {}

    void setup(EnemyAbilityNode& node) override {
        TaggedEnemyAbility::setup(node);
        Enemy& carrier = node.enemy();
        const std::int64_t left = enemy_counter(carrier, kKey, kWishes);
        if (EnemyRunSeam* run = carrier.run(); run && !carrier._enemy_info.contains(kSecondKey))
            set_enemy_counter(carrier, kSecondKey,
                              run->random().randi_range(0, static_cast<std::int64_t>(kSecondWishes.size()) - 1));
        node.set_power(left);
    }

    void turn_end(Enemy& carrier) override {
        EnemyRunSeam* run = carrier.run();
        if (!run || !_token_node || carrier.sleeping) return;
        const std::int64_t left = enemy_counter(carrier, kKey, kWishes);
        if (left <= 0) return;
        carrier.act_animation(false);
        throw_projectile(carrier, "Wishes", carrier);
        carrier.act_animation(false);
        // The wishes are told in English in every language.
        if (left >= kWishes) {
            carrier.add_ability("TopHat");
            carrier.add_ability("TopHat");
            run->log("Djinn wishes for 2 Hats", {});
        } else if (left == 2) {
            const SecondWish& wish = second_wish(carrier);
            for (int i = 0; i < wish.copies; ++i) {
                carrier.add_ability(wish.ability);
                run->log("Djinn wishes for " + info::word_capitalised(wish.ability), {});
            }
        } else {
            carrier.add_ability("Sword");
            // The new Sword waits for the next turn end.
            carrier.sleeping = true;
            run->log("Djinn wishes for Sword", {});
            switch_off();
        }
        const std::int64_t now = std::min(left, kWishes) - 1;
        set_enemy_counter(carrier, kKey, now);
        _token_node->set_power(now);
    }

    std::string get_description(Enemy& carrier) override {
        const EnemyRunSeam* run = carrier.run();
        if (!run) return {};
        const auto held = carrier._enemy_info.find(kKey);
        const std::int64_t left = held == carrier._enemy_info.end() ? kWishes : held->second.whole_or(kWishes);
        std::string next;
        if (left >= kWishes) {
            next = "2 " + shown_name(carrier, enemy_ability_key("TopHat"));
        } else if (left == 2) {
            const SecondWish& wish = second_wish(carrier);
            next = std::to_string(wish.copies) + " " +
                   info::word_capitalised(shown_name(carrier, enemy_ability_key(wish.ability)));
        } else if (left == 1) {
            next = shown_name(carrier, enemy_ability_key("Sword"));
        } else {
            next = run->translate("ABILITY_OUT_OF_WISHES");
        }
        return replace_all(EnemyAbility::get_description(carrier), "{X}", next);
    }

private:
    static const SecondWish& second_wish(const Enemy& carrier) {
        const auto held = carrier._enemy_info.find(kSecondKey);
        const std::int64_t row = held == carrier._enemy_info.end() ? 0 : held->second.whole_or(0);
        return kSecondWishes[static_cast<std::size_t>(
            std::clamp<std::int64_t>(row, 0, static_cast<std::int64_t>(kSecondWishes.size()) - 1))];
    }
};
REGISTER_ENEMY_ABILITY("Wishes", Wishes)

// Two turn ends, then the carrier becomes a Dragon two steps up the health sequence, breathing
// fire. The turns left show on the icon.
class DragonWarrior final : public TaggedEnemyAbility {
public:
    // The key the game keeps these turns under.
    static inline const std::string kKey = "Sigil";
    static constexpr std::int64_t kTurns = 2;

    DragonWarrior() : TaggedEnemyAbility({Tag::turn_end}) {}

    void setup(EnemyAbilityNode& node) override {
        TaggedEnemyAbility::setup(node);
        node.set_power(enemy_counter(node.enemy(), kKey, kTurns));
    }

    void turn_end(Enemy& carrier) override {
        if (!_token_node || carrier.sleeping) return;
        if (enemy_counter(carrier, kKey, kTurns) > 1) {
            set_enemy_counter(carrier, kKey, 1);
            _token_node->set_power(1);
            carrier.act_animation(false);
            return;
        }
        set_enemy_counter(carrier, kKey, 0);
        _token_node->set_power(0);
        throw_projectile(carrier, "Transform", carrier);
        const std::optional<std::int64_t> place = fibonacci_position(carrier._starting_health);
        const std::int64_t health = place ? get_fibbonacci(*place + 2) : carrier._starting_health;
        // Takes this ability away with the others: nothing of it may be touched after.
        carrier.remove_all_abilities();
        carrier.setup("Dragon", health, {"FireBreath"}, health);
        carrier.sleeping = true;
        carrier.act_animation(false);
    }

    // Told in English in every language.
    std::string get_description(Enemy& carrier) override {
        const auto held = carrier._enemy_info.find(kKey);
        const std::int64_t left = held == carrier._enemy_info.end() ? kTurns : held->second.whole_or(kTurns);
        return "After " + std::to_string(left) + " turns transform into a Dragon";
    }
};
REGISTER_ENEMY_ABILITY("DragonWarrior", DragonWarrior)

}  // namespace tierfall
