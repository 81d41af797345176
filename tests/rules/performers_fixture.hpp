// The factory's test run with the event performers installed, the real enemy row, and doubles
// for the persistents, the best hit, the statistics and the swap question.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "rules/core/performers.hpp"
#include "rules/core/statistics_seam.hpp"
#include "rules/enemies/enemies_holder.hpp"
#include "tests/rules/enemies/enemy_doubles.hpp"
#include "tests/rules/factory_fixture.hpp"

namespace tierfall::performer_testing {

// Keeps the higher value, as the progression record does.
class FakeStatistics final : public StatisticsSeam {
public:
    void raise_statistic(std::string_view name, std::int64_t value) override {
        std::int64_t& held = values[std::string(name)];
        held = std::max(held, value);
    }
    std::map<std::string, std::int64_t> values;
};

// The swap question: asked once per event, answered by the test.
struct SwapQuestion {
    EventPtr event;
    std::string current;
    SwapOffer offered;
    std::string changer;
    std::optional<bool> answer;
    int asked = 0;
    bool open() const { return event && !answer; }
};

class PerformersRun : public factory_testing::FactoryRun {
public:
    PerformersRun() {
        performers.install(runner.performers());
        run_seam.answer_pending = [this] { return swap.open(); };
        achievements.journal_checks = true;
    }

    // ---- Persistents beside the board ----
    std::shared_ptr<Token> find_persistent(std::string_view name) const override {
        for (const auto& persistent : held_persistents)
            if (persistent->_token_name == name) return persistent;
        return nullptr;
    }
    std::shared_ptr<Token> create_persistent(std::string_view name) override {
        auto persistent = Token::create(this);
        persistent->_token_name = std::string(name);
        held_persistents.push_back(persistent);
        return persistent;
    }
    // A persistent holding that many points.
    std::shared_ptr<Token> hold(std::string_view name, Stat points) {
        auto persistent = create_persistent(name);
        persistent->_countdown = points;
        return persistent;
    }

    // ---- The best hit, the attack lines and the swap question ----
    BestHit best_hit() const override { return best; }
    void set_best_hit(const BestHit& hit) override { best = hit; }
    void attack_log(std::string_view verb, std::int64_t damage, const Subject&, const std::string& target) override {
        log_lines.push_back(std::string(verb) + " " + std::to_string(damage) + (target.empty() ? "" : " " + target));
    }
    std::optional<bool> ask_swap(const EventPtr& event, const Token& current, const SwapOffer& offered,
                                 const std::string& changer) override {
        if (swap.event == event && swap.answer) {
            const bool change = *swap.answer;
            swap = SwapQuestion{nullptr, {}, {}, {}, std::nullopt, swap.asked};
            return change;
        }
        swap = SwapQuestion{event, current._token_name, offered, changer, std::nullopt, swap.asked + 1};
        return std::nullopt;
    }

    // Enemies of plain kinds without abilities, front to back, each of that health.
    std::vector<std::shared_ptr<Enemy>> fill_enemies(int count, Stat health) {
        static const std::vector<std::string> kKinds = {"Ant", "Spider", "Snake", "Shark"};
        return testing::fill_row(enemies, {kKinds.begin(), kKinds.begin() + count}, health);
    }
    // Queues the events at the end and runs the chain out.
    StepResult run_chain(std::vector<EventPtr> events) {
        add_event(std::move(events), InsertAt::end());
        runner.run_events();
        return runner.run_out();
    }
    // The performed events (as the post-event checks saw them), by label, without the phases.
    std::vector<std::string> performed_labels() const {
        std::vector<std::string> labels;
        for (const std::string& line : journal.lines) {
            const std::string prefix = "achievements see ";
            if (line.rfind(prefix, 0) != 0) continue;
            std::string label = line.substr(prefix.size());
            if (label != "action_end" && label != "action_start") labels.push_back(label);
        }
        return labels;
    }

    std::vector<std::shared_ptr<Token>> held_persistents;
    BestHit best;
    SwapQuestion swap;
    FakeStatistics statistics;
    testing::FakeEnemyRun enemy_run;
    EnemiesHolder enemies{enemy_run};
    Performers performers{Performers::Links{*this, *this, statistics, tokens, *board, *cards, *spawner, enemies,
                                            runner, manifest}};
};

}  // namespace tierfall::performer_testing
