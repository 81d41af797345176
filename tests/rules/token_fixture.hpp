// A small run for the tests of pieces and abilities: a 4 by 4 board, persistents, references by
// tier and name, a translation table, and a record of what was queued and unlocked.
#pragma once

#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/console.hpp"
#include "rules/core/kind_def.hpp"
#include "rules/core/run_context.hpp"
#include "rules/core/token.hpp"
#include "tests/rules/console_capture.hpp"

namespace tierfall::token_testing {

using tierfall::testing::ConsoleCapture;

// Synthetic kinds, registered in token_test_kinds.cpp. Their names start with "Test" so that
// they never meet real content in the registry.
using T = TAG_TYPES;
inline constexpr KindDef kTestBasic{
    "TestBasic", {.tags = {T::attack}, .damage = 1}, {.tags = {T::attack, T::appear}, .damage = 2}};
inline constexpr KindDef kTestStriker{"TestStriker",
                                      {.tags = {T::attack}, .damage = 3, .multistrike = 0},
                                      {.tags = {T::attack}, .damage = 6, .multistrike = 2}};
inline constexpr KindDef kTestCounter{
    "TestCounter",
    {.tags = {T::countdown, T::passive}, .damage = 0, .countdown = 3},
    {.tags = {T::countdown, T::passive}, .damage = 0, .countdown = 2}};
inline constexpr KindDef kTestUses{"TestUses",
                                   {.tags = {T::uses}, .damage = 0, .countdown = 2},
                                   {.tags = {T::uses}, .damage = 0, .countdown = 2}};
inline constexpr KindDef kTestFood{"TestFood",
                                   {.tags = {T::consumeable, T::buff}, .damage = 2},
                                   {.tags = {T::consumeable, T::buff}, .damage = 4}};
inline constexpr KindDef kTestBuffer{"TestBuffer",
                                     {.tags = {T::buff}, .damage = 0, .power = 3},
                                     {.tags = {T::buff}, .damage = 0, .power = 6}};
inline constexpr KindDef kTestPlain{
    "TestPlain", {.tags = {}, .damage = 1}, {.tags = {}, .damage = 1}};

// A check kind: adds its power (times `_doubled`, while the kind is active) to the damage of
// attackers, 10 to every power read and 1 to every multistrike read, and remembers which stats
// it was asked about.
class TestAura : public KindAbility {
public:
    static constexpr KindDef kDef{
        "TestAura",
        {.tags = {T::damage_check, T::power_check, T::multistrike_check}, .damage = 0, .power = 2},
        {.tags = {T::damage_check, T::power_check, T::multistrike_check}, .damage = 0, .power = 4}};
    TestAura() : KindAbility(kDef) {}

    void damage_check(Token&, StatCheck& check) override {
        seen.push_back(check.stat);
        if (!_active || !check.subject) return;
        switch (check.stat) {
            case StatKind::damage:
                if (check.subject->has_tag(T::attack))
                    check.add(static_cast<double>(_power * _doubled));
                break;
            case StatKind::power:
                check.add(10);
                break;
            case StatKind::multistrike:
                check.add(1);
                break;
        }
    }
    std::vector<StatKind> seen;
};

// A check that adds a fixed real amount to every damage read (set per test).
class TestShift : public TokenAbility {
public:
    void initialize() override { _tags = {T::damage_check}; }
    void damage_check(Token&, StatCheck& check) override {
        if (check.is_damage()) check.add(shift);
    }
    double shift = 0;
};

class FakeHolder final : public TokenHolder {
public:
    explicit FakeHolder(HolderKind kind) : kind_(kind) {}
    HolderKind holder_kind() const override { return kind_; }
    void return_home(Token&) override { ++returned; }
    void remove_token(Token&) override { ++removed; }
    int returned = 0;
    int removed = 0;

private:
    HolderKind kind_;
};

class FakeRun : public RunContext {
public:
    std::array<std::shared_ptr<Token>, 16> cells;
    std::vector<std::shared_ptr<Token>> persistents;
    std::map<int, std::shared_ptr<Token>> cards;
    std::map<std::string, std::shared_ptr<Token>, std::less<>> spawnables;
    std::map<std::string, std::shared_ptr<Token>, std::less<>> tier_9s;
    std::map<std::string, std::string, std::less<>> translations;
    std::vector<std::string> unlocked;
    // The enemies standing in the row, and the generator. (The history is the records' own.)
    int enemies = 0;
    RandomGenerator rng{7};
    // Every list handed to the insertion rule, with its place.
    struct Queued {
        std::vector<EventPtr> events;
        InsertAt::Kind place;
        EventPtr anchor;
    };
    std::vector<Queued> queued;
    RecordingStage recorded;

    std::shared_ptr<FakeHolder> board = std::make_shared<FakeHolder>(HolderKind::board);
    std::shared_ptr<FakeHolder> card_holder = std::make_shared<FakeHolder>(HolderKind::card);
    std::shared_ptr<FakeHolder> references = std::make_shared<FakeHolder>(HolderKind::cards);
    std::shared_ptr<FakeHolder> persistent_holder =
        std::make_shared<FakeHolder>(HolderKind::persistents);

    // A new piece of the kind in this run.
    std::shared_ptr<Token> make(std::string_view name, int tier = 1, bool upgraded = false,
                                const std::shared_ptr<FakeHolder>& holder = nullptr) {
        auto piece = Token::create(this);
        piece->setup(holder ? holder : references, name, tier, upgraded);
        return piece;
    }
    // A new piece set on a board cell.
    std::shared_ptr<Token> place(BoardIndex cell, std::string_view name, int tier = 1,
                                 bool upgraded = false) {
        auto piece = make(name, tier, upgraded, board);
        piece->_index = cell;
        const int position = cell.reading_position();
        if (position >= 0 && position < 16) cells[static_cast<std::size_t>(position)] = piece;
        return piece;
    }
    // A persistent beside the board: a piece with the persistents holder as its source and the
    // given ability (inert when none), set up by hand so that no content name is registered.
    std::shared_ptr<Token> hold(std::string_view name, bool upgraded = false,
                                std::shared_ptr<TokenAbility> ability = nullptr) {
        auto piece = Token::create(this);
        piece->_token_name = std::string(name);
        piece->_token_ability = ability ? std::move(ability) : std::make_shared<InertAbility>();
        piece->_token_ability->initialize();
        piece->_token_ability->_upgraded = upgraded;
        piece->_upgraded = upgraded;
        piece->source = persistent_holder;
        piece->_token_ability->setup(*piece);
        persistents.push_back(piece);
        return piece;
    }

    std::span<const std::shared_ptr<Token>> board_cells() const override { return cells; }
    std::vector<std::shared_ptr<Token>> get_persistents(
        std::optional<TAG_TYPES> tag) const override {
        std::vector<std::shared_ptr<Token>> found;
        for (const auto& p : persistents)
            if (!tag || p->has_tag(*tag)) found.push_back(p);
        return found;
    }
    std::shared_ptr<Token> find_persistent(std::string_view name) const override {
        for (const auto& p : persistents)
            if (p->_token_name == name) return p;
        return nullptr;
    }
    std::shared_ptr<Token> get_token_reference(int tier) override {
        auto it = cards.find(tier > 8 ? 8 : tier);
        return it == cards.end() ? nullptr : it->second;
    }
    std::shared_ptr<Token> get_spawnable_reference(std::string_view name) override {
        auto it = spawnables.find(name);
        if (it != spawnables.end()) return it->second;
        auto made = make(name, 0);
        spawnables.emplace(std::string(name), made);
        return made;
    }
    std::shared_ptr<Token> get_tier_9_reference(std::string_view name) override {
        auto it = tier_9s.find(name);
        if (it != tier_9s.end()) return it->second;
        auto made = make(name, 9);
        tier_9s.emplace(std::string(name), made);
        return made;
    }
    void add_event(std::vector<EventPtr> events, const InsertAt& at) override {
        queued.push_back({std::move(events), at.kind(), at.anchor()});
    }
    Stage& stage() override { return recorded; }
    // Every queued event, in the order the lists came.
    std::vector<EventPtr> all_queued() const {
        std::vector<EventPtr> all;
        for (const auto& q : queued) all.insert(all.end(), q.events.begin(), q.events.end());
        return all;
    }
    std::string translate(std::string_view key) const override {
        auto it = translations.find(key);
        return it == translations.end() ? std::string(key) : it->second;
    }
    void unlock_emotion(std::string_view name) override { unlocked.emplace_back(name); }
    RunRecords& records() override { return records_; }
    int enemy_count() const override { return enemies; }
    RandomGenerator& random() override { return rng; }

private:
    RunRecords records_;
};

}  // namespace tierfall::token_testing
