// The good daily modifiers "Good_1" to "Good_15": a gift at the start of the run, stronger
// checks, hearts back, softer last arrivals, market rules (also those of "Good_16" and "Good_25")
// and protected high tiers.
#include <algorithm>
#include <any>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "rules/core/event.hpp"
#include "rules/core/kind_def.hpp"
#include "rules/core/registry.hpp"
#include "rules/core/run_context.hpp"
#include "rules/core/token.hpp"
#include "rules/core/token_ability.hpp"
#include "rules/enemies/enemy.hpp"
#include "rules/enemies/enemy_catalogue.hpp"
#include "rules/enemies/enemy_run_seam.hpp"
#include "rules/market/market.hpp"
#include "rules/market/persistent.hpp"
#include "rules/market/persistents_holder.hpp"
#include "rules/persistents/daily_modifier.hpp"
#include "rules/persistents/power.hpp"
#include "rules/tokens/appear_events.hpp"
#include "rules/tokens/kind_helpers.hpp"

namespace tierfall {
namespace {

using T = TAG_TYPES;

// One heart back, in the log as the daily healing the player; nothing at full hearts.
void heal_one(RunContext& run) {
    RunRecords& records = run.records();
    if (records.hearts() >= 4) return;
    records.change_hearts(records.hearts() + 1);
    records.value_log("heal", 1, DailyAbility::log_source(run), DailyAbility::log_player(run));
}

// ---- Good_1 -------------------------------------------------------------------------------------

// The run starts with a random emotion of the run's pool beside the board.
class StartingEmotion final : public DailyAbility {
public:
    static constexpr KindDef kDef = daily_def("Good_1", {T::start_game});
    StartingEmotion() : DailyAbility(kDef) {}

protected:
    void started(Token& modifier) override {
        if (RunContext* run = modifier.run()) run->add_random_emotion();
    }
};

// ---- Good_2, Good_4, Good_15 ---------------------------------------------------------------------

// Stronger checks of some pieces: by the piece's own tier, or by the modifier's power.
struct CheckRow {
    KindDef kind;
    StatKind stat;
    bool (*applies)(const Token& piece);
    bool by_tier = false;
};

bool is_basic_piece(const Token& piece) { return is_basic_name(piece._token_name); }
bool is_lasting_buffer(const Token& piece) { return piece.has_tag(T::buff) && !piece.has_tag(T::consumeable); }
bool is_tier_three(const Token& piece) { return piece._tier == 3; }

constexpr CheckRow kChecks[] = {
    // The basic tokens "One" to "Eight" deal their tier in damage more.
    {daily_def("Good_2", {T::damage_check}), StatKind::damage, is_basic_piece, true},
    // Buffers that are not used up buff by 1 more.
    {daily_def("Good_4", {T::power_check}, 1), StatKind::power, is_lasting_buffer},
    // Tier-3 tokens deal 3 damage more.
    {daily_def("Good_15", {T::damage_check}, 3), StatKind::damage, is_tier_three},
};

template <std::size_t Row>
class CheckModifier final : public DailyAbility {
public:
    CheckModifier() : DailyAbility(kChecks[Row].kind) {}

protected:
    std::optional<double> check_change(Token&, const Token& piece, StatKind stat) override {
        const CheckRow& row = kChecks[Row];
        if (stat != row.stat || !row.applies(piece)) return std::nullopt;
        return static_cast<double>(row.by_tier ? piece._tier : _power);
    }
};

// ---- Good_3 -------------------------------------------------------------------------------------

// Every wave's end gives a heart back, on top of the market's.
class WaveEndHeal final : public DailyAbility {
public:
    static constexpr KindDef kDef = daily_def("Good_3", {T::end_passive});
    WaveEndHeal() : DailyAbility(kDef) {}

    void event_check(Token& modifier, const EventPtr& event, const InsertAt&) override {
        RunContext* run = modifier.run();
        if (run && event && event->_type == TYPES::wave_end) heal_one(*run);
    }
};

// ---- Good_5 -------------------------------------------------------------------------------------

// The last arrival of each wave, unless a boss, comes at the next health of the sequence above
// its own (2 for 1 or less) and carries a Cog.
class GearedLastArrival final : public DailyAbility {
public:
    static constexpr KindDef kDef = daily_def("Good_5", {T::spawn_enemy});
    GearedLastArrival() : DailyAbility(kDef) {}

    std::any take_action(Token&, const std::any& misc) override {
        Enemy* last = arrival_as(misc, SPAWN_INDICATOR::wave_last);
        if (!last) return {};
        Enemy& enemy = *last;
        const std::int64_t health =
            enemy._health <= 1 ? 2 : std::min(fibbonacci_steps_up(enemy._health, 1), fibbonacci_sequence.back());
        // A health at the sequence's end has nowhere further to go.
        if (health > enemy._health) {
            enemy._starting_health = health;
            enemy.change_health(health);
        }
        enemy.add_ability("Cog");
        return {};
    }
};

// ---- Good_6 -------------------------------------------------------------------------------------

// Three enemies come as chosen variants; every token an enemy destroys comes back twice.
class ReturnTwice final : public DailyAbility {
public:
    static constexpr KindDef kDef = daily_def("Good_6", {T::end_passive});
    ReturnTwice() : DailyAbility(kDef) {}

    using DailyAbility::setup_game;
    void setup_game(DailySetup& setup) override {
        setup.force_variant("Spider", "DeathCap");
        setup.force_variant("PufferFish", "PufferFish");
        setup.force_variant("Snake", setup.random().randi_range(0, 1) == 0 ? "NestingDoll" : "Snowman");
    }

    void event_check(Token& modifier, const EventPtr& event, const InsertAt&) override {
        RunContext* run = modifier.run();
        if (!run || !event || !event->_active || event->_type != TYPES::destroy) return;
        const std::shared_ptr<Token> destroyed = run->subject_piece(event->_primary);
        if (!destroyed || destroyed->has_tag(T::enemy) || !by_an_enemy(*run, event->_source_token)) return;
        add_event(modifier,
                  {create_event(destroyed->as_subject(), SOURCE_TYPES::persistent),
                   create_event(destroyed->as_subject(), SOURCE_TYPES::persistent)},
                  InsertAt::behind(event));
    }

private:
    static bool by_an_enemy(const RunContext& run, const Subject& source) {
        if (source.holds<Handle<Enemy>>()) return true;
        const std::shared_ptr<Token> piece = run.subject_piece(source);
        return piece && piece->has_tag(T::enemy);
    }
};

// ---- Good_7, Good_9, Good_11, Good_14, Good_16, Good_25 ------------------------------------------

// Market rules the modifier sets at the start and again on every restored run, with names the
// market never offers.
struct MarketRow {
    KindDef kind;
    FixedList<MarketModifiers, 2> modifiers;
    std::string_view kept_out;
};

constexpr MarketRow kMarketRows[] = {
    // No powers at wave 5; all three upgraded ones at wave 10.
    {daily_def("Good_7", {T::start_game}), {MarketModifiers::NO_POWERS, MarketModifiers::ALL_UPGRADED_POWERS},
     "MagicMirror"},
    // All three powers at wave 5; none at wave 10.
    {daily_def("Good_9", {T::start_game}), {MarketModifiers::NO_UPGRADED_POWERS, MarketModifiers::ALL_POWERS},
     "MagicMirror"},
    // Upgraded powers at wave 5, plain ones at wave 10.
    {daily_def("Good_11", {T::start_game}), {MarketModifiers::SWAPPED_POWERS}, "MagicMirror"},
    // Tokens of tier 7 or more are never destroyed nor exhausted; the powers come swapped, and the
    // power that would protect the same tiers is never offered.
    {daily_def("Good_14", {T::start_game, T::end_passive}), {MarketModifiers::SWAPPED_POWERS}, "Nightlife"},
    // Upgraded offers twice as likely.
    {daily_def("Good_16", {T::start_game}), {MarketModifiers::DOUBLE_UPGRADE_CHANCE}, ""},
    // The first reroll of every market is free.
    {daily_def("Good_25", {T::start_game}), {MarketModifiers::FREE_REROLL}, ""},
};

template <std::size_t Row>
class MarketModifier : public DailyAbility {
public:
    MarketModifier() : DailyAbility(kMarketRows[Row].kind) {}

protected:
    void restore(Token& modifier) override {
        RunContext* run = modifier.run();
        if (!run) return;
        const MarketRow& row = kMarketRows[Row];
        for (const MarketModifiers rule : row.modifiers) run->records().set_market_modifier(rule, true);
        if (!row.kept_out.empty()) run->records().add_to_market_blacklist(row.kept_out);
    }
};

class HighTiersProtected final : public MarketModifier<3> {
public:
    static constexpr int kLowestProtectedTier = 7;

    void event_check(Token& modifier, const EventPtr& event, const InsertAt&) override {
        RunContext* run = modifier.run();
        if (!run || !event || !event->_active) return;
        const std::shared_ptr<Token> piece = PowerAbility::threatened_piece(*run, *event);
        if (!piece || piece->_tier < kLowestProtectedTier) return;
        event->_active = false;
        modifier.show_text(tr(modifier, "TEXT_PROTECTED"));
    }
};

// ---- Good_8 -------------------------------------------------------------------------------------

// The tier-1 card becomes a random tier-2 token of the market, upgraded; "Drunk" is unlocked.
class HeadStartCard final : public DailyAbility {
public:
    static constexpr KindDef kDef = daily_def("Good_8", {T::start_game});
    static constexpr int kDrawnTier = 2;
    static constexpr int kChangedTier = 1;
    HeadStartCard() : DailyAbility(kDef) {}

protected:
    void started(Token& modifier) override {
        RunContext* run = modifier.run();
        if (!run) return;
        const std::optional<DrawnCard> card = run->records().draw_market_card(kDrawnTier);
        run->unlock_emotion("Drunk");
        if (!card) return;
        add_event(modifier, {card_change_event(kChangedTier, card->name, true, false)});
    }
};

// ---- Good_10 ------------------------------------------------------------------------------------

// "Science" is played beside the packs, and one of the first five packs starts with its first
// discovery made.
class HeadStartResearch final : public DailyAbility {
public:
    static constexpr KindDef kDef = daily_def("Good_10", {T::start_game});
    static constexpr int kDrawnPacks = 5;
    static constexpr std::int64_t kFirstDiscovery = 5;
    HeadStartResearch() : DailyAbility(kDef) {}

    using DailyAbility::setup_game;
    void setup_game(DailySetup& setup) override { setup.add_pack("Science"); }

protected:
    void started(Token& modifier) override {
        RunContext* run = modifier.run();
        if (!run) return;
        const std::vector<std::string>& packs = run->card_set().played_packs();
        // A run that plays fewer packs draws among those it has.
        const int among = std::min<int>(kDrawnPacks, static_cast<int>(packs.size()));
        if (among == 0) return;
        const std::string pack = packs[static_cast<std::size_t>(run->random().randi_range(0, among - 1))];
        const std::shared_ptr<Token> research = run->find_persistent(pack) ? nullptr : run->add_persistent(pack);
        if (!research) return;
        run->change_persistent_value(*research, kFirstDiscovery, Persistent::kMaxResearchValue);
        research->buff();
        // The discovery's events are performed before the run goes on.
        if (PersistentsHolder* holder = as_persistent(*research)) holder->run_seam().run_event_list_out();
    }

private:
    static PersistentsHolder* as_persistent(Token& research) {
        auto* persistent = dynamic_cast<Persistent*>(&research);
        return persistent ? persistent->holder() : nullptr;
    }
};

// ---- Good_12 ------------------------------------------------------------------------------------

// The emotion taken before wave 3 comes twice.
class DoubleEmotion final : public DailyAbility {
public:
    static constexpr KindDef kDef = daily_def("Good_12", {T::take_emotion});
    DoubleEmotion() : DailyAbility(kDef) {}

    std::any take_action(Token& modifier, const std::any& misc) override {
        RunContext* run = modifier.run();
        const auto* emotion = std::any_cast<std::string>(&misc);
        if (run && emotion && !emotion->empty()) run->add_persistent(*emotion);
        return {};
    }
};

// ---- Good_13 ------------------------------------------------------------------------------------

// Every skipped market offer gives a heart back.
class SkipHeal final : public DailyAbility {
public:
    static constexpr KindDef kDef = daily_def("Good_13", {T::skipped});
    SkipHeal() : DailyAbility(kDef) {}

    std::any take_action(Token& modifier, const std::any&) override {
        if (RunContext* run = modifier.run()) heal_one(*run);
        return {};
    }
};

}  // namespace
}  // namespace tierfall

REGISTER_DAILY("Good_1", tierfall::StartingEmotion)
REGISTER_DAILY("Good_2", tierfall::CheckModifier<0>)
REGISTER_DAILY("Good_3", tierfall::WaveEndHeal)
REGISTER_DAILY("Good_4", tierfall::CheckModifier<1>)
REGISTER_DAILY("Good_5", tierfall::GearedLastArrival)
REGISTER_DAILY("Good_6", tierfall::ReturnTwice)
REGISTER_DAILY("Good_7", tierfall::MarketModifier<0>)
REGISTER_DAILY("Good_8", tierfall::HeadStartCard)
REGISTER_DAILY("Good_9", tierfall::MarketModifier<1>)
REGISTER_DAILY("Good_10", tierfall::HeadStartResearch)
REGISTER_DAILY("Good_11", tierfall::MarketModifier<2>)
REGISTER_DAILY("Good_12", tierfall::DoubleEmotion)
REGISTER_DAILY("Good_13", tierfall::SkipHeal)
REGISTER_DAILY("Good_14", tierfall::HighTiersProtected)
REGISTER_DAILY("Good_15", tierfall::CheckModifier<2>)
REGISTER_DAILY("Good_16", tierfall::MarketModifier<4>)
REGISTER_DAILY("Good_25", tierfall::MarketModifier<5>)
