// The bad daily modifiers Bad_16 to Bad_30: what the day's bad luck does to the market, the
// enemies that arrive and die, the attacks and the pieces on the board.
#include <algorithm>
#include <any>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/random.hpp"
#include "rules/core/board.hpp"
#include "rules/core/event.hpp"
#include "rules/core/extra_data.hpp"
#include "rules/core/registry.hpp"
#include "rules/core/run_context.hpp"
#include "rules/core/token.hpp"
#include "rules/enemies/enemies_holder.hpp"
#include "rules/enemies/enemy.hpp"
#include "rules/enemies/enemy_run_seam.hpp"
#include "rules/market/market.hpp"
#include "rules/persistents/daily_modifier.hpp"
#include "rules/tokens/appear_events.hpp"
#include "rules/tokens/kind_helpers.hpp"

namespace tierfall {
namespace {

using T = TAG_TYPES;
using Arrival = std::pair<std::shared_ptr<Enemy>, SPAWN_INDICATOR>;

bool is_type(const EventPtr& event, TYPES type) { return event && event->_active && event->_type == type; }

// The turn that ends is the wave's last one: nothing is left to send, and the run is not in its
// final stage.
bool wave_sent_out(const RunContext& run) {
    return run.records().enemies_to_send() == 0 && !run.records().is_endgame();
}

// The wave number as the modifiers that grow with the waves read it: 1 outside a run and before
// the first wave.
Stat wave_number(const Token& modifier) {
    const RunContext* run = modifier.run();
    return run ? std::max<Stat>(run->records().wave(), 1) : 1;
}

// A special arrival of the kind at a place of the row, logged as the daily's creation; nothing
// arrives into a full row. The newcomer, or null.
std::shared_ptr<Enemy> call_in(RunContext& run, std::string_view kind, int place, std::int64_t health) {
    SpawnOptions options;
    options.spawn_place = place;
    options.preferred_index = place;
    options.custom_health = health;
    options.always = false;
    options.spawn_indicator = SPAWN_INDICATOR::special;
    std::shared_ptr<Enemy> newcomer = run.enemy_row().spawn_enemy(kind, options);
    if (newcomer) run.records().general_log("create", DailyAbility::log_source(run), Subject(newcomer));
    return newcomer;
}

// Lizards come as Snails and Sharks as Evil Monkeys.
void force_slow_and_cheeky(DailySetup& setup) {
    setup.force_variant("Lizard", "Snail");
    setup.force_variant("Shark", "EvilMonkey");
}

// ---- Bad_16 ---------------------------------------------------------------------------------------

// Every token market offers a single tier, and each of the eight tiers comes up once in every
// eight waves: tiers 1 to 4 first, in a shuffled order, then 5 to 8; each new cycle of eight is
// shuffled afresh. Lizards come as Snails, Sharks as Evil Monkeys, and never a Piranha or a
// Ladybug.
class OneTierMarkets final : public DailyAbility {
public:
    // It also hears the reroll button, so that a market continued from a saved run rerolls from
    // its one tier too: the market does not keep that tier in the save.
    static constexpr KindDef kDef = daily_def("Bad_16", {T::market_opened, T::reroll});
    static constexpr std::string_view kOrderKey = "bad_16";
    static constexpr int kTiers = 8;
    static constexpr int kLowTiers = 4;
    OneTierMarkets() : DailyAbility(kDef) {}

    void setup_game(DailySetup& setup) override {
        force_slow_and_cheeky(setup);
        setup.blacklist_enemy("Piranha");
        setup.blacklist_enemy("Ladybug");
    }

    std::any take_action(Token& modifier, const std::any& misc) override {
        RunContext* run = modifier.run();
        if (!run) return {};
        const std::int64_t wave = std::max<std::int64_t>(run->records().wave(), 1);
        const std::size_t index = static_cast<std::size_t>((wave - 1) % kTiers);
        std::vector<int> order = kept_order();
        if (std::any_cast<MarketCards*>(&misc)) {
            run->records().generate_seed("Sixteen" + std::to_string(wave));
            if (order.empty()) order = first_order(run->random());
            if (index == 0 && wave > kTiers - 1) run->random().shuffle(order);
            keep_order(order);
        }
        if (!order.empty()) run->records().set_market_forced_tier(order[index]);
        return {};
    }

private:
    static std::vector<int> first_order(RandomGenerator& random) {
        std::vector<int> low, high;
        for (int tier = 1; tier <= kLowTiers; ++tier) low.push_back(tier);
        for (int tier = kLowTiers + 1; tier <= kTiers; ++tier) high.push_back(tier);
        random.shuffle(low);
        random.shuffle(high);
        low.insert(low.end(), high.begin(), high.end());
        return low;
    }

    // The order kept with the run; none when there is none yet, or when what was kept is not
    // the eight tiers each once (it is built again then).
    std::vector<int> kept_order() const {
        const auto kept = _extra_data.find(std::string(kOrderKey));
        if (kept == _extra_data.end() || !kept->second.list()) return {};
        std::vector<int> order;
        for (const Value& tier : *kept->second.list()) {
            const std::int64_t number = tier.whole_or(0);
            if (number < 1 || number > kTiers || std::ranges::find(order, number) != order.end()) return {};
            order.push_back(static_cast<int>(number));
        }
        return order.size() == kTiers ? order : std::vector<int>{};
    }

    void keep_order(const std::vector<int>& order) {
        Value::List list(order.begin(), order.end());
        _extra_data[std::string(kOrderKey)] = Value(std::move(list));
    }
};

// ---- Bad_17 ---------------------------------------------------------------------------------------

// The run starts with a Boulder in the enemy row.
class StartingBoulder final : public DailyAbility {
public:
    static constexpr KindDef kDef = daily_def("Bad_17", {T::start_game});
    StartingBoulder() : DailyAbility(kDef) {}

protected:
    void started(Token& modifier) override {
        RunContext* run = modifier.run();
        if (!run) return;
        if (const std::shared_ptr<Enemy> boulder = run->enemy_row().spawn_enemy("Boulder", SpawnOptions{}))
            boulder->spawn_abilities();
    }
};

// ---- Bad_18 ---------------------------------------------------------------------------------------

// Every attack hits the front enemy only.
class FrontOnly final : public DailyAbility {
public:
    static constexpr KindDef kDef = daily_def("Bad_18", {T::end_passive});
    FrontOnly() : DailyAbility(kDef) {}

    void event_check(Token&, const EventPtr& event, const InsertAt&) override {
        if (is_type(event, TYPES::attack)) event->_targets = SharedTargets{0};
    }
};

// ---- Bad_19 ---------------------------------------------------------------------------------------

// An enemy killed with exactly its health leaves a Fly in its place, as strong as the enemy was
// when it arrived. Flies leave none.
class ExactKillsFly final : public DailyAbility {
public:
    static constexpr KindDef kDef = daily_def("Bad_19", {T::die_enemy});
    static constexpr std::string_view kFly = "Fly";
    ExactKillsFly() : DailyAbility(kDef) {}

    std::any take_action(Token& modifier, const std::any& misc) override {
        RunContext* run = modifier.run();
        const auto* dead = std::any_cast<std::shared_ptr<Enemy>>(&misc);
        if (!run || !dead || !*dead) return {};
        const Enemy& enemy = **dead;
        if (enemy._name == kFly || enemy._health != 0) return {};
        call_in(*run, kFly, std::max(enemy._index, 0), enemy._starting_health);
        return {};
    }
};

// ---- Bad_20 ---------------------------------------------------------------------------------------

// The first enemy of each wave, unless a boss, brings one more ability from the run's pool
// (never one that hatches, breathes fire or lights candles).
class FirstArrivalGift final : public DailyAbility {
public:
    static constexpr KindDef kDef = daily_def("Bad_20", {T::spawn_enemy});
    static constexpr std::string_view kNever[] = {"Egg", "FireBreath", "Candle"};
    FirstArrivalGift() : DailyAbility(kDef) {}

    std::any take_action(Token& modifier, const std::any& misc) override {
        RunContext* run = modifier.run();
        Enemy* first = arrival_as(misc, SPAWN_INDICATOR::wave_first);
        if (!run || !first) return {};
        std::vector<std::string> pool = run->enemy_row().discovered_abilities();
        std::erase_if(pool, [](const std::string& name) { return std::ranges::find(kNever, name) != std::end(kNever); });
        if (!pool.empty()) first->add_ability(pool[run->random().pick_index(pool.size())]);
        return {};
    }
};

// ---- Bad_21 ---------------------------------------------------------------------------------------

// A Devil sits on the board from the start until wave 8 begins.
class DevilUntilEight final : public DailyAbility {
public:
    static constexpr KindDef kDef = daily_def("Bad_21", {T::start_game, T::end_passive});
    static constexpr std::string_view kDevil = "Devil";
    static constexpr std::int64_t kGoneAtWave = 8;
    DevilUntilEight() : DailyAbility(kDef) {}

    void event_check(Token& modifier, const EventPtr& event, const InsertAt&) override {
        RunContext* run = modifier.run();
        if (!run || !is_type(event, TYPES::wave_start) || run->records().wave() != kGoneAtWave) return;
        std::vector<EventPtr> removals;
        for (const std::shared_ptr<Token>& piece : ordered_tokens(*run)) {
            if (piece->_token_name != kDevil) continue;
            EventPtr remove = make_event(SOURCE_TYPES::persistent, TYPES::remove);
            remove->_primary = piece->as_subject();
            removals.push_back(std::move(remove));
        }
        add_event(modifier, std::move(removals), InsertAt::end());
    }

protected:
    void started(Token& modifier) override {
        RunContext* run = modifier.run();
        if (!run) return;
        const std::optional<BoardIndex> cell = run->pieces().random_empty_cell();
        if (!cell) return;
        run->card_set().create_spawnable(kDevil);
        run->pieces().create_token(Subject(kDevil), *cell, true, false, modifier.as_subject());
    }
};

// ---- Bad_22 ---------------------------------------------------------------------------------------

// At every turn's end the spawner's token falls asleep.
class SleepySpawner final : public DailyAbility {
public:
    static constexpr KindDef kDef = daily_def("Bad_22", {T::end_passive});
    SleepySpawner() : DailyAbility(kDef) {}

    void event_check(Token& modifier, const EventPtr& event, const InsertAt&) override {
        RunContext* run = modifier.run();
        if (!run || !is_type(event, TYPES::turn_end) || !run->pieces().spawner_piece()) return;
        add_event(modifier, {trigger_event(SpawnerSubject{}, TRIGGER_TYPES::exhaust, true, SOURCE_TYPES::enemy)},
                  InsertAt::front());
    }
};

// ---- Bad_23 ---------------------------------------------------------------------------------------

// When the last turn of a wave ends, a random token on the board drops a tier (a tier-1 token
// stays where it is).
class LastTurnDowngrade final : public DailyAbility {
public:
    static constexpr KindDef kDef = daily_def("Bad_23", {T::end_passive});
    LastTurnDowngrade() : DailyAbility(kDef) {}

    void event_check(Token& modifier, const EventPtr& event, const InsertAt&) override {
        RunContext* run = modifier.run();
        if (!run || !is_type(event, TYPES::turn_end) || !wave_sent_out(*run)) return;
        // Only a piece with a tier has one to lose: a spawnable of tier 0 is never drawn.
        std::vector<std::shared_ptr<Token>> tiered = ordered_tokens(*run);
        std::erase_if(tiered, [](const std::shared_ptr<Token>& piece) { return piece->_tier < 1; });
        if (tiered.empty()) return;
        const std::shared_ptr<Token>& drawn = tiered[run->random().pick_index(tiered.size())];
        if (drawn->_tier <= 1) return;
        EventPtr down = buff_event(drawn->as_subject(), BUFF_TYPES::level_up, 1, SOURCE_TYPES::persistent);
        down->_secondary = true;
        add_event(modifier, {std::move(down)}, InsertAt::front());
    }
};

// ---- Bad_24 ---------------------------------------------------------------------------------------

// Each wave a Mark lands on a free cell of the board; the wave's end clears it.
class WaveMark final : public DailyAbility {
public:
    static constexpr KindDef kDef = daily_def("Bad_24", {T::end_passive, T::attack});
    static constexpr std::string_view kMarksKey = "Marks";
    WaveMark() : DailyAbility(kDef) {}

    void event_check(Token& modifier, const EventPtr& event, const InsertAt&) override {
        RunContext* run = modifier.run();
        if (!run) return;
        if (is_type(event, TYPES::wave_start)) mark(modifier, *run);
        else if (is_type(event, TYPES::wave_end)) clear(*run);
    }

private:
    void mark(Token& modifier, RunContext& run) {
        const std::vector<BoardIndex> cells = run.pieces().cells_without_effect();
        if (cells.empty()) return;
        const BoardIndex cell = cells[run.random().pick_index(cells.size())];
        EventPtr place = make_event(SOURCE_TYPES::persistent, TYPES::place_effect);
        place->_payload = std::string(to_string(Effect::TYPES::Mark));
        place->_index = cell;
        add_event(modifier, {std::move(place)}, InsertAt::end());
        Value& marks = _extra_data[std::string(kMarksKey)];
        if (!marks.list()) marks = Value(Value::List{});
        marks.list()->emplace_back(cell);
    }

    // Only a Mark is cleared: an effect that took a spent Mark's cell since stays.
    void clear(RunContext& run) {
        const auto marks = _extra_data.find(std::string(kMarksKey));
        if (marks == _extra_data.end()) return;
        if (const Value::List* cells = marks->second.list())
            for (const Value& kept : *cells)
                if (const BoardIndex* cell = kept.cell(); cell && run.pieces().effect_at(*cell) == Effect::TYPES::Mark)
                    run.pieces().remove_effect(*cell);
        _extra_data.erase(marks);
    }
};

// ---- Bad_25 ---------------------------------------------------------------------------------------

// Lizards come as Snails wearing two more Helmets, Sharks as Evil Monkeys with two more banana
// bunches.
class ArmouredVariants final : public DailyAbility {
public:
    static constexpr KindDef kDef = daily_def("Bad_25", {T::spawn_enemy});
    struct Gift {
        std::string_view kind;
        std::string_view ability;
    };
    static constexpr Gift kGifts[] = {{"Snail", "Helmet"}, {"EvilMonkey", "BananaBunch"}};
    static constexpr int kTimes = 2;
    ArmouredVariants() : DailyAbility(kDef) {}

    void setup_game(DailySetup& setup) override { force_slow_and_cheeky(setup); }

    std::any take_action(Token&, const std::any& misc) override {
        const auto* arrival = std::any_cast<Arrival>(&misc);
        if (!arrival || !arrival->first) return {};
        Enemy& enemy = *arrival->first;
        for (const Gift& gift : kGifts)
            if (enemy._name == gift.kind)
                for (int i = 0; i < kTimes; ++i) enemy.add_ability(gift.ability);
        return {};
    }
};

// ---- Bad_26 ---------------------------------------------------------------------------------------

// At every turn's end a token on a corner is destroyed (any token, while no corner holds one).
class CornerToll final : public DailyAbility {
public:
    static constexpr KindDef kDef = daily_def("Bad_26", {T::end_passive});
    CornerToll() : DailyAbility(kDef) {}

    void event_check(Token& modifier, const EventPtr& event, const InsertAt&) override {
        RunContext* run = modifier.run();
        if (!run || !is_type(event, TYPES::turn_end)) return;
        std::vector<std::shared_ptr<Token>> pieces = ordered_tokens(*run);
        std::vector<std::shared_ptr<Token>> corners;
        for (const std::shared_ptr<Token>& piece : pieces)
            if (Board::is_on_corner(piece->_index)) corners.push_back(piece);
        if (!corners.empty()) pieces = std::move(corners);
        if (pieces.empty()) return;
        Token& drawn = *pieces[run->random().pick_index(pieces.size())];
        add_event(modifier, {destroy_event(drawn, SOURCE_TYPES::persistent)}, InsertAt::front());
    }
};

// ---- Bad_27 and Bad_30 ----------------------------------------------------------------------------

// The tokens a modifier weakens by the wave number: each deals that much less damage. The
// modifier's power reads as the wave number.
bool appears_not_basic(RunContext&, const Token& piece) {
    return piece.has_tag(T::appear) && !is_basic_name(piece._token_name);
}
bool spawner_kind(RunContext& run, const Token& piece) {
    const std::shared_ptr<Token> waiting = run.pieces().spawner_piece();
    return waiting && waiting->_token_name == piece._token_name;
}

struct WaveTollRow {
    KindDef def;
    bool (*weakened)(RunContext& run, const Token& piece);
};
constexpr WaveTollRow kWaveTolls[] = {
    {daily_def("Bad_27", {T::damage_check}), appears_not_basic},
    {daily_def("Bad_30", {T::damage_check}), spawner_kind},
};

template <std::size_t Row>
class WaveToll final : public DailyAbility {
public:
    WaveToll() : DailyAbility(kWaveTolls[Row].def) {}

    Stat get_power(Token& modifier) override { return wave_number(modifier); }

protected:
    std::optional<double> check_change(Token& modifier, const Token& piece, StatKind stat) override {
        RunContext* run = modifier.run();
        if (!run || stat != StatKind::damage || piece.ability_family() != AbilityFamily::token ||
            !kWaveTolls[Row].weakened(*run, piece))
            return std::nullopt;
        return -static_cast<double>(wave_number(modifier));
    }
};
using AppearersWeaken = WaveToll<0>;
using SpawnerKindWeakens = WaveToll<1>;

// ---- Bad_28 ---------------------------------------------------------------------------------------

// When wave 9 is beaten, the temporary buffs of the board's tokens and of the eight set cards are
// gone.
class BuffsReset final : public DailyAbility {
public:
    static constexpr KindDef kDef = daily_def("Bad_28", {T::end_passive});
    static constexpr std::int64_t kWave = 9;
    static constexpr int kTiers = 8;
    BuffsReset() : DailyAbility(kDef) {}

    void event_check(Token& modifier, const EventPtr& event, const InsertAt&) override {
        RunContext* run = modifier.run();
        if (!run || !is_type(event, TYPES::wave_end) || run->records().wave() != kWave) return;
        for (const std::shared_ptr<Token>& piece : ordered_tokens(*run)) {
            piece->reset_temporary_buffs();
            piece->status_check();
        }
        // A card's token keeps its buffs through every other reset: its kind clears them here.
        for (int tier = 1; tier <= kTiers; ++tier)
            if (const std::shared_ptr<Token> card = run->get_token_reference(tier); card && card->_token_ability)
                card->_token_ability->reset_temporary_buffs(*card);
        run->card_set().refresh_descriptions();
        modifier.show_text(run->translate("LABEL_RESET"));
    }
};

// ---- Bad_29 ---------------------------------------------------------------------------------------

// Whenever the enemy row stands empty as the enemies' turn begins, a Spider comes.
class SpiderInTheGap final : public DailyAbility {
public:
    static constexpr KindDef kDef = daily_def("Bad_29", {T::enemy_turn});
    SpiderInTheGap() : DailyAbility(kDef) {}

    std::any take_action(Token& modifier, const std::any&) override {
        RunContext* run = modifier.run();
        if (run && run->enemy_count() == 0) call_in(*run, "Spider", 0, 0);
        return {};
    }
};

}  // namespace
}  // namespace tierfall

REGISTER_DAILY("Bad_16", tierfall::OneTierMarkets)
REGISTER_DAILY("Bad_17", tierfall::StartingBoulder)
REGISTER_DAILY("Bad_18", tierfall::FrontOnly)
REGISTER_DAILY("Bad_19", tierfall::ExactKillsFly)
REGISTER_DAILY("Bad_20", tierfall::FirstArrivalGift)
REGISTER_DAILY("Bad_21", tierfall::DevilUntilEight)
REGISTER_DAILY("Bad_22", tierfall::SleepySpawner)
REGISTER_DAILY("Bad_23", tierfall::LastTurnDowngrade)
REGISTER_DAILY("Bad_24", tierfall::WaveMark)
REGISTER_DAILY("Bad_25", tierfall::ArmouredVariants)
REGISTER_DAILY("Bad_26", tierfall::CornerToll)
REGISTER_DAILY("Bad_27", tierfall::AppearersWeaken)
REGISTER_DAILY("Bad_28", tierfall::BuffsReset)
REGISTER_DAILY("Bad_29", tierfall::SpiderInTheGap)
REGISTER_DAILY("Bad_30", tierfall::SpawnerKindWeakens)
