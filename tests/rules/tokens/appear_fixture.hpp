// A small board for the kinds that act when they appear: the token test run with a spawner, a
// draw pile, the set's pack cards, the catalogue and a market that always draws one card; and
// each queued event written as one short line, so that a case reads as the list of what it did.
//
// The piece under test stands in the middle, at (1,1); its neighbours are (2,1) right,
// (0,1) left, (1,2) below and (1,0) above.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "rules/core/manifest.hpp"
#include "rules/core/registry.hpp"
#include "rules/core/token.hpp"
#include "tests/rules/token_fixture.hpp"

namespace tierfall::token_testing {

inline constexpr BoardIndex kMiddle{1, 1};
inline constexpr BoardIndex kRight{2, 1};
inline constexpr BoardIndex kLeft{0, 1};
inline constexpr BoardIndex kBelow{1, 2};
inline constexpr BoardIndex kAbove{1, 0};

class AppearRun : public FakeRun {
public:
    class Pieces : public RunPieces {
    public:
        std::shared_ptr<Token> waiting;
        std::vector<int> pile;
        std::shared_ptr<Token> spawner_piece() const override { return waiting; }
        std::vector<int>* draw_pile() override { return &pile; }
    };
    class Cards : public RunCards {
    public:
        explicit Cards(AppearRun& run) : run_(run) {}
        std::vector<std::shared_ptr<Token>> set_tokens(bool include_basics) const override {
            std::vector<std::shared_ptr<Token>> found;
            for (const auto& [tier, card] : run_.cards)
                if (include_basics || catalogue_.get_pack_for_token(card->_token_name)) found.push_back(card);
            return found;
        }
        const Manifest* catalogue() const override { return &catalogue_; }

    private:
        AppearRun& run_;
        Manifest catalogue_;
    };
    class Records : public RunRecords {
    public:
        std::optional<DrawnCard> drawn;
        std::vector<int> asked_tiers;
        std::optional<DrawnCard> draw_market_card(std::optional<int> tier, const std::vector<std::string>&,
                                                  bool) override {
            asked_tiers.push_back(tier.value_or(0));
            return drawn;
        }
    };

    Pieces spawner;
    Cards set{*this};
    Records books;

    RunPieces& pieces() override { return spawner; }
    RunCards& card_set() override { return set; }
    RunRecords& records() override { return books; }

    // The piece under test in the middle, appearing now; the events it queued, one line each.
    std::vector<std::string> appear(std::string_view kind, bool upgraded = false, int tier = 3) {
        auto piece = place(kMiddle, kind, tier, upgraded);
        queued.clear();
        piece->appear();
        return lines();
    }
    // The same piece destroyed: off the board, keeping its cell.
    std::vector<std::string> destroyed(std::string_view kind, bool upgraded = false, int tier = 3) {
        auto piece = place(kMiddle, kind, tier, upgraded);
        cells[static_cast<std::size_t>(kMiddle.reading_position())] = nullptr;
        queued.clear();
        piece->destroy();
        return lines();
    }
    std::shared_ptr<Token> card(int tier, std::string_view kind, bool upgraded = false) {
        cards[tier] = make(kind, tier, upgraded);
        return cards[tier];
    }

    std::vector<std::string> lines() const {
        std::vector<std::string> out;
        for (const EventPtr& event : all_queued()) out.push_back(line(*event));
        return out;
    }

    // "Name(c,r)" for a board piece, "spawner", "card 3" for a set card, "set" for none.
    std::string who(const Subject& subject) const {
        if (subject.is_spawner()) return "spawner";
        if (subject.is_none()) return "set";
        if (const auto number = subject.number()) return std::to_string(*number);
        if (const std::string* name = subject.name()) return *name;
        const std::shared_ptr<Token> piece = subject.token().lock();
        if (!piece) return "?";
        for (const auto& [tier, card] : cards)
            if (card == piece) return "card " + std::to_string(tier);
        if (spawner.waiting == piece) return "spawner piece";
        if (piece->_index.is_none()) return piece->_token_name;
        return piece->_token_name + "(" + std::to_string(piece->_index.column) + "," +
               std::to_string(piece->_index.row) + ")";
    }

    std::string line(const Event& event) const {
        std::string text;
        switch (event._type) {
            case TYPES::destroy:
                text = "destroy " + who(event._primary);
                break;
            case TYPES::create:
                text = "create " + who(event._payload);
                if (event._quantity != 1) text += " x" + std::to_string(event._quantity);
                if (!event._index.is_none()) text += " at " + std::to_string(event._index.column) + "," +
                                                     std::to_string(event._index.row);
                break;
            case TYPES::craft:
                text = "craft " + who(event._payload) + " x" + std::to_string(event._quantity);
                break;
            case TYPES::buff:
                text = "buff " + std::string(to_string(*event._payload.buff_type())) + " " +
                       std::to_string(event._damage.value_or(0)) + " " + who(event._primary);
                break;
            case TYPES::trigger:
                text = "trigger " + std::string(to_string(*event._payload.trigger_type())) + " " + who(event._primary);
                if (!event._animate) text += " quietly";
                break;
            case TYPES::animate: {
                text = "throw " + who(event._payload) + " at";
                for (const Subject& target : *event._primary.list()) text += " " + who(target);
                break;
            }
            case TYPES::research:
                text = "research " + who(event._primary) + " " + std::to_string(event._damage.value_or(0));
                break;
            case TYPES::practice:
                text = "practice " + who(event._payload) + " " + std::to_string(event._damage.value_or(0));
                break;
            case TYPES::transform:
                text = "transform " + who(event._primary) + " into " + who(event._secondary);
                break;
            case TYPES::consume:
                text = "feed " + who(event._secondary) + " to " + who(event._primary);
                break;
            case TYPES::future:
                text = "future " + std::to_string(event._damage.value_or(0));
                break;
            case TYPES::change_card:
                text = "card " + who(event._primary) + " becomes " + who(event._payload) +
                       (event._secondary.is_true() ? "+" : "");
                break;
            default:
                text = std::string(to_string(event._type));
                break;
        }
        if (event._source_type == SOURCE_TYPES::destroyed) text += " (destroyed)";
        return text;
    }
};

// The lines sorted: for the cases whose order is drawn at random.
inline std::vector<std::string> sorted(std::vector<std::string> lines) {
    std::sort(lines.begin(), lines.end());
    return lines;
}

// A piece to set on the board for a case.
struct Placed {
    BoardIndex cell;
    std::string_view kind;
    int tier = 1;
    bool upgraded = false;
};

// One case: the kind under test (in the middle), the pieces around it, and what it queues,
// plain and upgraded. `any_order` compares the lines sorted.
struct AppearCase {
    std::string_view name;
    std::string_view kind;
    std::vector<Placed> around;
    std::vector<std::string> plain;
    std::vector<std::string> upgraded;
    int tier = 3;
    bool any_order = false;
};

inline void PrintTo(const AppearCase& row, std::ostream* out) { *out << row.name; }
inline std::string case_name(const ::testing::TestParamInfo<AppearCase>& row) { return std::string(row.param.name); }

inline void expect_case(const AppearCase& row) {
    for (const bool upgraded : {false, true}) {
        SCOPED_TRACE(upgraded ? "upgraded" : "plain");
        AppearRun run;
        for (const Placed& piece : row.around) run.place(piece.cell, piece.kind, piece.tier, piece.upgraded);
        std::vector<std::string> got = run.appear(row.kind, upgraded, row.tier);
        std::vector<std::string> want = upgraded ? row.upgraded : row.plain;
        if (row.any_order) {
            got = sorted(std::move(got));
            want = sorted(std::move(want));
        }
        EXPECT_EQ(got, want);
    }
}

}  // namespace tierfall::token_testing
