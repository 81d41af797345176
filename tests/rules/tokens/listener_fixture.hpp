// A small board for the listening kinds: the appear kinds' board (spawner, set, catalogue, one
// line per queued event) with board effects, hearts and the enemy row's last hurt, and the
// listener under test in the middle, shown one queued event.
//
//        col 0     col 1     col 2
//   row 0          above
//   row 1  left    [kind]    right
//   row 2          below
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "tests/rules/tokens/appear_fixture.hpp"

namespace tierfall::token_testing {

class ListenRun : public AppearRun {
public:
    class EffectPieces : public RunPieces {
    public:
        explicit EffectPieces(ListenRun& run) : run_(run) {}
        // Reading positions that hold an effect.
        std::set<int> effects;
        std::vector<Subject> helped;
        std::shared_ptr<Token> spawner_piece() const override { return run_.spawner.waiting; }
        std::vector<BoardIndex> cells_without_effect(bool) const override {
            std::vector<BoardIndex> free;
            for (int position = 0; position < 16; ++position)
                if (!effects.contains(position)) free.push_back(BoardIndex::from_reading_position(position));
            return free;
        }
        void do_something_helpful(const Subject& source) override { helped.push_back(source); }

    private:
        ListenRun& run_;
    };
    class Hearts : public Records {
    public:
        int left = 4;
        int hearts() const override { return left; }
        void change_hearts(int value) override { left = value; }
    };
    class Row : public RunEnemies {
    public:
        std::string last;
        std::string last_enemy() const override { return last; }
        void set_last_enemy(std::string_view name) override { last = std::string(name); }
    };

    EffectPieces board_pieces{*this};
    Hearts hearts;
    Row row;
    // Pieces taken off the board and kept alive, as the graveyard keeps them.
    std::vector<std::shared_ptr<Token>> kept;

    RunPieces& pieces() override { return board_pieces; }
    RunRecords& records() override { return hearts; }
    RunEnemies& enemy_row() override { return row; }

    std::shared_ptr<Token> at(BoardIndex cell) const { return cells[static_cast<std::size_t>(cell.reading_position())]; }
    // The piece leaves its cell (keeping it as its last one), as a destroyed piece does.
    std::shared_ptr<Token> take(BoardIndex cell) {
        std::shared_ptr<Token> piece = at(cell);
        cells[static_cast<std::size_t>(cell.reading_position())] = nullptr;
        kept.push_back(piece);
        return piece;
    }

    // What the listener did with one queued event: where its trigger went (none: it did not
    // hear it), what it queued at once, and what its hook queued, with where, when the trigger
    // was performed.
    struct Heard {
        std::optional<InsertAt::Kind> trigger;
        std::vector<std::string> at_once;
        std::vector<std::string> hook;
        std::optional<InsertAt::Kind> hook_place;
    };
    Heard hear(Token& listener, const EventPtr& cause) {
        Heard heard;
        queued.clear();
        listener.event_check(cause);
        for (const Queued& list : queued)
            for (const EventPtr& event : list.events) {
                if (event->_type == TYPES::trigger && event->_payload.trigger_type() == TRIGGER_TYPES::passive &&
                    event->_primary.token().same_as(&listener))
                    heard.trigger = list.place;
                else
                    heard.at_once.push_back(line(*event));
            }
        queued.clear();
        if (!heard.trigger) return heard;
        listener.passive(cause);
        heard.hook = lines();
        if (!queued.empty()) heard.hook_place = queued.front().place;
        return heard;
    }
};

// ---- The events shown to a listener ----------------------------------------------------------

inline EventPtr turn_end() {
    return make_event(SOURCE_TYPES::comp, TYPES::turn_end);
}
inline EventPtr about(TYPES type, const std::shared_ptr<Token>& piece, SOURCE_TYPES source = SOURCE_TYPES::comp) {
    EventPtr event = make_event(source, type);
    event->_primary = piece->as_subject();
    return event;
}
inline EventPtr meal(const std::shared_ptr<Token>& eater, const std::shared_ptr<Token>& food) {
    EventPtr event = about(TYPES::consume, eater, SOURCE_TYPES::user);
    event->_secondary = food->as_subject();
    return event;
}
inline EventPtr merge_of(const std::shared_ptr<Token>& moving, const std::shared_ptr<Token>& onto) {
    EventPtr event = about(TYPES::merge, onto, SOURCE_TYPES::user);
    event->_secondary = moving->as_subject();
    return event;
}
inline EventPtr exhaust_of(const std::shared_ptr<Token>& piece) {
    EventPtr event = about(TYPES::trigger, piece, SOURCE_TYPES::appear);
    event->_payload = TRIGGER_TYPES::exhaust;
    return event;
}
// A creation's outcome: made (its new piece) or not (what was asked for, and how many were left
// unmade), by a creator.
inline EventPtr made(const std::shared_ptr<Token>& piece, const std::shared_ptr<Token>& creator) {
    EventPtr event = about(TYPES::post_create, piece);
    event->_payload = true;
    event->_source_token = creator->as_subject();
    return event;
}
inline EventPtr not_made(Subject asked, int left, const std::shared_ptr<Token>& creator) {
    EventPtr event = make_event(SOURCE_TYPES::comp, TYPES::post_create);
    event->_payload = false;
    event->_primary = std::move(asked);
    event->_secondary = left;
    event->_source_token = creator->as_subject();
    return event;
}

// One case: the listener (in the middle) among the pieces around it, the event it is shown, and
// what follows, plain and upgraded. `cause` builds the event once the board is set (none: the
// turn's end); `hook` none: it does not hear the event.
struct ListenCase {
    std::string_view name = {};
    std::string_view kind = {};
    std::vector<Placed> around = {};
    std::function<EventPtr(ListenRun&)> cause = {};
    std::optional<InsertAt::Kind> trigger = std::nullopt;
    std::vector<std::string> plain = {};
    std::vector<std::string> upgraded = {};
    int tier = 3;
    std::string_view waiting = {};
    bool any_order = false;
    InsertAt::Kind hook_place = InsertAt::Kind::front;
};

inline void PrintTo(const ListenCase& row, std::ostream* out) { *out << row.name; }
inline std::string listen_case_name(const ::testing::TestParamInfo<ListenCase>& row) {
    return std::string(row.param.name);
}

inline void expect_listening(const ListenCase& row) {
    for (const bool upgraded : {false, true}) {
        SCOPED_TRACE(upgraded ? "upgraded" : "plain");
        ListenRun run;
        for (const Placed& piece : row.around) run.place(piece.cell, piece.kind, piece.tier, piece.upgraded);
        if (!row.waiting.empty()) run.spawner.waiting = run.make(row.waiting, 2);
        const std::shared_ptr<Token> listener = run.place(kMiddle, row.kind, row.tier, upgraded);
        const EventPtr cause = row.cause ? row.cause(run) : turn_end();
        ListenRun::Heard heard = run.hear(*listener, cause);
        EXPECT_EQ(heard.trigger, row.trigger);
        std::vector<std::string> want = upgraded ? row.upgraded : row.plain;
        if (row.any_order) {
            heard.hook = sorted(std::move(heard.hook));
            want = sorted(std::move(want));
        }
        EXPECT_EQ(heard.hook, want);
        if (!heard.hook.empty()) {
            EXPECT_EQ(heard.hook_place, row.hook_place);
        }
    }
}

}  // namespace tierfall::token_testing
