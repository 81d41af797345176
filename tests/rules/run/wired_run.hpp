// A standard run with every real part, seeded and standing on a fixed day, with the moves of a
// simple player: the tests of whole runs start theirs here.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "rules/core/token.hpp"
#include "rules/core/translations.hpp"
#include "rules/run/standard_run.hpp"
#include "tests/assets.hpp"
#include "tests/rules/console_capture.hpp"

namespace tierfall::testing {

// The English table of the game; a line it cannot read fails the test.
inline TranslationTable english() {
    TranslationTable table;
    std::vector<TranslationTable::ParseError> errors;
    EXPECT_TRUE(table.parse(read_asset("i18n/en.txt"), &errors));
    for (const auto& error : errors) ADD_FAILURE() << "en.txt line " << error.line << ": " << error.reason;
    return table;
}

inline RunOptions seeded(std::string seed = "Wired") {
    RunOptions options;
    options.seed = std::move(seed);
    options.date = "20000";
    return options;
}

struct WiredRun {
    // With a saved run in `saving`, a run of the mode `load` continues it.
    explicit WiredRun(RunOptions options = seeded(), TranslationTable texts = {}, RunSaving saving = {})
        : translations(std::move(texts)),
          run(manifest, translations, stage, std::move(options), nullptr, nullptr, std::move(saving)) {}

    ConsoleCapture console;
    Manifest manifest;
    TranslationTable translations;
    RecordingStage stage;
    StandardRun run;

    Main& main() { return run.main(); }

    // Answers every decision with its default until the run waits for a board action (or
    // `stop` is asked).
    void answer_defaults(std::optional<Decision> stop = std::nullopt) {
        for (int guard = 0; guard < 50; ++guard) {
            const std::optional<RunPrompt> pending = run.prompt();
            if (!pending || pending->decision == stop) return;
            const std::optional<RunAnswer> answer = run.default_answer();
            ASSERT_TRUE(answer);
            ASSERT_TRUE(run.answer(*answer));
        }
        FAIL() << "the run kept asking";
    }
    void start_to_game() {
        run.start();
        answer_defaults();
        ASSERT_EQ(main().game_state, GAME_STATES::game);
    }

    void act(QueueEvent action) {
        main().add_queue_event(std::move(action));
        if (main().user_state != USER_STATES::waiting) main().run_queue();
        main().runner().run_out();
    }
    // A piece of that kind waits in the spawner instead of the one there.
    void wait_in_spawner(const std::string& kind, int tier, bool upgraded = false) {
        const std::shared_ptr<Token> piece = main().tokens().instantiate_token();
        piece->setup({}, kind, tier, upgraded);
        piece->source = main().spawner().holder_handle();
        main().spawner().token = piece;
        piece->return_home();
    }
    void place(BoardIndex cell) {
        QueueEvent action(QUEUE_TYPES::place, main().spawner().token);
        action._placement = cell;
        act(std::move(action));
    }
    void merge(const std::shared_ptr<Token>& moving, BoardIndex onto) {
        QueueEvent action(QUEUE_TYPES::merge, moving);
        action._placement = onto;
        action._secondary = main().board().get_token(onto).get();
        act(std::move(action));
    }
    // One action of a simple player: the spawner's piece on the first empty cell, else the first
    // two equal pieces merged. False when neither is possible.
    bool play_one() {
        const auto cells = main().board_cells();
        for (int at = 0; at < 16; ++at)
            if (!cells[static_cast<std::size_t>(at)]) {
                place({at % 4, at / 4});
                return true;
            }
        for (int from = 0; from < 16; ++from)
            for (int onto = 0; onto < 16; ++onto) {
                const auto& a = cells[static_cast<std::size_t>(from)];
                const auto& b = cells[static_cast<std::size_t>(onto)];
                if (from == onto || !a || !b || a->_token_name != b->_token_name || a->_tier != b->_tier) continue;
                merge(a, {onto % 4, onto / 4});
                return true;
            }
        return false;
    }
    // Plays with the defaults until the market before `wave` is open (or the run is over).
    void play_to_market_of(std::int64_t wave) {
        for (int guard = 0; guard < 400; ++guard) {
            if (main().is_finished()) return;
            if (main().pending() == RunPending::market && main().wave() == wave) return;
            if (run.prompt()) {
                answer_defaults(Decision::token_market);
                if (main().pending() == RunPending::market && main().wave() != wave) answer_defaults();
                continue;
            }
            if (!play_one()) return;
        }
    }

    std::vector<std::string> board_names() {
        std::vector<std::string> names;
        for (const auto& piece : main().board_cells()) names.push_back(piece ? piece->_token_name : "");
        return names;
    }
    std::vector<std::string> persistent_names() {
        std::vector<std::string> names;
        for (const auto& persistent : run.persistents().persistents()) names.push_back(persistent->_token_name);
        return names;
    }
    std::vector<std::string> offer_names() {
        std::vector<std::string> names;
        for (const MarketOffer& offer : run.market().cards()) names.push_back(offer.name);
        return names;
    }
};

}  // namespace tierfall::testing
