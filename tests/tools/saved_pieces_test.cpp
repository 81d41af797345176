// Saved pieces loaded into a played run: a saved kind whose tags make it listen, when its kind
// never listens, is refused on load, and the run's next chain ends.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "rules/core/board_save.hpp"
#include "rules/core/cards.hpp"
#include "rules/core/tags.hpp"
#include "tests/rules/console_capture.hpp"
#include "tools/scenario/actions.hpp"
#include "tools/scenario/scenario_run.hpp"

namespace tierfall::scenario {
namespace {

using nlohmann::json;

// A seeded run waiting for its first board action.
struct PlayedRun {
    PlayedRun() : run(make_scenario_run(manifest, translations, stage, options())) {
        run->start();
        run_out(run->main());
        while (const auto answer = run->default_answer()) run->answer(*answer);
    }
    static ScenarioOptions options() {
        ScenarioOptions chosen;
        chosen.seed = "saved-pieces";
        return chosen;
    }
    Main& main() { return run->main(); }
    // The first empty cell in reading order.
    BoardIndex empty_cell() {
        for (int position = 0; position < static_cast<int>(Board::kCells); ++position) {
            const BoardIndex cell = BoardIndex::from_reading_position(position);
            if (!main().board().get_token(cell)) return cell;
        }
        return BoardIndex::none();
    }
    Manifest manifest;
    TranslationTable translations;
    NullStage stage;
    std::unique_ptr<ScenarioRun> run;
};

std::vector<int> tags_of(const Token& piece) {
    std::vector<int> positions;
    for (const TAG_TYPES tag : piece._token_ability->_tags) positions.push_back(tag_position(tag));
    return positions;
}

bool any_line_has(const std::vector<std::string>& lines, const std::string& text) {
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& line) { return line.find(text) != std::string::npos; });
}

struct ForeignTags {
    const char* field;
    std::vector<int> tags;
    const char* tag_name;
};

// The tier-1 card "One" is saved with its tags [appear, attack] = [0, 8]; each row gives it a
// listener tag in its tags or in its granted tags.
TEST(SavedPieces, ATierCardWithAListenerTagItsKindNeverHasIsRefused) {
    const ForeignTags rows[] = {
        {"_tags", {2, 8}, "passive"},
        {"_tags", {5, 8}, "countdown"},
        {"_tags", {0, 8, 16}, "end_passive"},
        {"_added_tags", {2}, "passive"},
    };
    for (const ForeignTags& row : rows) {
        tierfall::testing::ConsoleCapture console;
        PlayedRun played;
        Main& run = played.main();
        const std::vector<int> own = tags_of(*run.cards().get_token_reference(1));
        ASSERT_EQ(run.cards().get_token_reference(1)->_token_name, "One");

        json saved = cards_to_json(run.cards().save_cards());
        saved["1"]["_token_ability"][row.field] = row.tags;
        // The record itself is well formed: the reader takes it.
        const auto read = cards_from_json(json::parse(saved.dump()));
        ASSERT_TRUE(read) << row.tag_name;
        run.cards().load_cards(*read);

        EXPECT_TRUE(any_line_has(console.lines, std::string("never has the tag ") + row.tag_name)) << row.tag_name;
        EXPECT_EQ(tags_of(*run.cards().get_token_reference(1)), own) << row.tag_name;
        // A piece of the card's kind on the board, then a placement: its chain ends.
        const BoardIndex one = played.empty_cell();
        put(run, one, make_piece(run, "One", 1, false));
        EXPECT_TRUE(place(run, played.empty_cell())) << row.tag_name;
    }
}

// The upgraded Eight listens: its saved tags come back as they were.
TEST(SavedPieces, AKindThatListensKeepsItsSavedTags) {
    tierfall::testing::ConsoleCapture console;
    PlayedRun played;
    Main& run = played.main();
    run.cards().set_card(8, "Eight", true, true);
    const std::vector<int> saved_tags = tags_of(*run.cards().get_token_reference(8));
    ASSERT_NE(std::find(saved_tags.begin(), saved_tags.end(), tag_position(TAG_TYPES::passive)), saved_tags.end());
    const auto read = cards_from_json(json::parse(cards_to_json(run.cards().save_cards()).dump()));
    ASSERT_TRUE(read);
    run.cards().load_cards(*read);
    EXPECT_EQ(tags_of(*run.cards().get_token_reference(8)), saved_tags);
    EXPECT_FALSE(any_line_has(console.lines, "refused"));
}

}  // namespace
}  // namespace tierfall::scenario
