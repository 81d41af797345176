/*
 * Moves a run between the live game objects and one GameSave held in memory, and checks a record's
 * names before it is continued. The check reads only the record, the manifest and the catalogues,
 * so it needs no running game. Saving and loading both go through the pointers that link stores
 * and return early without them. A save overwrites the held record and then hands it to the sink;
 * a load reads the same record back in a fixed order and returns the market part to the caller
 * instead of applying it.
 */
#include "rules/run/game_saver.hpp"

#include <algorithm>

#include "base/console.hpp"
#include "rules/core/cards.hpp"
#include "rules/core/dishes.hpp"
#include "rules/core/main.hpp"
#include "rules/core/registry.hpp"
#include "rules/core/token.hpp"
#include "rules/enemies/enemy_catalogue.hpp"
#include "rules/market/market.hpp"
#include "rules/market/persistents_holder.hpp"
#include "rules/progression/services.hpp"
#include "rules/progression/unlock_catalogue.hpp"
#include "rules/persistents/daily.hpp"
#include "rules/run/run_parts.hpp"

namespace tierfall {

namespace {

template <typename Names>
bool listed(const Names& names, std::string_view name) {
    return std::find(std::begin(names), std::end(names), name) != std::end(names);
}

// The registry is asked with the blanks taken out of the name, the other lists with the name as
// the record spells it. One hit in any of them is enough.
bool known_token(std::string_view name, const Manifest& manifest) {
    return TokenRegistry::instance().contains(without_blanks(name)) || manifest.get_pack_for_token(name) ||
           listed(kDishesNames, name) || listed(Cards::base_spawnables, name);
}

// Dishes and base spawnables do not count here; entries of the unlockables table and the normal
// trinkets, locked or not, do.
bool known_persistent(std::string_view name, const Manifest& manifest) {
    return PersistentRegistry::instance().contains(without_blanks(name)) || manifest.get_pack_for_token(name) ||
           get_unlockable(name) || listed(Manifest::normal_trinkets, name) ||
           listed(Manifest::locked_normal_trinkets, name);
}

bool known_enemy_ability(std::string_view name) {
    if (EnemyAbilityRegistry::instance().contains(name) || listed(starting_discovered_abilities, name)) return true;
    // An ability that is neither registered nor among the starting ones is still known when some
    // enemy kind lists it.
    return std::any_of(enemies_metadata.begin(), enemies_metadata.end(),
                       [&](const EnemyKind& kind) { return listed(kind.ability.names(), name); });
}

// The first name of the piece (or of a piece it carries) that is no token kind.
std::string unknown_in(const TokenSave& piece, const Manifest& manifest) {
    // Walks from the outer piece down through the carried ones, so a known piece that carries an
    // unknown one yields the carried name. The caller takes an empty result as nothing unknown.
    for (const TokenSave* at = &piece; at; at = at->_sub_token.get())
        if (!known_token(at->_token_name, manifest)) return at->_token_name;
    return {};
}

}  // namespace

// Stops at the first unknown name, so the text names one problem even when the record has several.
// The record itself is left unchanged.
std::string saved_run_refusal(const GameSave& save, const Manifest& manifest) {
    const auto token = [&](const TokenSave& piece) -> std::string {
        const std::string unknown = unknown_in(piece, manifest);
        return unknown.empty() ? std::string() : "it names the unknown token \"" + unknown + "\"";
    };
    // The pointers refer into the record, so one loop can check every kind of piece without
    // copying any.
    std::vector<const TokenSave*> pieces;
    for (const auto& [tier, card] : save.cards) pieces.push_back(&card);
    for (const auto& [name, reference] : save.spawnables) pieces.push_back(&reference);
    for (const TokenSave& reference : save.tier_9s) pieces.push_back(&reference);
    for (const TokenSave& piece : save.tokens) pieces.push_back(&piece);
    if (save.spawner) pieces.push_back(&*save.spawner);
    for (const TokenSave* piece : pieces)
        if (std::string why = token(*piece); !why.empty()) return why;
    for (const TokenSave& persistent : save.persistents)
        if (!known_persistent(persistent._token_name, manifest))
            return "it names the unknown persistent \"" + persistent._token_name + "\"";
    if (save.daily)
        for (const TokenSave& modifier : *save.daily)
            if (!is_daily_modifier_name(modifier._token_name) && !DailyRegistry::instance().contains(modifier._token_name))
                return "it names the unknown daily modifier \"" + modifier._token_name + "\"";
    for (const EnemySave& enemy : save.enemies) {
        if (!is_enemy_kind(enemy._name)) return "it names the unknown enemy \"" + enemy._name + "\"";
        // Disabled abilities are checked like the active ones, since load_enemies receives the
        // whole enemy record.
        for (const auto* names : {&enemy._abilities, &enemy._disabled_abilities})
            for (const std::string& ability : *names)
                if (!known_enemy_ability(ability)) return "it names the unknown enemy ability \"" + ability + "\"";
    }
    for (const WaveEntry& arrival : save.wave_options)
        if (!is_enemy_kind(arrival.kind)) return "it names the unknown enemy \"" + arrival.kind + "\"";
    for (const MappingPair& pair : save.mapping)
        if (!is_enemy_kind(pair.base) || !is_enemy_kind(pair.kind))
            return "its enemy mapping names an unknown enemy (\"" + pair.base + "\", \"" + pair.kind + "\")";
    // An empty offer has no name to check. A filled one may be a token or a persistent, so it is
    // refused only when both lookups fail.
    for (const MarketOffer& offer : save.market.cards)
        if (!offer.empty() && !known_token(offer.name, manifest) && !known_persistent(offer.name, manifest))
            return "its market offers the unknown \"" + offer.name + "\"";
    return {};
}

// Takes over the record without writing it to the sink. The run pointers stay null until link.
GameSaver::GameSaver(SavedRunSink* sink, GameSave saved) : sink_(sink), save_(std::move(saved)) {}

void GameSaver::link(Main& run, PersistentsHolder& holder, Market& market, RunModes* modes) {
    run_ = &run;
    holder_ = &holder;
    market_ = &market;
    modes_ = modes;
}

void GameSaver::store() {
    if (sink_) sink_->store(save_);
}

// Works before link too, since it touches only the record and the sink.
void GameSaver::reset_save() {
    save_ = GameSave{};
    store();
}

void GameSaver::save_current_game(bool in_market) {
    // At health 0 or below neither the record nor the sink is touched, so the last snapshot stands
    // until reset_save.
    if (!run_ || run_->health() <= 0) return;
    Main& run = *run_;
    EnemiesHolder& row = run.enemies();
    // Written over the last snapshot, field by field: most of a run is as it was a turn ago, and
    // its records keep their storage. Every field is written here, so nothing of an older
    // snapshot (or of the record the run was continued from) is left behind.
    GameSave& save = save_;
    save.game_history = run.history();
    save.turn = run.turn_count;
    save.packs = run.played_packs();
    save.endless = run.endless_mode;
    save.health_lost = run.health_lost;
    save.game_mode = static_cast<std::int64_t>(run.game_mode);
    save.selection = run.current_unlockable;
    save.difficulty = run.difficulty();
    save.wave = row.wave;
    save.wave_remaining = row.wave_remaining;
    save.wave_max = row.wave_max;
    save.wave_options = row.options;
    save.is_save = true;
    save.health = run.health();
    save.rerolls = run.rerolls();
    save.deck = run.spawner().deck;
    save.discard = run.spawner().discard;
    run.cards().save_cards(save.cards);
    run.cards().save_spawnables(save.spawnables);
    run.cards().save_tier_9s(save.tier_9s);
    holder_->save_persistents(save.persistents);
    // save_daily needs a vector to fill, so one is made first and dropped again if it stays empty.
    // A run without modifiers thus ends with no value, and loading skips load_daily.
    if (!save.daily) save.daily.emplace();
    holder_->save_daily(*save.daily);
    if (save.daily->empty()) save.daily.reset();
    run.board().save_board(save.tokens);
    save.effects = run.board().save_effects();
    run.spawner().save_spawner(save.spawner);
    save.board = run.chosen_board;
    save.random_board = run.random_board;
    save.heat = row.heat;
    row.save_enemies(save.enemies);
    // Without a mapping the old pairs are cleared, because the record is reused and would
    // otherwise carry them into the next load.
    if (row.mapped)
        save.mapping.assign(row.mapping.pairs().begin(), row.mapping.pairs().end());
    else
        save.mapping.clear();
    save.master_seed = run.master_seed;
    save.mvp = run.mvp;
    // The same value as the selection. Loading sets current_unlockable from the selection early
    // and from this field near the end, so the two have to agree.
    save.challenge = run.current_unlockable;
    save.in_market = in_market;
    // Outside the market an empty record replaces the offers of an earlier snapshot.
    save.market = in_market ? market_->save() : MarketSave{};
    save.is_seeded = run.is_seeded;
    save.endgame = run.endgame;
    save.date = run.date;
    store();
}

// Returns nothing both when there is no run to restore and when the run was not saved in the
// market; a caller that must tell these apart asks is_save.
std::optional<MarketSave> GameSaver::load_current_game() {
    if (!run_ || !save_.is_save) return std::nullopt;
    Main& run = *run_;
    EnemiesHolder& row = run.enemies();
    // This refers to the held record and is no copy, so nothing called below may save or reset the
    // run: that would change the values while they are being read.
    const GameSave& save = save_;

    run.history() = save.game_history;
    run.endless_mode = save.endless;
    // A run played on in endless mode was won.
    run.won = save.endless;
    run.health_lost = save.health_lost;
    run.turn_count = save.turn;
    run.played_packs() = save.packs;

    row.wave = save.wave;
    row.wave_remaining = save.wave_remaining;
    row.wave_max = save.wave_max;
    row.options = save.wave_options;
    // A pair the mapping rejects is reported and skipped, and the others are still restored. With
    // no saved pairs restore_mapping is not called at all.
    if (!save.mapping.empty()) {
        EnemyMapping mapping;
        for (const MappingPair& pair : save.mapping)
            if (!mapping.set(pair.base, pair.kind))
                console_line("saved run: the enemy mapping " + pair.base + " -> " + pair.kind + " is left out");
        row.restore_mapping(std::move(mapping));
    }
    // The wave passed on is at least 1: a saved wave of 0 leaves row.wave at 0 just before, but is
    // announced as 1.
    run.change_enemy_wave(std::max<std::int64_t>(save.wave, 1), false);
    run.change_enemies_left(save.wave_remaining);
    // The 100.0 makes this a floating-point division: 5 remaining of 20 gives 25.0. A maximum of 0
    // gives 0.0 instead of dividing by it.
    run.change_enemy_progress(save.wave_max > 0 ? 100.0 * save.wave_remaining / save.wave_max : 0.0);

    // A negative number falls back to the standard mode; other values are cast as they are.
    run.game_mode = save.game_mode >= 0 ? static_cast<GAME_MODES>(save.game_mode) : GAME_MODES::standard;
    run.current_unlockable = save.selection;
    // A selection found in the difficulty table sets the difficulty by its position, so the third
    // entry gives 2 whatever number was saved. For other selections the saved number is used.
    const auto difficulty = std::find(kDifficulties.begin(), kDifficulties.end(), save.selection);
    run.set_difficulty(difficulty != kDifficulties.end() ? static_cast<int>(difficulty - kDifficulties.begin())
                                                         : save.difficulty);

    run.change_health(save.health, true);
    market_->change_rerolls(save.rerolls);
    run.master_seed = save.master_seed;

    run.spawner().deck = save.deck;
    run.spawner().discard = save.discard;

    if (save.daily && modes_) modes_->load_daily(*save.daily);
    holder_->load_persistents(save.persistents);

    run.cards().load_cards(save.cards);
    run.cards().load_spawnables(save.spawnables);
    run.cards().load_tier_9s(save.tier_9s);

    run.board().load_board(save.tokens);
    run.board().load_effects(save.effects);
    if (save.spawner) run.spawner().load_spawner(*save.spawner);

    run.chosen_board = save.board;
    run.random_board = save.random_board;
    row.heat = save.heat;
    row.load_enemies(save.enemies);
    run.mvp = save.mvp;
    run.current_unlockable = save.challenge;
    run.is_seeded = save.is_seeded;
    run.endgame = save.endgame;
    run.date = save.date;

    // The offers go back to the caller; the market itself has only received the rerolls here.
    if (!save.in_market) return std::nullopt;
    return save.market;
}

}  // namespace tierfall
