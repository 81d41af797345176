// The run object's side of the content's window (run_window.hpp): each part forwards to the
// run's own parts (the board, the token factory, the spawner, the tier cards, the enemy row, the
// market). The run object owns one of each and hands them out through `RunContext`.
#pragma once

#include "rules/core/run_window.hpp"

namespace tierfall {

// A forward declaration is enough, since the classes below hold only a reference to Main and their
// forwarding bodies sit in the .cpp file, which includes main.hpp. Calling a member of Main inline
// here would need the full type.
class Main;

// The run must outlive this object, since the reference is neither owned nor checked. The
// reference member also rules out assignment, so an object stays tied to the run it was built
// with.
class MainPieces final : public RunPieces {
public:
    // Binds the reference and calls nothing on the run, so the object can be built while the run
    // is still under construction.
    explicit MainPieces(Main& run) : run_(run) {}

    std::shared_ptr<Token> spawner_piece() const override;
    // Not const, because the returned pointer lets the caller change the pile.
    std::vector<int>* draw_pile() override;
    std::vector<int>* discard_pile() override;
    std::optional<Effect::TYPES> effect_at(BoardIndex cell) const override;
    bool add_effect(Effect::TYPES type, BoardIndex cell) override;
    void remove_effect(BoardIndex cell) override;
    std::vector<BoardIndex> cells_without_effect(bool only_empty) const override;
    std::optional<BoardIndex> random_empty_cell() override;
    void create_token_manual(std::string_view name, BoardIndex cell, int tier) override;
    void buff_token(Token& piece, std::int64_t amount, BUFF_TYPES buff_type, const Subject& source,
                    bool silent) override;
    void transform_token(const Subject& piece, const Subject& new_kind, const Subject& source) override;
    void destroy_token(Token& piece) override;
    void do_something_helpful(const Subject& source) override;
    void clear_queue() override;
    std::shared_ptr<Token> create_token(const Subject& what, BoardIndex cell, bool no_events, bool silent,
                                        const Subject& source) override;

private:
    // Const on a method doesn't reach through a reference, so a const method here could still call
    // something that alters the run, and the compiler wouldn't object.
    Main& run_;
};

// The results have different lifetimes. A shared pointer keeps its piece alive by itself, while
// catalogue, played_packs and pack_spawnables lead into the run's own data.
class MainCards final : public RunCards {
public:
    explicit MainCards(Main& run) : run_(run) {}

    std::vector<std::shared_ptr<Token>> set_tokens(bool include_basics) const override;
    void set_card(int tier, std::string_view name, bool upgraded, bool silent,
                  const std::shared_ptr<Token>& source) override;
    void reset_card(int tier, Token& piece) override;
    void swap_cards(int tier_a, int tier_b) override;
    std::shared_ptr<Token> new_piece(int tier) override;
    std::shared_ptr<Token> create_spawnable(std::string_view name) override;
    void refresh_descriptions() override;
    std::vector<std::shared_ptr<Token>> spawnable_references() const override;
    std::shared_ptr<Token> random_tier_9_reference() override;
    const Manifest* catalogue() const override;
    // Gives a reference to the run's list, not a snapshot. Copy it before walking it if the walk
    // could change the packs.
    const std::vector<std::string>& played_packs() const override;
    const std::vector<std::string>& pack_spawnables() const override;

private:
    Main& run_;
};

// Enemies are handed out as shared pointers, so one that has left the row remains a valid object
// for as long as a caller holds it.
class MainEnemies final : public RunEnemies {
public:
    explicit MainEnemies(Main& run) : run_(run) {}

    std::shared_ptr<Enemy> enemy_at(int place) const override;
    std::vector<std::shared_ptr<Enemy>> living_enemies() const override;
    std::vector<std::shared_ptr<Enemy>> targets(const std::vector<int>& places, const Enemy* left_out) override;
    std::int64_t damage_enemy(Enemy& enemy, std::int64_t amount, const EventPtr& event) override;
    std::shared_ptr<Enemy> spawn_enemy(std::string_view name, const SpawnOptions& options) override;
    void remove_enemy(const std::shared_ptr<Enemy>& enemy) override;
    void swap_places(int a, int b) override;
    void move_into_places() override;
    std::string last_enemy() const override;
    void set_last_enemy(std::string_view name) override;
    std::vector<std::string> mapped_kinds() const override;
    void runaway(const std::shared_ptr<Enemy>& enemy) override;
    std::vector<std::string> discovered_abilities() const override;

private:
    Main& run_;
};

// Draws on several owners: hearts, turn and actions come from the run, enemies_to_send from the
// enemy row, the kill count from the runner, and rerolls are read from the run but changed through
// the market.
class MainRecords final : public RunRecords {
public:
    explicit MainRecords(Main& run) : run_(run) {}

    int hearts() const override;
    void change_hearts(int value) override;
    int difficulty() const override;
    std::int64_t wave() const override;
    int turn() const override;
    int actions_left() const override;
    void set_actions_left(int count) override;
    int actions_per_turn() const override;
    void set_actions_per_turn(int count) override;
    std::string selection() const override;
    std::string board_name() const override;
    bool is_endless() const override;
    int enemies_to_send() const override;
    bool is_endgame() const override;
    GameHistory& history() override;
    void generate_seed(std::string_view name) override;
    int rerolls() const override;
    void change_rerolls(int count) override;
    // An unset force_tier is passed on unset. The result is optional as well, so test it before
    // use.
    std::optional<DrawnCard> draw_market_card(std::optional<int> force_tier,
                                              const std::vector<std::string>& blacklist,
                                              bool always) override;
    void value_log(std::string_view verb, std::int64_t amount, const Subject& source, const Subject& target,
                   bool everywhere) override;
    void x_log(std::string_view key, std::string_view x, const Subject& source, const Subject& target,
               std::int64_t amount) override;
    // Passes on the market's pointer untested, so a caller should allow for null.
    std::vector<std::string>* offerable_powers() override;
    void add_to_market_blacklist(std::string_view name) override;
    void set_health_card(bool flag) override;
    int enemies_killed_this_turn() const override;
    void general_log(std::string_view verb, const Subject& source, const Subject& target) override;
    void set_hearts(int value) override;
    void set_healing(bool allowed) override;
    void add_blacklisted_tier(int tier) override;
    void set_market_modifier(MarketModifiers modifier, bool on) override;
    void set_skip_hidden(bool hidden) override;
    void set_reroll_hidden(bool hidden) override;
    void set_wave(std::int64_t wave) override;

private:
    Main& run_;
};

}  // namespace tierfall
