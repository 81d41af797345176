// A small run for the tests of persistents and their holder: the holder itself, a board, the
// day's modifiers and marker, a named-seed generator, a wave, the played packs, a translation
// table, and an event list that the run performs by handing each event to `perform`.
#pragma once

#include <array>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "rules/core/run_context.hpp"
#include "rules/core/token.hpp"
#include "rules/market/persistent.hpp"
#include "rules/market/persistents_holder.hpp"
#include "rules/market/persistents_run_seam.hpp"

namespace tierfall::market_testing {

using T = TAG_TYPES;

// `Seam` is the persistents' seam or one that extends it (the market's).
template <typename Seam = PersistentsRunSeam>
class PersistentsRunOf : public RunContext, public Seam {
public:
    std::shared_ptr<PersistentsHolder> holder = PersistentsHolder::create(*this, *this);

    std::string master_seed = "1234";
    RandomGenerator generator;
    std::vector<std::string> seeded;
    std::vector<std::shared_ptr<Persistent>> dailies;
    std::shared_ptr<Persistent> marker;
    std::int64_t wave_number = 1;
    std::vector<std::string> packs;
    std::array<std::shared_ptr<Token>, 16> cells;
    std::map<std::string, std::string, std::less<>> translations;
    RecordingStage recorded;

    // The event list: front insertions go to the very front.
    std::deque<EventPtr> event_list;
    // What every part of the test wrote, in order.
    std::vector<std::string> journal;
    std::function<void(const EventPtr&)> perform;
    // The run is won or lost after this many performances (none: never).
    int finish_after = -1;
    int run_outs = 0;

    // ---- RunContext ----------------------------------------------------------------------------

    std::span<const std::shared_ptr<Token>> board_cells() const override { return cells; }
    std::vector<std::shared_ptr<Token>> get_persistents(
        std::optional<TAG_TYPES> tag) const override {
        const auto found = holder->get_persistents(tag);
        return {found.begin(), found.end()};
    }
    std::shared_ptr<Token> find_persistent(std::string_view name) const override {
        return holder->find_persistent(name);
    }
    std::shared_ptr<Token> get_token_reference(int) override { return nullptr; }
    std::shared_ptr<Token> get_spawnable_reference(std::string_view) override { return nullptr; }
    std::shared_ptr<Token> get_tier_9_reference(std::string_view) override { return nullptr; }
    void add_event(std::vector<EventPtr> events, const InsertAt& at) override {
        if (at.kind() == InsertAt::Kind::end)
            event_list.insert(event_list.end(), events.begin(), events.end());
        else
            event_list.insert(event_list.begin(), events.begin(), events.end());
    }
    std::string translate(std::string_view key) const override {
        auto it = translations.find(key);
        return it == translations.end() ? std::string(key) : it->second;
    }
    void unlock_emotion(std::string_view) override {}
    Stage& stage() override { return recorded; }

    // ---- PersistentsRunSeam --------------------------------------------------------------------

    RandomGenerator& random() override { return generator; }
    void generate_seed(std::string_view name) override {
        seeded.emplace_back(name);
        generator.seed_text(master_seed + std::string(name));
    }
    const std::vector<std::shared_ptr<Persistent>>& daily_modifiers() const override { return dailies; }
    std::shared_ptr<Persistent> daily_marker() const override { return marker; }
    std::int64_t wave() const override { return wave_number; }
    std::vector<std::string>& played_packs() override { return packs; }
    bool run_event_list_out() override {
        ++run_outs;
        journal.push_back("run out");
        while (!event_list.empty()) {
            if (finish_after == 0) return false;
            if (finish_after > 0) --finish_after;
            EventPtr head = event_list.front();
            event_list.pop_front();
            journal.push_back("performs " + head->_text);
            if (perform) perform(head);
        }
        return true;
    }

    // ---- Helpers -------------------------------------------------------------------------------

    std::vector<std::string> names(const std::vector<std::shared_ptr<Persistent>>& list) const {
        std::vector<std::string> found;
        for (const auto& persistent : list) found.push_back(persistent->_token_name);
        return found;
    }
    // A day's modifier set up by hand, as the daily mode does.
    std::shared_ptr<DailyModifier> make_daily(std::string_view name) {
        auto modifier = DailyModifier::create(this);
        modifier->setup(daily_holder, name);
        return modifier;
    }
    template <typename Cue>
    std::vector<Cue> cues() const {
        return recorded.of_kind<Cue>();
    }

    class DailyHolder final : public TokenHolder {
    public:
        HolderKind holder_kind() const override { return HolderKind::daily; }
        void return_home(Token&) override {}
        void remove_token(Token&) override {}
    };
    std::shared_ptr<DailyHolder> daily_holder = std::make_shared<DailyHolder>();
};
using PersistentsRun = PersistentsRunOf<>;

std::vector<std::string>& journal_of_market_run(Token& persistent);

// The journal of a persistent's run in these tests.
// (Every run of these tests keeps the journal.)
inline std::vector<std::string>& journal_of(Token& persistent) {
    if (auto* run = dynamic_cast<PersistentsRunOf<>*>(persistent.run())) return run->journal;
    return journal_of_market_run(persistent);
}

// A persistent that writes "<name> <hook>" into the run's journal for every hook by tag, and may
// be given more to do. Its tags are those of the registered name (see persistent_test_kinds.cpp).
class TestRecorder : public TokenAbility {
public:
    explicit TestRecorder(TagList tags = {}) : tags_(std::move(tags)) {}
    void initialize() override { _tags = tags_; }

    std::any take_action(Token& persistent, const std::any& misc) override;
    void start_game(Token& persistent) override;
    void event_check(Token& persistent, const EventPtr& event, const InsertAt& at) override;
    void resetup(Token& persistent) override;
    void set_persistent_value(Token& persistent, Stat value) override;
    void complete_countdown(Token& persistent, std::vector<EventPtr> events) override;

    // Run by take_action after the journal line.
    static inline std::function<void(Token&, const std::any&)> on_action;

private:
    TagList tags_;
};

}  // namespace tierfall::market_testing
