/*
 * Reduces a run, either the live one or a saved record, to one plain RunSummary, so that whatever
 * draws the card needs no knowledge of where the run came from. The two summary_of overloads fill
 * the same fields from different sources. shown_powers and summary_texts then read nothing but
 * that summary, plus the translate callback that the caller hands in. No state is kept between
 * calls.
 */
#include "rules/info/run_summary.hpp"

#include <algorithm>
#include <utility>

#include "rules/core/tags.hpp"
#include "rules/core/token.hpp"
#include "rules/info/description.hpp"
#include "rules/info/info_definitions.hpp"
#include "rules/info/run_end.hpp"
#include "rules/progression/game_save.hpp"
#include "rules/progression/unlock_rules.hpp"

namespace tierfall {

namespace {

// The tag lists hold plain integers, so the enum value is cast before it is compared.
bool carries(const std::vector<int>& tags, TAG_TYPES tag) {
    return std::find(tags.begin(), tags.end(), static_cast<int>(tag)) != tags.end();
}

// A label with its {X} left empty and every blank taken out ("Wave {X}" -> "Wave").
std::string bare_label(std::string text) { return without_blanks(replace_all(std::move(text), "{X}", "")); }

// The name field of a selection's entry, word-capitalised and in capitals.
std::string selection_title(const std::function<std::string(std::string_view)>& translate, std::string_view prefix,
                            std::string_view selection) {
    // The key is the prefix followed by the selection in capitals. The name is the text before the
    // first '|'; in an entry without one, find gives npos and substr keeps the entire text.
    const std::string entry = translate(std::string(prefix) + to_capitals(selection));
    return to_upper_text(info::word_capitalised(entry.substr(0, entry.find('|'))));
}

}  // namespace

RunSummary summary_of(Main& run) {
    RunSummary s;
    s.has_run = true;
    s.mode = run.game_mode;
    s.selection = run.current_unlockable;
    s.turn = run.turn_count;
    s.packs = run.played_packs();
    s.wave = run.wave();
    // The set and the powers as the run's history entry lists them.
    Recording recording = recording_of(run, false, 0);
    // The recording is a local value that is not read again, so its lists are moved out rather
    // than copied.
    s.deck = std::move(recording.tokens);
    s.powers = std::move(recording.powers);
    s.health = run.health();
    s.board = run.chosen_board;
    s.date = run.date;
    return s;
}

RunSummary summary_of(const GameSave& save) {
    RunSummary s;
    // The early return leaves has_run false and every other field at its default.
    if (!save.is_save) return s;
    s.has_run = true;
    // The stored number is checked before the cast, so a mode outside the range from 0 to daily
    // leaves the default, standard.
    if (save.game_mode >= 0 && save.game_mode <= static_cast<std::int64_t>(GAME_MODES::daily))
        s.mode = static_cast<GAME_MODES>(save.game_mode);
    s.selection = save.selection;
    s.turn = save.turn;
    s.packs = save.packs;
    s.wave = save.wave;
    // Entries under a tier outside 1 to 8 are dropped. An absent tier leaves no gap, so the deck
    // can be shorter than eight and a position in it is not a tier number.
    for (const auto& [tier, card] : save.cards)
        if (tier >= 1 && tier <= 8) s.deck.push_back({card._token_name, card._upgraded});
    std::vector<Recording::Piece> held;
    // Persistents of other kinds are held in the same list. A power is recognised by the trinket
    // tag, either among its ability's own tags or among those added later; a persistent without an
    // ability is passed over.
    for (const TokenSave& persistent : save.persistents)
        if (persistent._token_ability && (carries(persistent._token_ability->_tags, TAG_TYPES::trinket) ||
                                          carries(persistent._token_ability->_added_tags, TAG_TYPES::trinket)))
            held.push_back({persistent._token_name, persistent._upgraded});
    // The order matters beyond looks, because shown_powers keeps only the first two.
    s.powers = power_order(held);
    s.health = save.health;
    s.board = save.board;
    s.date = save.date;
    return s;
}

std::vector<Recording::Piece> shown_powers(const RunSummary& summary) {
    std::vector<Recording::Piece> shown;
    // The result has two entries for any summary. With one power held, slot 0 is that power and
    // slot 1 is "Question", not upgraded; with three held, the third is left out.
    for (std::size_t i = 0; i < 2; ++i)
        shown.push_back(i < summary.powers.size() ? summary.powers[i] : Recording::Piece{std::string(kNoPower), false});
    return shown;
}

SummaryTexts summary_texts(const RunSummary& summary, const std::function<std::string(std::string_view)>& translate) {
    SummaryTexts t;
    switch (summary.mode) {
        case GAME_MODES::challenge:
            t.mode_label = bare_label(translate("STATS_CHALLENGE"));
            t.mode_value = selection_title(translate, "CHALLENGE_", summary.selection);
            t.mode_picture = summary.selection;
            break;
        // A daily run shows its date where the other modes show a translated selection, so
        // summary.selection is not read here.
        case GAME_MODES::daily:
            t.mode_label = translate("STATS_DAILY");
            t.mode_value = summary.date;
            t.mode_picture = "Calendar";
            break;
        // Every mode other than challenge and daily is worded as a difficulty, with the selection
        // as the difficulty's key.
        default:
            t.mode_label = bare_label(translate("STATS_DIFFICULTY"));
            t.mode_value = selection_title(translate, "DIFFICULTY_", summary.selection);
            t.mode_picture = summary.selection;
            break;
    }
    t.wave_label = bare_label(translate("STATS_WAVE"));
    t.turn_label = bare_label(translate("STATS_TURN"));
    t.packs_label = translate("LABEL_PACKS");
    return t;
}

}  // namespace tierfall
