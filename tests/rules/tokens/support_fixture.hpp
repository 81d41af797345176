// A small board for the merge, absorb and replace hooks: the appear fixture's run, with the
// token under the effect (the merge result, or the absorber) in the middle and the support or
// absorbed piece off the board, as the graveyard holds it while its hook runs. Each queued event
// is one line naming its source ("by ..."), and "[end]" for a list queued at the end.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/rules/tokens/appear_fixture.hpp"

namespace tierfall::token_testing {

class SupportRun : public AppearRun {
public:
    // The spawner's piece, and the helpful acts asked for.
    class CountingPieces : public AppearRun::Pieces {
    public:
        int helped = 0;
        void do_something_helpful(const Subject&) override { ++helped; }
    };
    CountingPieces counting;
    RunPieces& pieces() override { return counting; }

    std::shared_ptr<Token> middle;
    std::shared_ptr<Token> moved;

    // A piece of `kind` merged into `result` on the middle cell; what its merge effect queued.
    std::vector<std::string> merge(std::string_view kind, bool upgraded, int tier, std::string_view result,
                                   int result_tier, bool result_upgraded = false) {
        middle = place(kMiddle, result, result_tier, result_upgraded);
        moved = make(kind, tier, upgraded, board);
        queued.clear();
        moved->support(*middle);
        return entries();
    }
    // A piece of `kind` absorbed by the `absorber` on the middle cell.
    std::vector<std::string> absorb(std::string_view absorber, bool upgraded, std::string_view kind, int tier = 1) {
        middle = place(kMiddle, absorber, 5, upgraded);
        moved = make(kind, tier, false, board);
        queued.clear();
        middle->absorb(*moved);
        return entries();
    }

    std::vector<std::string> entries() const {
        std::vector<std::string> out;
        for (const Queued& list : queued)
            for (const EventPtr& event : list.events) {
                std::string text = entry(*event) + " by " + who(event->_source_token);
                if (list.place == InsertAt::Kind::end) text += " [end]";
                out.push_back(std::move(text));
            }
        return out;
    }

private:
    std::string entry(const Event& event) const {
        if (event._type != TYPES::attack) return line(event);
        std::string text = event._payload.is_true() ? "infect " : "attack ";
        text += std::to_string(event._damage.value_or(0)) + " [";
        for (std::size_t i = 0; i < event._targets->size(); ++i)
            text += (i ? "," : "") + std::to_string((*event._targets)[i]);
        text += "] x" + std::to_string(event._quantity) + " " + std::string(to_string(event._source_type));
        return text;
    }
};

// One case of a hook: the kind, the pieces around the middle, the set's cards, the piece waiting
// in the spawner, and what the hook queues, plain and upgraded.
struct SupportCase {
    std::string_view name;
    std::string_view kind;
    int tier;
    std::string_view result;
    int result_tier;
    std::vector<std::string> plain;
    std::vector<std::string> upgraded;
    std::vector<Placed> around = {};
    std::vector<Placed> cards = {};
    std::string_view waiting = {};
    bool result_upgraded = false;
};

inline void PrintTo(const SupportCase& row, std::ostream* out) { *out << row.name; }
inline std::string support_case_name(const ::testing::TestParamInfo<SupportCase>& row) {
    return std::string(row.param.name);
}

inline void set_up(SupportRun& run, const SupportCase& row) {
    for (const Placed& piece : row.around) run.place(piece.cell, piece.kind, piece.tier, piece.upgraded);
    for (const Placed& card : row.cards) run.card(card.tier, card.kind, card.upgraded);
    if (!row.waiting.empty()) run.counting.waiting = run.make(row.waiting, 1);
}

inline void expect_merge_case(const SupportCase& row) {
    for (const bool upgraded : {false, true}) {
        SCOPED_TRACE(upgraded ? "upgraded" : "plain");
        SupportRun run;
        set_up(run, row);
        EXPECT_EQ(run.merge(row.kind, upgraded, row.tier, row.result, row.result_tier, row.result_upgraded),
                  upgraded ? row.upgraded : row.plain);
    }
}

inline void expect_absorb_case(const SupportCase& row) {
    for (const bool upgraded : {false, true}) {
        SCOPED_TRACE(upgraded ? "upgraded" : "plain");
        SupportRun run;
        set_up(run, row);
        EXPECT_EQ(run.absorb(row.kind, upgraded, row.result, row.result_tier), upgraded ? row.upgraded : row.plain);
    }
}

}  // namespace tierfall::token_testing
