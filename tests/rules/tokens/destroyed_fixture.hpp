// A small run for the tests of the kinds that act when destroyed: a piece is destroyed from the
// cell it has just left, and what its hook queued is read back.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string_view>
#include <vector>

#include "rules/core/token.hpp"
#include "tests/rules/token_fixture.hpp"

namespace tierfall::token_testing {

class DestroyedFixture : public ::testing::Test {
protected:
    FakeRun run;
    ConsoleCapture console;  // the kinds left behind are not all built

    // What the destruction of the piece queued: one list at the front (or nothing), every event
    // of it from the piece unless another source was given.
    std::vector<EventPtr> destroyed(const std::shared_ptr<Token>& piece) {
        run.queued.clear();
        piece->destroy();
        if (run.queued.empty()) return {};
        EXPECT_EQ(run.queued.size(), 1u);
        EXPECT_EQ(run.queued[0].place, InsertAt::Kind::front);
        for (const EventPtr& event : run.queued[0].events)
            if (!event->_source_token.enemy().lock()) {
                EXPECT_TRUE(event->_source_token.token().same_as(piece.get()));
            }
        return run.queued[0].events;
    }
    // A piece of the kind as its hook sees it: it has left its cell, which is empty now.
    std::shared_ptr<Token> leaving(BoardIndex cell, std::string_view kind, bool upgraded = false, int tier = 3) {
        auto piece = run.place(cell, kind, tier, upgraded);
        run.cells[static_cast<std::size_t>(cell.reading_position())] = nullptr;
        return piece;
    }
};

}  // namespace tierfall::token_testing
