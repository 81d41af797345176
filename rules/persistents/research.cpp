// The pack research: one persistent per pack, named as the pack, whose points (0 to 30) grow with
// research. At 5, 15 and 30 points it makes its first, second and third discovery: a card of the
// set changes (the player is asked first), tokens are made or changed, or a lasting rule starts
// that the research applies from then on. Its panel turns bronze, silver and gold as it goes.
//
// The discoveries made are the ability's `_power` (0 to 3), saved with the run: loading sets the
// points again and, the level being restored first, makes no discovery twice.
#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "rules/core/board.hpp"
#include "rules/core/cards.hpp"
#include "rules/core/event.hpp"
#include "rules/core/kind_def.hpp"
#include "rules/core/manifest.hpp"
#include "rules/core/registry.hpp"
#include "rules/core/run_context.hpp"
#include "rules/core/token.hpp"
#include "rules/core/token_ability.hpp"
#include "rules/market/persistent.hpp"
#include "rules/persistents/again.hpp"
#include "rules/persistents/power.hpp"
#include "rules/tokens/appear_events.hpp"
#include "rules/tokens/kind_helpers.hpp"

namespace tierfall {
namespace {

using T = TAG_TYPES;

// The points at which the first, second and third discovery are made.
constexpr std::array<Stat, 3> kDiscoveryAt = {5, 15, 30};

// A card of the set that a discovery changes (tier 0: none).
struct CardChange {
    int tier = 0;
    std::string_view kind = {};
    bool upgraded = false;
};

struct ResearchRow {
    KindDef kind;
    // The card each discovery changes, first to third.
    std::array<CardChange, 3> cards = {};
    // The kinds the info panel describes beside the research.
    FixedList<std::string_view, 3> others = {};
    // Every turn start makes the research active again.
    bool wakes_at_turn_start = false;
};

// A research is never stronger upgraded: both editions carry the same tags.
constexpr KindDef research_kind(std::string_view name, FixedList<TAG_TYPES, 16> tags) {
    return {name, {.tags = tags, .damage = 0}, {.tags = tags, .damage = 0}};
}

// A change of the tier's card that shows the swap question first.
EventPtr asked_card_change(int tier, std::string_view kind, bool upgraded,
                           SOURCE_TYPES source_type = SOURCE_TYPES::appear) {
    EventPtr change = card_change_event(tier, std::string(kind), upgraded, true, source_type);
    change->_tertiary = true;
    return change;
}

bool on_board(const Token& piece) {
    return piece.held_by(HolderKind::board) && !piece.dead;
}

bool targets_spawner(const RunContext& run, const Event& event) {
    if (event._primary.is_spawner()) return true;
    const std::shared_ptr<Token> waiting = run.pieces().spawner_piece();
    return waiting && run.subject_piece(event._primary) == waiting;
}

std::vector<EventPtr> creations_of(const std::vector<std::string>& names) {
    std::vector<EventPtr> made;
    for (const std::string& name : names) made.push_back(create_event(Subject(name), SOURCE_TYPES::persistent));
    return made;
}

// ---- The frame ---------------------------------------------------------------------------------

class Research : public KindAbility {
public:
    explicit Research(const ResearchRow& row) : KindAbility(row.kind), row_(&row) {}

    // The discoveries made stay the research's own whatever edition it takes.
    void initialize() override {
        const Stat level = _power;
        KindAbility::initialize();
        _power = level;
    }

    void setup(Token& persistent) override {
        persistent._countdown = 0;
        KindAbility::setup(persistent);
    }

    // Told the new points before they are stored: each discovery they reach is made, in order.
    void set_persistent_value(Token& persistent, Stat value) override {
        RunContext* run = persistent.run();
        while (_power < 3 && value >= kDiscoveryAt[static_cast<std::size_t>(_power)]) {
            ++_power;
            if (run) discover(persistent, *run, static_cast<int>(_power));
        }
        if (auto* held = dynamic_cast<Persistent*>(&persistent)) held->set_background();
    }

    // The lasting rules hear every announced event; nothing is heard as a passive trigger.
    void event_check(Token& persistent, const EventPtr& event, const InsertAt&) override {
        RunContext* run = persistent.run();
        if (!run || !event) return;
        if (row_->wakes_at_turn_start && event->_type == TYPES::turn_start) persistent.activate(true);
        hear(persistent, *run, event);
    }

    std::string get_description(Token& persistent) override { return get_research_description(persistent); }
    std::vector<std::string> get_extra_descriptions(Token& persistent) override {
        const std::array<std::string, 3> lines = get_extra_research_descriptions(persistent);
        return {lines.begin(), lines.end()};
    }
    std::vector<std::string> get_others() override {
        std::vector<std::string> others;
        for (const std::string_view other : row_->others) others.emplace_back(other);
        return others;
    }

protected:
    // What a discovery does at once besides its card change.
    virtual void made(Token& persistent, RunContext& run, int level) { (void)persistent, (void)run, (void)level; }
    // The lasting rules.
    virtual void hear(Token& persistent, RunContext& run, const EventPtr& event) {
        (void)persistent, (void)run, (void)event;
    }

    bool reached(int level) const { return _power >= level; }
    // The lasting rule of that discovery applies: it is made and the research is active.
    bool applies(const Token& persistent, int level) const { return reached(level) && persistent._active; }
    int repeats() const { return _upgraded ? 2 : 1; }

private:
    void discover(Token& persistent, RunContext& run, int level) {
        const CardChange& card = row_->cards[static_cast<std::size_t>(level - 1)];
        if (card.tier != 0) add_event(persistent, {asked_card_change(card.tier, card.kind, card.upgraded)});
        made(persistent, run, level);
    }

    const ResearchRow* row_;
};

// ---- City --------------------------------------------------------------------------------------

// Second: passive tokens cannot be destroyed. Third: tokens on the corners act twice and check
// twice.
class City final : public Research {
public:
    static constexpr ResearchRow kRow = {
        research_kind("City", {T::end_passive, T::researched, T::damage_check, T::power_check}),
        {{{7, "Helicopter", false}, {}, {}}},
        {"Helicopter"}};
    City() : Research(kRow) {}

    void damage_check(Token& persistent, StatCheck& check) override {
        RunContext* run = persistent.run();
        if (!run || !applies(persistent, 3)) return;
        repeat_board_checks(*run, check, repeats(),
                            [](const Token& piece) { return Board::is_on_corner(piece._index); });
    }

protected:
    void hear(Token& persistent, RunContext& run, const EventPtr& event) override {
        if (!event->_active) return;
        const std::shared_ptr<Token> piece = run.subject_piece(event->_primary);
        if (!piece) return;
        if (event->_type == TYPES::destroy && applies(persistent, 2) && piece->has_tag(T::passive) &&
            !piece->has_tag(T::enemy)) {
            event->_active = false;
            persistent.show_text(run.translate("TEXT_PROTECTED"));
            return;
        }
        if (event->_type != TYPES::trigger || !applies(persistent, 3) || is_copy(*event)) return;
        const std::optional<TRIGGER_TYPES> hook = event->_payload.trigger_type();
        if (hook == TRIGGER_TYPES::exhaust || hook == TRIGGER_TYPES::complete_countdown) return;
        if (piece->has_tag(T::enemy) || !on_board(*piece) || !Board::is_on_corner(piece->_index)) return;
        repeat_again(persistent, event);
    }
};

// ---- Creativity --------------------------------------------------------------------------------

// First: tier-1 attackers deal 2 more. Second: two Carousels. Third: the spawner's attacker is
// copied when buffed, and enemies cannot transform it.
class Creativity final : public Research {
public:
    static constexpr Stat kTierOneDamage = 2;
    static constexpr ResearchRow kRow = {
        research_kind("Creativity", {T::end_passive, T::researched, T::damage_check}), {}, {"Carousel"}};
    Creativity() : Research(kRow) {}

    void damage_check(Token&, StatCheck& check) override {
        if (!reached(1) || !check.is_damage() || !check.subject) return;
        if (check.subject->_tier == 1 && check.subject->has_tag(T::attack)) check.add(kTierOneDamage);
    }

protected:
    void made(Token& persistent, RunContext&, int level) override {
        if (level != 2) return;
        std::vector<EventPtr> carousels;
        create_each(carousels, Subject("Carousel"), 2, SOURCE_TYPES::persistent);
        add_event(persistent, std::move(carousels));
    }

    void hear(Token& persistent, RunContext& run, const EventPtr& event) override {
        if (!reached(3) || !event->_active || !targets_spawner(run, *event)) return;
        if (event->_type == TYPES::buff && event->_payload.buff_type() == BUFF_TYPES::damage &&
            !PowerAbility::is_persistent(event->_source_token)) {
            const std::shared_ptr<Token> waiting = run.pieces().spawner_piece();
            if (!waiting || !(waiting->has_tag(T::attack) || waiting->has_tag(T::infect))) return;
            add_event(persistent, {create_event(Subject(SpawnerSubject{}), SOURCE_TYPES::passive)},
                      InsertAt::behind(event));
        } else if (event->_type == TYPES::transform && event->_source_token.enemy().alive()) {
            event->_active = false;
            persistent.show_text(run.translate("TEXT_PROTECTED"));
        }
    }
};

// ---- Drinks ------------------------------------------------------------------------------------

// Second: every Beer made is a Stout. Third: the first thing eaten each turn comes back.
class Drinks final : public Research {
public:
    static constexpr ResearchRow kRow = {research_kind("Drinks", {T::end_passive, T::researched}),
                                         {{{4, "SeaOtter", false}, {}, {}}},
                                         {"SeaOtter", "Stout"},
                                         true};
    Drinks() : Research(kRow) {}

protected:
    void made(Token&, RunContext& run, int level) override {
        if (level == 2) run.card_set().create_spawnable("Stout");
    }

    void hear(Token& persistent, RunContext& run, const EventPtr& event) override {
        if (event->_type == TYPES::create && reached(2) && makes_beer(run, *event)) {
            event->_payload = std::string("Stout");
            return;
        }
        if (event->_type != TYPES::consume || !event->_active || !applies(persistent, 3)) return;
        const std::shared_ptr<Token> item = run.subject_piece(event->_secondary);
        if (!item) return;
        persistent.activate(false);
        add_event(persistent, {create_event(Subject(item->_token_name), SOURCE_TYPES::persistent)}, InsertAt::end());
    }

private:
    static bool makes_beer(const RunContext& run, const Event& create) {
        if (const std::string* name = create._payload.name()) return *name == "Beer";
        const std::shared_ptr<Token> model = run.subject_piece(create._payload);
        return model && model->_token_name == "Beer";
    }
};

// ---- Enemies -----------------------------------------------------------------------------------

// First: a card becomes an upgraded converted enemy. Second: an enemy made by a merge comes
// twice. Third: the enemies on the board act at every turn's end.
class Enemies final : public Research {
public:
    static constexpr ResearchRow kRow = {research_kind("Enemies", {T::end_passive, T::researched})};
    Enemies() : Research(kRow) {}

    void callback(Token& persistent, const Subject& payload) override {
        RunContext* run = persistent.run();
        const std::shared_ptr<Token> result = run ? run->subject_piece(payload) : nullptr;
        if (!result || !is_enemy_name(result->_token_name)) return;
        add_event(persistent, {create_event(result->as_subject(), SOURCE_TYPES::passive)});
    }

protected:
    void made(Token& persistent, RunContext& run, int level) override {
        if (level == 1) change_a_card(persistent, run);
    }

    void hear(Token& persistent, RunContext& run, const EventPtr& event) override {
        if (!persistent._active) return;
        if (event->_type == TYPES::merge && reached(2) && event->_source_token != persistent.as_subject()) {
            EventPtr call = make_event(SOURCE_TYPES::persistent, TYPES::callback);
            call->_primary = persistent.as_subject();
            call->_payload = event->_primary;
            add_event(persistent, {std::move(call)}, InsertAt::behind(event));
        } else if (event->_type == TYPES::turn_end && reached(3)) {
            persistent.act_animation();
            std::vector<std::shared_ptr<Token>> enemies;
            for (const std::shared_ptr<Token>& piece : ordered_tokens(run))
                if (piece->_active && !piece->has_tag(T::consumeable) && is_enemy_name(piece->_token_name))
                    enemies.push_back(piece);
            add_event(persistent,
                      trigger_all_of(enemies, TRIGGER_TYPES::all, false, "Trigger", SOURCE_TYPES::persistent));
        }
    }

private:
    // A basic card if any, else one holding neither a basic nor an enemy, becomes a random
    // converted enemy of its tier other than a Piranha, upgraded.
    void change_a_card(Token& persistent, RunContext& run) {
        const Manifest* catalogue = run.card_set().catalogue();
        if (!catalogue) return;
        std::vector<std::shared_ptr<Token>> cards = run.card_set().set_tokens();
        run.random().shuffle(cards);
        std::vector<int> basics, others;
        for (const std::shared_ptr<Token>& card : cards) {
            if (!card) continue;
            if (is_basic_name(card->_token_name))
                basics.push_back(card->_tier);
            else if (!is_enemy_name(card->_token_name))
                others.push_back(card->_tier);
        }
        run.random().shuffle(basics);
        run.random().shuffle(others);
        const std::vector<int>& from = basics.empty() ? others : basics;
        if (from.empty()) return;
        const int tier = from.front();
        std::vector<std::string_view> kinds;
        for (const TokenEntry& entry : catalogue->enemies_pack())
            if (entry.tier == tier && entry.name != "Piranha") kinds.push_back(entry.name);
        if (kinds.empty()) return;
        const std::string_view kind = kinds[run.random().pick_index(kinds.size())];
        add_event(persistent, {asked_card_change(tier, kind, true)});
    }
};

// ---- Food --------------------------------------------------------------------------------------

// First: up to four dishes not eaten yet in the run. Second: a Pinata.
class Food final : public Research {
public:
    static constexpr std::size_t kDishes = 4;
    static constexpr ResearchRow kRow = {research_kind("Food", {T::end_passive, T::researched}),
                                         {{{}, {}, {3, "Hippopotamus", false}}},
                                         {"Pinata", "Hippopotamus"}};
    Food() : Research(kRow) {}

protected:
    void made(Token& persistent, RunContext& run, int level) override {
        if (level == 1) {
            std::vector<std::string> dishes(Cards::dishes_names.begin(), Cards::dishes_names.end());
            run.random().shuffle(dishes);
            const std::vector<std::string>& eaten = run.records().history().consumed;
            std::erase_if(dishes, [&](const std::string& dish) {
                return std::find(eaten.begin(), eaten.end(), dish) != eaten.end();
            });
            if (dishes.size() > kDishes) dishes.resize(kDishes);
            add_event(persistent, creations_of(dishes));
        } else if (level == 2) {
            add_event(persistent, creations_of({"Pinata"}), InsertAt::end());
        }
    }
};

// ---- Fruit -------------------------------------------------------------------------------------

// First: one of each fruit. Second: what the player feeds a token, its neighbours eat too.
// Third: a Fruit Tree.
class Fruit final : public Research {
public:
    static constexpr std::array<std::string_view, 5> kFruits = {"Strawberry", "Banana", "Grapes", "Kiwifruit",
                                                                "Pineapple"};
    static constexpr ResearchRow kRow = {
        research_kind("Fruit", {T::end_passive, T::researched}), {}, {"FruitTree"}};
    Fruit() : Research(kRow) {}

protected:
    void made(Token& persistent, RunContext& run, int level) override {
        if (level == 1) {
            std::vector<std::string> fruits(kFruits.begin(), kFruits.end());
            run.random().shuffle(fruits);
            add_event(persistent, creations_of(fruits));
        } else if (level == 3) {
            add_event(persistent, creations_of({"FruitTree"}));
        }
    }

    void hear(Token& persistent, RunContext& run, const EventPtr& event) override {
        if (event->_type != TYPES::consume || !event->_active || event->_source_type != SOURCE_TYPES::user ||
            !applies(persistent, 2))
            return;
        const std::shared_ptr<Token> eater = run.subject_piece(event->_primary);
        const std::shared_ptr<Token> item = run.subject_piece(event->_secondary);
        if (!eater || !item || !on_board(*eater)) return;
        const std::vector<std::shared_ptr<Token>> around = adjacent_tokens(run, eater->_index, false);
        if (around.empty()) return;
        EventPtr thrown = throw_event(item->_token_name, subjects_of(around), true);
        thrown->_source_token = eater->as_subject();
        std::vector<EventPtr> shares{std::move(thrown)};
        for (const std::shared_ptr<Token>& neighbour : around)
            for (int i = 0; i < repeats(); ++i) {
                EventPtr share = duplicate_of(*event);
                share->_primary = neighbour->as_subject();
                share->_payload = true;
                shares.push_back(std::move(share));
            }
        run.add_event(std::move(shares), InsertAt::behind(event));
    }
};

// ---- Halloween ---------------------------------------------------------------------------------

// Third: every token that dies leaves a Skeleton.
class Halloween final : public Research {
public:
    static constexpr ResearchRow kRow = {research_kind("Halloween", {T::end_passive, T::researched}),
                                         {{{4, "Grave", false}, {6, "Mindblown", true}, {}}},
                                         {"Skeleton", "Grave", "Mindblown"}};
    Halloween() : Research(kRow) {}

protected:
    void hear(Token& persistent, RunContext& run, const EventPtr& event) override {
        if (event->_type != TYPES::kill || !event->_active || !applies(persistent, 3)) return;
        const std::shared_ptr<Token> dying = run.subject_piece(event->_primary);
        if (!dying || dying->_token_name == "Skeleton") return;
        add_event(persistent, {create_event(Subject("Skeleton"), SOURCE_TYPES::destroyed)}, InsertAt::end());
    }
};

// ---- Hobbies -----------------------------------------------------------------------------------

// Second: every attacker gains its damage for good. Third: what one token absorbs in a merge,
// every absorber absorbs.
class Hobbies final : public Research {
public:
    static constexpr ResearchRow kRow = {research_kind("Hobbies", {T::end_passive, T::researched}),
                                         {{{5, "FloppyDisk", false}, {}, {}}},
                                         {"FloppyDisk"},
                                         true};
    Hobbies() : Research(kRow) {}

protected:
    void made(Token& persistent, RunContext& run, int level) override {
        if (level != 2) return;
        std::vector<EventPtr> buffs;
        for (const TAG_TYPES tag : {T::attack, T::infect})
            for (const std::shared_ptr<Token>& piece : ordered_tokens(run))
                if (piece->has_tag(tag))
                    buffs.push_back(buff_event(piece->as_subject(), BUFF_TYPES::permanent_damage, piece->get_damage(),
                                               SOURCE_TYPES::persistent));
        add_event(persistent, std::move(buffs));
    }

    void hear(Token& persistent, RunContext& run, const EventPtr& event) override {
        if (!reached(3) || !event->_active || event->_type != TYPES::trigger ||
            event->_payload.trigger_type() != TRIGGER_TYPES::absorb || !event->_tertiary.is_true())
            return;
        std::vector<EventPtr> absorbs;
        for (const std::shared_ptr<Token>& piece : ordered_tokens(run)) {
            if (!piece->has_tag(T::absorb)) continue;
            EventPtr absorb = trigger_event(piece->as_subject(), TRIGGER_TYPES::absorb, true, SOURCE_TYPES::persistent);
            absorb->_secondary = event->_secondary;
            absorbs.push_back(std::move(absorb));
        }
        add_event(persistent, std::move(absorbs), InsertAt::end());
    }
};

// ---- Home --------------------------------------------------------------------------------------

// Third: a token without an Appear effect arriving sets off the Appear effect of another.
class Home final : public Research {
public:
    static constexpr ResearchRow kRow = {research_kind("Home", {T::end_passive, T::researched}),
                                         {{{8, "Cottage", true}, {5, "OldKey", false}, {}}},
                                         {"OldKey", "Cottage"}};
    Home() : Research(kRow) {}

protected:
    void hear(Token& persistent, RunContext& run, const EventPtr& event) override {
        if (event->_type != TYPES::appear || !event->_active || !applies(persistent, 3)) return;
        const std::shared_ptr<Token> newcomer = run.subject_piece(event->_primary);
        if (!newcomer || newcomer->has_tag(T::appear) || newcomer->has_tag(T::consumeable) ||
            newcomer->has_tag(T::combineable))
            return;
        persistent.act_animation();
        std::vector<std::shared_ptr<Token>> appearing;
        for (const std::shared_ptr<Token>& piece : ordered_tokens(run))
            if (piece->has_tag(T::appear) && piece->_token_name != newcomer->_token_name) appearing.push_back(piece);
        if (appearing.empty()) return;
        const std::shared_ptr<Token>& chosen = appearing[run.random().pick_index(appearing.size())];
        add_event(persistent,
                  {trigger_event(chosen->as_subject(), TRIGGER_TYPES::appear, true, SOURCE_TYPES::persistent)});
    }
};

// ---- Nature ------------------------------------------------------------------------------------

// Second: the lowest token becomes a tier-9 token. Third: a token arriving takes the merge effect
// of a neighbour.
class Nature final : public Research {
public:
    static constexpr int kHighestTier = 8;
    static constexpr ResearchRow kRow = {research_kind("Nature", {T::end_passive, T::researched}),
                                         {{{2, "Rosette", false}, {}, {}}},
                                         {"Rosette"}};
    Nature() : Research(kRow) {}

protected:
    void made(Token& persistent, RunContext& run, int level) override {
        if (level != 2) return;
        if (EventPtr change = lowest_into_tier_9(run, kHighestTier)) add_event(persistent, {std::move(change)});
    }

    void hear(Token& persistent, RunContext& run, const EventPtr& event) override {
        if (event->_type != TYPES::appear || !event->_active || !applies(persistent, 3)) return;
        const std::shared_ptr<Token> newcomer = run.subject_piece(event->_primary);
        if (!newcomer || !on_board(*newcomer) || newcomer->has_tag(T::consumeable) || newcomer->has_tag(T::combineable))
            return;
        for (const std::shared_ptr<Token>& neighbour : adjacent_tokens(run, newcomer->_index, false)) {
            if (!neighbour->_active || !neighbour->has_tag(T::support)) continue;
            neighbour->support(*newcomer);
            EventPtr support = make_event(SOURCE_TYPES::persistent, TYPES::support);
            support->_primary = newcomer->as_subject();
            support->_secondary = neighbour->as_subject();
            add_event(persistent, {std::move(support)});
            return;
        }
    }
};

// ---- Science -----------------------------------------------------------------------------------

// First: every research gives 2 more. Second: a Fungus. Third: every infection is followed by an
// attack of the same strength.
class Science final : public Research {
public:
    static constexpr Stat kMoreResearch = 2;
    static constexpr ResearchRow kRow = {research_kind("Science", {T::end_passive, T::researched}), {}, {"Fungus"}};
    Science() : Research(kRow) {}

protected:
    void made(Token& persistent, RunContext&, int level) override {
        if (level == 2) add_event(persistent, creations_of({"Fungus"}));
    }

    void hear(Token& persistent, RunContext& run, const EventPtr& event) override {
        if (!event->_active) return;
        if (event->_type == TYPES::research && applies(persistent, 1) && !is_copy(*event) &&
            event->_source_token != persistent.as_subject()) {
            EventPtr more = duplicate_of(*event);
            more->_damage = kMoreResearch;
            more->_source_token = persistent.as_subject();
            run.add_event({std::move(more)}, InsertAt::behind(event));
        } else if (event->_type == TYPES::post_attack && applies(persistent, 3) && event->_tertiary.is_true()) {
            EventPtr attack = make_event(SOURCE_TYPES::persistent, TYPES::attack);
            attack->_damage = event->_damage;
            attack->_targets = event->_targets;
            add_event(persistent, {std::move(attack)}, InsertAt::behind(event));
        }
    }
};

// ---- Sports ------------------------------------------------------------------------------------

// First and second change cards into medals and fencers; the third keeps half of each sport at a
// wave's end (the persistents holder's rule).
class Sports final : public Research {
public:
    static constexpr int kFencerTier = 7;
    static constexpr ResearchRow kRow = {research_kind("Sports", {T::end_passive, T::researched}),
                                         {{{6, "BronzeMedal", false}, {}, {}}},
                                         {"BronzeMedal"}};
    Sports() : Research(kRow) {}

protected:
    // The Fencer change, then a token of whatever the tier-7 card is once it is settled.
    void made(Token& persistent, RunContext&, int level) override {
        if (level != 2) return;
        add_event(persistent, {asked_card_change(kFencerTier, "Fencer", false, SOURCE_TYPES::persistent),
                               create_event(Subject(kFencerTier), SOURCE_TYPES::persistent)});
    }
};

}  // namespace
}  // namespace tierfall

REGISTER_PERSISTENT("City", tierfall::City)
REGISTER_PERSISTENT("Creativity", tierfall::Creativity)
REGISTER_PERSISTENT("Drinks", tierfall::Drinks)
REGISTER_PERSISTENT("Enemies", tierfall::Enemies)
REGISTER_PERSISTENT("Food", tierfall::Food)
REGISTER_PERSISTENT("Fruit", tierfall::Fruit)
REGISTER_PERSISTENT("Halloween", tierfall::Halloween)
REGISTER_PERSISTENT("Hobbies", tierfall::Hobbies)
REGISTER_PERSISTENT("Home", tierfall::Home)
REGISTER_PERSISTENT("Nature", tierfall::Nature)
REGISTER_PERSISTENT("Science", tierfall::Science)
REGISTER_PERSISTENT("Sports", tierfall::Sports)
