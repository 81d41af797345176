// A run wired to a real event runner, board, tier cards, spawner, graveyard and token factory,
// with doubles for everything else, for the tests of the factory and the spawner. The tier
// cards hold the basic kinds; the kinds below add the tags the factory tests.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "rules/core/board.hpp"
#include "rules/core/cards.hpp"
#include "rules/core/events_runner.hpp"
#include "rules/core/manifest.hpp"
#include "rules/core/run_context.hpp"
#include "rules/core/spawner.hpp"
#include "rules/core/tokens.hpp"
#include "tests/rules/runner_doubles.hpp"
#include "tests/rules/token_fixture.hpp"

namespace tierfall::factory_testing {

using T = TAG_TYPES;
// Kinds registered in tokens_test.cpp.
inline constexpr KindDef kTestCreated{
    "TestCreated", {.tags = {T::created, T::appear}}, {.tags = {T::created, T::appear}}};
// Both tag sets are the same, so a test gets these tags whichever set applies to the piece.
inline constexpr KindDef kTestFixed{"TestFixed",
                                    {.tags = {T::untransformable, T::unexhaustable}},
                                    {.tags = {T::untransformable, T::unexhaustable}}};
// The Tokens member of the run below is given this kind by name, so the two spellings must match.
inline constexpr KindDef kTestNine{"TestNine", {.tags = {T::attack}}, {.tags = {T::attack}}};

// Its destroy hook queues a `nothing` event labelled "mourns", with the piece as its source.
class TestMourner : public KindAbility {
  public:
    // Has to be static: the base class is constructed from it before any ordinary member of this
    // class would exist.
    static constexpr KindDef kDef{"TestMourner", {.tags = {T::destroy}}, {.tags = {T::destroy}}};
    TestMourner() : KindAbility(kDef) {}
    void destroy(Token& piece, std::vector<EventPtr>) override {
        EventPtr mourning = make_event(SOURCE_TYPES::destroyed, TYPES::nothing);
        // The journal and queued() print an event's text in place of its type, which is how a test
        // finds this one as "mourns".
        mourning->_text = "mourns";
        add_event(piece, {mourning});
    }
};

// Plays the run for the real factory parts, which call back into it through the four interfaces.
// It records what they report in plain vectors and a map, and passes their events to a real
// runner. The runner gets its own doubles, so its phases and end checks do not reach the real
// board.
class FactoryRun : public RunContext,
                         public TokensRunSeam,
                         public BoardRunSeam,
                         public CardsRunSeam {
  public:
    // The fixed default seed makes random draws repeat from one test run to the next.
    explicit FactoryRun(std::uint64_t seed = 1) : generator(seed) {
        // Tokens is built before the cards, the spawner and the graveyard, so it learns of them
        // here and not in its constructor. The cards are set up after that, with the factory fully
        // linked.
        tokens.link(*board, *cards, *spawner, *graveyard);
        cards->setup();
        // Drops the cues recorded while setting up, so a test starts with an empty record.
        stage_.clear();
    }

    // ---- RunContext ----
    std::span<const std::shared_ptr<Token>> board_cells() const override { return board->cells(); }
    std::vector<std::shared_ptr<Token>> get_persistents(std::optional<TAG_TYPES>) const override {
        return {};
    }
    std::shared_ptr<Token> find_persistent(std::string_view) const override { return nullptr; }
    std::shared_ptr<Token> get_token_reference(int tier) override {
        return cards->get_token_reference(tier);
    }
    std::shared_ptr<Token> get_spawnable_reference(std::string_view name) override {
        return cards->get_spawnable_reference(name);
    }
    std::shared_ptr<Token> get_tier_9_reference(std::string_view name) override {
        return cards->get_tier_9_reference(name);
    }
    void add_event(std::vector<EventPtr> events, const InsertAt& at) override {
        runner.add_event(std::move(events), at);
    }
    // Returns the key itself, so tests compare keys and do not depend on a language.
    std::string translate(std::string_view key) const override { return std::string(key); }
    void unlock_emotion(std::string_view) override {}
    Stage& stage() override { return stage_; }

    // ---- TokensRunSeam ----
    RandomGenerator& random() override { return generator; }
    GameHistory& game_history() override { return history; }
    // Lends the runner's own list and not a snapshot, so the factory sees events queued a moment
    // earlier.
    const std::deque<EventPtr>& queued_events() const override { return runner.events(); }
    void show_text(const Subject&, const std::string& text) override { shown.push_back(text); }
    void let_go_if_dragged(const Token& piece) override { let_go.push_back(piece._token_name); }
    void add_statistic(std::string_view name, std::int64_t amount) override {
        // Amounts reported under one name add up; a new name starts from 0, as the map creates it.
        statistics[std::string(name)] += amount;
    }
    void discover_token(std::string_view name) override { discovered.emplace_back(name); }
    void add_log(std::string line) override { log_lines.push_back(std::move(line)); }
    void general_log(std::string_view verb, const Subject&, const Subject&) override {
        log_lines.push_back("general " + std::string(verb));
    }
    void value_log(std::string_view verb, std::int64_t amount, const Subject&, const Subject&,
                   bool everywhere, bool future) override {
        // future outranks everywhere: with both set, the verb "gains" and the amount 3 give
        // "future gains 3".
        log_lines.push_back(std::string(future       ? "future "
                                        : everywhere ? "everywhere "
                                                     : "value ") +
                            std::string(verb) + " " + std::to_string(amount));
    }
    void x_log(std::string_view key, std::string_view x, const Subject&, const Subject&,
               std::int64_t) override {
        // An empty x leaves the key alone, with no trailing space. The number is not recorded.
        log_lines.push_back(x.empty() ? std::string(key) : std::string(key) + " " + std::string(x));
    }

    // ---- BoardRunSeam ----
    int health() const override { return 4; }
    // Changes are ignored, so health stays at 4 for the whole test.
    void change_health(int) override {}
    bool is_finished() const override { return false; }
    void set_last_enemy(std::string_view) override {}
    void persistents_enemy_attack() override {}
    // Keeps the format as given and drops the fields, so tests match the unfilled line.
    void log(std::string_view format, LogFields) override { log_lines.emplace_back(format); }

    // ---- CardsRunSeam ----
    void set_user_waiting() override {}
    // Does nothing, so a request from the cards starts no chain; a test has to drive the runner
    // itself.
    void run_events() override {}

    // ---- Helpers ----
    // A piece of the tier's card on the cell, as if it had been placed there earlier.
    std::shared_ptr<Token> put(BoardIndex cell, int tier) {
        auto piece = cards->get_token(tier);
        // The third argument is false, as for a piece that does not come from comp; the place
        // performer below works it out from the event's source.
        tokens.place_token(piece, cell, false, true);
        return piece;
    }
    std::shared_ptr<Token> put(BoardIndex cell, std::string_view name) {
        // Builds the piece directly and not from a tier card, so it also serves kinds the cards do
        // not hold. Setup gives it its kind and must come before placing.
        auto piece = tokens.instantiate_token();
        piece->setup(board->holder_handle(), name, 1);
        tokens.place_token(piece, cell, false, true);
        return piece;
    }
    // "type" or "type payload" of each performed event, in order.
    std::vector<std::string> performed;
    // Sets the performers of the factory's event types and keeps the journal of performances.
    void wire_performers() {
        // Wraps a performer so that it is journalled. The inner function copies the type and the
        // performer, since it stays in the runner long after this helper is gone.
        const auto record = [this](TYPES type, std::function<void(const EventPtr&)> perform) {
            runner.performers().set(type, [this, type, perform](const EventPtr& event) {
                std::string line(to_string(type));
                if (auto trigger = event->_payload.trigger_type())
                    line += " " + std::string(to_string(*trigger));
                // A text replaces the whole line, payload included: a trigger with the payload
                // appear reads "trigger appear", but just "mourns" if that is its text.
                if (!event->_text.empty()) line = event->_text;
                // Written before the performer runs, so the journal keeps the order in which
                // performances begin.
                performed.push_back(line);
                // Types that are just journalled come with an empty function, and calling one of
                // those would throw.
                if (perform) perform(event);
            });
        };
        record(TYPES::create, [this](const EventPtr& e) { tokens.perform_create(e); });
        record(TYPES::place, [this](const EventPtr& e) {
            tokens.place_token(e->_primary.token().lock(), e->_index,
                               e->_source_type == SOURCE_TYPES::comp);
        });
        record(TYPES::trigger, [this](const EventPtr& e) {
            // The event does not keep its piece alive. If the piece is gone by now, the
            // performance is journalled but triggers nothing. A trigger event must carry a trigger
            // type, which is read without a check.
            if (auto piece = e->_primary.token().lock())
                tokens.trigger_token(*piece, *e->_payload.trigger_type(), e->_secondary_event,
                                     e->_damage.value_or(0), e->_force, e->_source_token,
                                     e->_secondary.token().get());
        });
        record(TYPES::kill, [this](const EventPtr& e) {
            if (auto piece = e->_primary.token().lock()) tokens.kill_token(*piece);
        });
        // These types have no effect in this fixture; the journal is enough to show that they were
        // queued and reached.
        for (TYPES type :
             {TYPES::appear, TYPES::post_create, TYPES::effect, TYPES::nothing, TYPES::spawn})
            record(type, {});
    }
    // The queued events as the journal would name them.
    std::vector<std::string> queued() const {
        // Follows the same naming as the journal, so one expected line fits both. Reading the list
        // this way takes nothing off it.
        std::vector<std::string> lines;
        for (const auto& event : runner.events()) {
            std::string line(to_string(event->_type));
            if (auto trigger = event->_payload.trigger_type())
                line += " " + std::string(to_string(*trigger));
            if (!event->_text.empty()) line = event->_text;
            lines.push_back(line);
        }
        return lines;
    }

    // Members are built in the order they are declared, and the board and the cards below take
    // this generator.
    RandomGenerator generator;
    GameHistory history;
    std::vector<std::string> shown;
    std::vector<std::string> let_go;
    std::map<std::string, std::int64_t> statistics;
    std::vector<std::string> discovered;
    std::vector<std::string> log_lines;
    RecordingStage stage_;
    token_testing::ConsoleCapture console;

    // The doubles below hold on to this journal, so it has to be declared before them.
    testing::Journal journal;
    testing::FakeRun run_seam{journal};
    testing::FakeEnemyRow enemies{journal};
    testing::FakePersistents persistents{journal};
    testing::FakeBoard board_seam{journal};
    testing::FakeListeners listeners;
    testing::FakePieces pieces{journal};
    testing::FakeAchievements achievements{journal};
    // Linked to run_seam and not to this object, so a test that wants the runner to see a finished
    // run sets it there. The stage is shared: cues from the runner and from the factory land in
    // one record.
    EventsRunner runner{RunnerLinks{run_seam, enemies, persistents, board_seam, listeners, pieces,
                                    achievements, stage_}};

    Manifest manifest;
    // From here on the order matters: the cards need the manifest and tokens, and the spawner
    // needs the cards. Each receives this object while it is still being built.
    std::shared_ptr<Board> board = Board::create(*this, generator, *this);
    Tokens tokens{*this, *this, {"TestNine"}};
    std::shared_ptr<Cards> cards = Cards::create(*this, generator, manifest, tokens, *this);
    std::shared_ptr<Spawner> spawner = Spawner::create(*this, *this, *cards);
    std::shared_ptr<Graveyard> graveyard = Graveyard::create(*this, *this);
};

}  // namespace tierfall::factory_testing
