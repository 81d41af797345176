/*
 * Carries out JSON commands one at a time on a single run and answers each with a JSON object. A
 * line is checked for length and nesting, parsed, and passed to dispatch, which picks a handler by
 * its op. Handlers read their fields through small checking helpers that throw CommandError, which
 * handle turns into a reply with ok false. A start must come before the commands that touch a run;
 * it also hooks the listener that fills performed_, which the events command empties. With a data
 * folder, progression and saved run go through its stores; without one, the saved run is held in
 * memory.
 */
#include "tools/scenario/driver.hpp"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <utility>

#include "platform/storage/local_service.hpp"
#include "platform/storage/progression_store.hpp"
#include "platform/storage/progression_transfer.hpp"
#include "platform/storage/saved_run_file.hpp"
#include "platform/storage/transfer_key.hpp"

#include "base/utf8.hpp"
#include "rules/core/registry.hpp"
#include "rules/enemies/enemy.hpp"
#include "rules/enemies/enemy_catalogue.hpp"
#include "rules/market/persistent.hpp"
#include "rules/market/persistents_holder.hpp"
#include "rules/progression/achievements.hpp"
#include "rules/progression/player_progression.hpp"
#include "rules/progression/services.hpp"
#include "rules/progression/transfer.hpp"
#include "rules/run/run_parts.hpp"
#include "rules/run/standard_run.hpp"
#include "tools/scenario/actions.hpp"

namespace tierfall::scenario {

using nlohmann::json;

namespace {

// A command that cannot be carried out; its text is the reply's error.
struct CommandError {
    // Goes to the client word for word, so it names the field or value at fault.
    std::string why;
};

// Being noreturn, it can end functions such as choice_of and dispatch that have no value left to
// return. Nothing is rolled back: whatever a handler changed before the call stays changed, which
// is why handlers check their fields first.
[[noreturn]] void refuse(std::string why) { throw CommandError{std::move(why)}; }

// The reference points into the command and is good only as long as the command lives. A field
// that is present but null is returned like any other and left to the caller's type check.
const json& field(const json& command, const char* name) {
    const auto it = command.find(name);
    if (it == command.end()) refuse(std::string("missing \"") + name + "\"");
    return *it;
}

// The fallback stands in for an absent field only. A field of another type, null included, is
// refused, so a mistyped command does not quietly run with the default.
std::string text_field(const json& command, const char* name, std::string fallback) {
    const auto it = command.find(name);
    if (it == command.end()) return fallback;
    if (!it->is_string()) refuse(std::string("\"") + name + "\" must be a string");
    return it->get<std::string>();
}

bool flag_field(const json& command, const char* name, bool fallback) {
    const auto it = command.find(name);
    if (it == command.end()) return fallback;
    if (!it->is_boolean()) refuse(std::string("\"") + name + "\" must be true or false");
    return it->get<bool>();
}

// Reads a whole number from lo to hi, both included; 3.0 is refused because the parser stores it
// as a floating-point number. hi must not be negative, since the unsigned test casts it and a
// negative bound would turn into a huge one.
std::int64_t number(const json& value, const char* name, std::int64_t lo, std::int64_t hi) {
    if (!value.is_number_integer()) refuse(std::string("\"") + name + "\" must be a whole number");
    // Unsigned numbers beyond the signed range are refused, not wrapped.
    if (value.is_number_unsigned() && value.get<std::uint64_t>() > static_cast<std::uint64_t>(hi))
        refuse(std::string("\"") + name + "\" must be " + std::to_string(lo) + " to " + std::to_string(hi));
    // Without the test above, 18446744073709551615 would come out of this conversion as -1 and
    // pass wherever lo is negative.
    const auto n = value.get<std::int64_t>();
    if (n < lo || n > hi)
        refuse(std::string("\"") + name + "\" must be " + std::to_string(lo) + " to " + std::to_string(hi));
    return n;
}

std::int64_t number_field(const json& command, const char* name, std::int64_t lo, std::int64_t hi) {
    return number(field(command, name), name, lo, hi);
}

// Column first, each from 0 to 3. The grids in a reply are indexed the other way round, by row and
// then column: cell [3,0] is found at board[0][3].
BoardIndex cell_of(const json& value, const char* name) {
    if (!value.is_array() || value.size() != 2)
        refuse(std::string("\"") + name + "\" must be a cell [column,row]");
    return BoardIndex{static_cast<int>(number(value[0], name, 0, 3)), static_cast<int>(number(value[1], name, 0, 3))};
}

json cell_json(BoardIndex cell) { return json::array({cell.column, cell.row}); }

// A piece has one counter, _countdown, and the uses tag decides under which name it is shown. With
// the tag it is uses and countdown is null; without it, it is countdown if the piece has a maximum
// above 0, and otherwise both are null.
json piece_json(Token& piece) {
    const bool uses = piece.has_tag(TAG_TYPES::uses);
    return {
        {"name", piece._token_name},
        {"tier", piece._tier},
        {"upgraded", piece._upgraded},
        {"damage", piece.get_damage()},
        {"power", piece.get_power()},
        {"multistrike", piece.get_multistrike()},
        {"countdown", !uses && piece._max_countdown > 0 ? json(piece._countdown) : json(nullptr)},
        {"uses", uses ? json(piece._countdown) : json(nullptr)},
        {"active", piece._active},
    };
}

// The board's 4 rows from the top, each of 4 cells from column 0, as `read` shows a cell.
template <typename Read>
json grid_json(Read read) {
    json rows = json::array();
    for (int row = 0; row < Board::kSize; ++row) {
        json cells = json::array();
        for (int column = 0; column < Board::kSize; ++column) cells.push_back(read(BoardIndex{column, row}));
        rows.push_back(std::move(cells));
    }
    return rows;
}

// The place is written out because run_state skips empty places: an enemy at place 2 with nobody
// before it comes first in the list but still says 2.
json enemy_json(const Enemy& enemy) {
    json abilities = json::array();
    for (const Enemy::NodePtr& node : enemy._abilities)
        abilities.push_back({{"name", node->name()}, {"active", node->active()}, {"power", node->power()}});
    return {{"place", enemy._index},
            {"name", enemy._name},
            {"health", enemy._health},
            {"abilities", std::move(abilities)},
            {"immune", enemy.immune}};
}

// Shows what an event refers to as the plainest JSON that fits: an object for a live piece or
// enemy, a bare value for a name, number or flag, and null when no case matches. Handles can
// outlive what they point to, so a piece or enemy that is gone becomes "(freed)".
json subject_json(const Subject& subject) {
    if (subject.is_piece()) {
        // A piece can be held as a token or as a persistent; the second is converted to a Token
        // pointer so both share the code below. The shared pointer also keeps the piece alive
        // while its fields are read.
        const std::shared_ptr<Token> piece = subject.token().lock() ? subject.token().lock()
                                                                     : std::shared_ptr<Token>(subject.persistent().lock());
        if (!piece) return "(freed)";
        if (piece->_index.on_board()) return {{"name", piece->_token_name}, {"cell", cell_json(piece->_index)}};
        return {{"name", piece->_token_name}};
    }
    if (subject.is_spawner()) return "spawner";
    if (const auto enemy = subject.enemy().lock()) return {{"name", enemy->_name}};
    // Reached only when the enemy handle gave no live enemy, so this tells an enemy that is gone
    // from a subject that never was one.
    if (subject.holds<Handle<Enemy>>()) return "(freed)";
    if (const std::string* name = subject.name()) return *name;
    if (const auto n = subject.number()) return *n;
    if (const auto f = subject.flag()) return *f;
    if (const auto t = subject.trigger_type()) return std::string(to_string(*t));
    if (const auto b = subject.buff_type()) return std::string(to_string(*b));
    if (subject.list()) return "(list)";
    return nullptr;
}

// Copies the event into plain values when it is performed, so a later events command does not
// depend on pieces or enemies that may be gone by then.
json event_json(const Event& event) {
    json out = {
        {"type", std::string(to_string(event._type))},
        {"source", std::string(to_string(event._source_type))},
        {"primary", subject_json(event._primary)},
    };
    // Which hook a trigger fires, which stat a buff changes.
    if (event._payload.trigger_type() || event._payload.buff_type()) out["payload"] = subject_json(event._payload);
    return out;
}

// Writes a choice in a shape that choice_of reads back, such as {"pick":1} or the bare name of a
// choice without an argument. A client can send an entry of a prompt's choices back unchanged.
json choice_json(const RunChoice& choice) {
    using K = RunChoice::Kind;
    if (choice.kind == K::pick) return {{"pick", choice.index}};
    if (choice.kind == K::swap) return {{"swap", choice.pack}};
    return std::string(to_string(choice.kind));
}

RunChoice choice_of(const json& value) {
    using K = RunChoice::Kind;
    if (value.is_string()) {
        // A bare "pick" or "swap" is refused although both are known kinds, because each needs its
        // argument and must come as an object.
        const auto kind = choice_kind(value.get<std::string>());
        if (!kind || *kind == K::pick || *kind == K::swap) refuse("unknown choice " + value.dump());
        return RunChoice{*kind};
    }
    // Exactly one key, so an object with both a pick and a swap is refused instead of one of them
    // winning. The contains tests must come first: indexing a const JSON object with a missing key
    // is undefined.
    if (value.is_object() && value.size() == 1) {
        if (value.contains("pick")) return RunChoice{K::pick, static_cast<int>(number(value["pick"], "pick", 0, 2))};
        if (value.contains("swap") && value["swap"].is_string())
            return RunChoice{K::swap, -1, value["swap"].get<std::string>()};
    }
    refuse("unknown choice " + value.dump());
}

// The saved run of a driver without a data folder, kept from one run to the next.
class KeptRun final : public SavedRunSink {
public:
    // Each store replaces the one before, so only the latest save can be continued. It lasts as
    // long as the driver and is lost with it.
    void store(const GameSave& save) override { kept = save; }
    GameSave kept;
};

std::optional<GAME_MODES> mode_of(std::string_view name) {
    if (name == "standard") return GAME_MODES::standard;
    if (name == "load") return GAME_MODES::load;
    if (name == "challenge") return GAME_MODES::challenge;
    if (name == "daily") return GAME_MODES::daily;
    return std::nullopt;
}

std::string_view game_state_name(GAME_STATES state) {
    // There is no default case, so a compiler can warn when a new state lacks a name. The return
    // after the switch covers any value not listed.
    switch (state) {
        case GAME_STATES::game: return "game";
        case GAME_STATES::market: return "market";
        case GAME_STATES::finished: return "finished";
        case GAME_STATES::paused: return "paused";
        case GAME_STATES::start: return "start";
    }
    return "?";
}

std::string_view user_state_name(USER_STATES state) {
    switch (state) {
        case USER_STATES::playing: return "playing";
        case USER_STATES::waiting: return "waiting";
        case USER_STATES::helped: return "helped";
    }
    return "?";
}

// The text with every byte that is not part of well-formed UTF-8 replaced by U+FFFD, so that a
// reply quoting a bad line stays valid JSON.
std::string well_formed(std::string_view text) {
    std::string out;
    // Only a first guess at the size: U+FFFD takes three bytes in UTF-8, so text with malformed
    // bytes can grow beyond it.
    out.reserve(text.size());
    for (const CodePoint& point : decode_utf8(text)) {
        if (point.malformed())
            append_utf8(out, 0xFFFD);
        else
            out.append(text.substr(point.offset, point.length));
    }
    return out;
}

// The deepest nesting of objects and lists in a JSON text, counted without parsing it (brackets
// inside strings do not count); it stops counting past `limit`.
int nesting_depth(std::string_view text, int limit) {
    // For {"a":["["]} the brace makes 1, the list makes 2 and the bracket inside the string is
    // skipped, so the result is 2. It runs before the parser, so a line nested too deep is refused
    // before any value is built from it.
    int depth = 0, deepest = 0;
    bool in_string = false, escaped = false;
    for (const char c : text) {
        if (in_string) {
            // The escaped state lasts for one character. In a string that ends with two
            // backslashes, the second is used up by the first and the quote after them still
            // closes the string.
            if (escaped) escaped = false;
            else if (c == '\\') escaped = true;
            else if (c == '"') in_string = false;
        } else if (c == '"') {
            in_string = true;
        } else if (c == '{' || c == '[') {
            deepest = std::max(deepest, ++depth);
            // One level past the limit is enough for the caller's comparison: with a limit of 3,
            // the fourth open bracket ends the count and 4 is returned.
            if (deepest > limit) break;
        } else if (c == '}' || c == ']') {
            // A stray closing bracket can take this below zero. Such text is not valid JSON, and
            // reporting that is left to the parser.
            --depth;
        }
    }
    return deepest;
}

// The translation table of a language: assets/i18n/<language>.txt of the assets the driver was
// built with, with English for what it lacks.
TranslationTable language_table(const std::string& language) {
    // The name becomes part of a file path, so only ASCII letters, '_' and '-' are let through, up
    // to 16 of them. "pt_BR" passes, while "../en" is refused for its dots and slash before any
    // file is opened.
    const bool plain = !language.empty() && language.size() <= 16 &&
                       std::all_of(language.begin(), language.end(), [](char c) {
                           return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == '-';
                       });
    if (!plain) refuse("unknown language \"" + language + "\"");
    const std::filesystem::path file = std::filesystem::path(TIERFALL_SOURCE_ASSET_DIR) / "i18n" / (language + ".txt");
    std::ifstream in(file, std::ios::binary);
    if (!in) refuse("unknown language \"" + language + "\": there is no " + file.string());
    std::ostringstream text;
    text << in.rdbuf();
    TranslationTable table;
    table.parse(text.str());
    // The recursion goes one level deep, because the call for "en" does not come back here. It
    // also means that any other language is refused when the English file cannot be opened.
    if (language != "en") table.fill_from(language_table("en"));
    return table;
}

}  // namespace

// Gives null when the run asks nothing. The offers are present only for a market prompt, and the
// score and breakdown only for a run_over prompt, so a reader must look at the kind before using
// them.
json run_prompt(const ScenarioRun& played) {
    const auto prompt = played.prompt();
    if (!prompt) return nullptr;
    json choices = json::array();
    for (const RunChoice& choice : prompt->choices) choices.push_back(choice_json(choice));
    json reply = {{"kind", prompt->kind}, {"choices", choices}};
    if (prompt->kind == "market") {
        json offers = json::array();
        for (const MarketOffer& offer : prompt->offers)
            offers.push_back({{"name", offer.name}, {"tier", offer.tier}, {"upgraded", offer.upgraded}});
        reply["offers"] = std::move(offers);
    }
    if (prompt->kind == "run_over") {
        reply["score"] = prompt->score;
        reply["breakdown"] = prompt->breakdown;
    }
    return reply;
}

// Reads everything from the run at the moment of the call and keeps nothing between calls. The
// board and the effects both come from grid_json, so the same row and column in each mean the same
// cell.
json run_state(ScenarioRun& played) {
    Main& run = played.main();
    json board = grid_json([&](BoardIndex cell) {
        const std::shared_ptr<Token> piece = run.board().get_token(cell).get();
        return piece ? piece_json(*piece) : json(nullptr);
    });
    json cards = json::array();
    for (int tier = Cards::kLowestTier; tier <= Cards::kHighestTier; ++tier) {
        const std::shared_ptr<Token> card = run.cards().get_token_reference(tier);
        // A tier without a card is left out, so entries are to be matched by their tier and not by
        // their position in the list.
        if (card) cards.push_back({{"tier", tier}, {"name", card->_token_name}, {"upgraded", card->_upgraded}});
    }
    json effects = grid_json([&](BoardIndex cell) {
        const auto effect = run.board().check_effect(cell);
        return effect ? json(std::string(to_string(effect->type))) : json(nullptr);
    });
    json enemies = json::array();
    for (const auto& enemy : run.enemies().places())
        if (enemy) enemies.push_back(enemy_json(*enemy));
    // Value and countdown both come from _countdown. Value is given in each entry, while countdown
    // is null for a persistent without a maximum.
    json persistents = json::array();
    for (const auto& persistent : run.get_persistents(std::nullopt))
        persistents.push_back({{"name", persistent->_token_name},
                               {"active", persistent->_active},
                               {"value", persistent->_countdown},
                               {"countdown", persistent->_max_countdown > 0 ? json(persistent->_countdown) : json(nullptr)}});
    const std::vector<std::string> lines = played.log_lines();
    json log = json::array();
    // Keeps the newest lines, oldest first: if the limit were 20, a log of 25 lines would start at
    // index 5. The sizes are unsigned, so a shorter log must take the 0 branch or the subtraction
    // would wrap to a huge start.
    for (std::size_t i = lines.size() > ScenarioDriver::kLogLines ? lines.size() - ScenarioDriver::kLogLines : 0; i < lines.size(); ++i)
        log.push_back(lines[i]);
    const std::shared_ptr<Token> waiting = run.spawner().token;
    return {
        {"game_state", std::string(game_state_name(run.game_state))},
        {"user_state", std::string(user_state_name(run.user_state))},
        {"timer", run.timer},
        {"health", run.health()},
        {"turn", run.turn_count},
        {"wave", run.wave()},
        {"rerolls", run.rerolls()},
        {"difficulty", run.difficulty()},
        {"packs", run.played_packs()},
        {"board", std::move(board)},
        {"effects", std::move(effects)},
        {"spawner", waiting ? piece_json(*waiting) : json(nullptr)},
        {"cards", std::move(cards)},
        {"enemies", std::move(enemies)},
        {"persistents", std::move(persistents)},
        {"prompt", run_prompt(played)},
        {"log", std::move(log)},
    };
}

std::string ScenarioDriver::reply_line(std::string_view line) {
    // With indent -1 the reply has no line breaks, and breaks inside strings are escaped, which
    // keeps it to the one line that serve promises. The replace handler puts U+FFFD for bytes that
    // are not UTF-8, where the default handler would throw and no reply would be written.
    return handle_line(line).dump(-1, ' ', false, json::error_handler_t::replace);
}

// The service, store, progression and saved file stay null here. Other code relies on that: start
// uses kept_run_ when there is no saved_file_, and played_progression falls back to the run's own
// record.
ScenarioDriver::ScenarioDriver() : kept_run_(std::make_unique<KeptRun>()) {}

// The store is given the service's raw pointer, and members are initialised in the order of their
// declaration, so service_ has to be declared before store_.
ScenarioDriver::ScenarioDriver(const std::filesystem::path& data)
    : service_(std::make_unique<platform::LocalService>(data)),
      store_(std::make_unique<platform::StoredProgression>(data, service_.get())),
      saved_file_(std::make_unique<platform::SavedRunFile>(data)) {
    // Made in the body because it needs what the finished store loads. start lends this one object
    // to each run, so progress carries over from run to run.
    progression_ = std::make_unique<PlayerProgression>(store_->load_data(), store_.get());
    // What the menu does when it opens.
    progression_->check_unlockables();
    AchievementHunter(*progression_, service_.get()).check_unlock_achievement();
    // The driver's own copy, which start passes to each new run and which the daily_wins field of
    // the set command can change.
    daily_wins_ = progression_->daily_wins();
}
// Defaulted here, where the types behind the owning pointers are complete; destroying a unique_ptr
// of an incomplete type does not compile.
ScenarioDriver::~ScenarioDriver() = default;

json ScenarioDriver::handle_line(std::string_view line) {
    // serve already drops longer lines, but callers of reply_line or handle_line come past it, so
    // the limit is kept here too. The cheap checks go first: length, then nesting, then the parse.
    if (line.size() > kMaxLineBytes)
        return {{"ok", false}, {"error", "line longer than " + std::to_string(kMaxLineBytes) + " bytes"}};
    if (nesting_depth(line, kMaxNesting) > kMaxNesting)
        return {{"ok", false}, {"error", "nested deeper than " + std::to_string(kMaxNesting) + " levels"}};
    json command;
    try {
        command = json::parse(line);
    } catch (const std::exception& e) {
        // The parser's message quotes the bytes it stopped at, which need not be UTF-8.
        return {{"ok", false}, {"error", "bad JSON: " + well_formed(e.what())}};
    }
    return handle(command);
}

// Turns every CommandError or standard exception into a reply, so that one bad command does not
// end the session. CommandError is not a std::exception and needs its own catch. The run stays as
// the failed handler left it.
json ScenarioDriver::handle(const json& command) {
    try {
        json reply = dispatch(command);
        // Handlers must return an object, empty if they have nothing to tell: setting a key on an
        // array would throw, and a command that was carried out would be reported as an internal
        // error.
        reply["ok"] = true;
        return reply;
    } catch (const CommandError& e) {
        return {{"ok", false}, {"error", e.why}};
    } catch (const std::exception& e) {
        return {{"ok", false}, {"error", std::string("internal error: ") + e.what()}};
    }
}

// Doubles as the check that a run exists; several handlers call it first and ignore the result.
// The reference is good until the next start replaces the run.
Main& ScenarioDriver::main() {
    if (!run_) refuse("no run: start one first");
    return run_->main();
}

// Ops that share a handler are passed on by name. The last branch in action and in fixture tests
// no name: it stands for destroy and for persistent, so an op added to either group here needs its
// own branch there.
json ScenarioDriver::dispatch(const json& command) {
    if (!command.is_object()) refuse("a command is a JSON object");
    const auto op_it = command.find("op");
    if (op_it == command.end() || !op_it->is_string()) refuse("missing \"op\"");
    const std::string op = op_it->get<std::string>();
    if (op == "start") return start(command);
    if (op == "auto") return auto_answer();
    if (op == "answer") return answer(command);
    if (op == "place" || op == "merge" || op == "destroy") return action(command, op);
    if (op == "put" || op == "clear" || op == "spawner" || op == "card" || op == "persistent")
        return fixture(command, op);
    if (op == "enemy" || op == "arrive" || op == "remove_enemy") return enemy_fixture(command, op);
    if (op == "destroy_piece") return destroy_piece(command);
    if (op == "set") return set_field(command);
    if (op == "state") return state();
    if (op == "events") return events();
    if (op == "progression") return progression();
    if (op == "save") return save();
    if (op == "export") return export_string();
    if (op == "import") return import_string(command);
    refuse("unknown op \"" + op + "\"");
}

// Every check in this function comes before the old run is let go, so a refused start leaves that
// run and its recorded events in place. An exception while the new run is built comes later and
// leaves no run, after which main() asks for a new start.
json ScenarioDriver::start(const json& command) {
    ScenarioOptions options;
    const std::string mode = text_field(command, "mode", "standard");
    const auto game_mode = mode_of(mode);
    if (!game_mode) refuse("unknown mode \"" + mode + "\" (standard, challenge, daily or load)");
    options.mode = *game_mode;
    options.selection = text_field(command, "selection", options.selection);
    options.board = text_field(command, "board", options.board);
    // A whole number is turned into its decimal text, so 42 and "42" give the same seed. Any other
    // type falls through to text_field, which refuses what is not a string.
    if (const auto seed = command.find("seed"); seed != command.end() && seed->is_number_integer())
        options.seed = seed->dump();
    else
        options.seed = text_field(command, "seed", "");
    options.hints = flag_field(command, "hints", false);
    if (const auto daily = command.find("daily"); daily != command.end()) {
        if (!daily->is_array()) refuse("\"daily\" must list a good and a bad modifier, as [\"Good_7\", \"Bad_12\"]");
        for (const json& name : *daily) {
            if (!name.is_string()) refuse("\"daily\" must list modifier names");
            options.daily.push_back(name.get<std::string>());
        }
    }
    options.daily_wins = daily_wins_;
    options.progression = progression_.get();
    options.service = service_.get();
    if (saved_file_) {
        options.saved_runs = saved_file_.get();
        if (options.mode == GAME_MODES::load) options.saved = saved_file_->load(manifest_);
    } else {
        options.saved_runs = kept_run_.get();
        // The cast holds because kept_run_ is made as a KeptRun by the constructor without a
        // folder, the only one that leaves saved_file_ null.
        if (options.mode == GAME_MODES::load) options.saved = static_cast<KeptRun&>(*kept_run_).kept;
    }
    if (options.mode == GAME_MODES::load && !options.saved.is_save) refuse("there is no saved run to continue");
    // The probe carries just the mode, the selection and the daily modifiers, so that their
    // combination is judged before anything is built or torn down.
    RunOptions probe;
    probe.mode = options.mode;
    probe.selection = options.selection;
    probe.daily = options.daily;
    if (const std::string refused = run_refusal(probe); !refused.empty()) refuse(refused);
    // Read before the old run goes, so that a start refused for its language changes nothing.
    TranslationTable translations;
    if (command.contains("language")) translations = language_table(text_field(command, "language", ""));

    // The old run goes first: it shares nothing with the new one.
    run_.reset();
    // Replaced between the two runs: after the old one is gone and before the new one is given it.
    // A start without a language puts an empty table here, so the language of an earlier start
    // does not carry over.
    translations_ = std::move(translations);
    performed_.clear();
    dropped_events_ = 0;
    run_ = make_scenario_run(manifest_, translations_, stage_, options);
    // Hooked before the run starts, so the events of its opening are recorded as well.
    run_->main().runner().on_event_performed([this](const EventPtr& event) {
        performed_.push_back(event_json(*event));
        // The newest events are kept and the oldest go first: with a limit of 3, five events leave
        // the last three and a dropped count of 2.
        if (performed_.size() > kMaxKeptEvents) {
            performed_.pop_front();
            ++dropped_events_;
        }
    });
    run_->start();
    // The opening chain is finished before the reply is made, so the prompt in it is the one the
    // run settles on.
    run_out(run_->main());
    return {{"prompt", prompt_json()}};
}

// Null has two meanings here: there is no run, or the run has no prompt open.
json ScenarioDriver::prompt_json() const { return run_ ? run_prompt(*run_) : json(nullptr); }

// Answers prompts by default until none has a default answer left, and lists the answers in the
// order given. If it refuses midway the list is not returned, but the answers already taken stay
// in effect.
json ScenarioDriver::auto_answer() {
    main();
    json answered = json::array();
    // Every answer moves the run on; a run that keeps asking is stopped rather than looped.
    for (int guard = 0; guard < 1000; ++guard) {
        const auto choice = run_->default_answer();
        if (!choice) return {{"answered", answered}, {"prompt", prompt_json()}};
        if (!run_->answer(*choice)) refuse("the default answer " + choice_json(*choice).dump() + " was refused");
        answered.push_back(choice_json(*choice));
    }
    refuse("the run kept asking after 1000 answers");
}

json ScenarioDriver::answer(const json& command) {
    main();
    const RunChoice choice = choice_of(field(command, "choice"));
    // Fetched before the answer is given, because the refusal names this prompt's kind. A choice
    // the prompt does not allow never reaches the run.
    const auto prompt = run_->prompt();
    if (!prompt) refuse("nothing to answer: the run waits for a board action");
    if (!prompt->allows(choice) || !run_->answer(choice))
        refuse(choice_json(choice).dump() + " is not offered by the " + prompt->kind + " prompt");
    return {{"prompt", prompt_json()}};
}

// Plays a move as the player would, so it is refused while a prompt is open or the run is outside
// its game state. The fixtures have no such check.
json ScenarioDriver::action(const json& command, std::string_view op) {
    Main& run = main();
    if (const auto prompt = run_->prompt()) refuse("the run waits for the " + prompt->kind + " prompt");
    if (run.game_state != GAME_STATES::game) refuse("the run takes no board action now");
    bool counted = false;
    if (op == "place") {
        counted = place(run, cell_of(field(command, "cell"), "cell"));
    } else if (op == "merge") {
        const json& from = field(command, "from");
        std::optional<BoardIndex> source;
        // Left empty for "spawner", which merge takes to mean the piece waiting there. Anything
        // else must be a cell.
        if (!(from.is_string() && from.get<std::string>() == "spawner")) source = cell_of(from, "from");
        const json& to = field(command, "to");
        MergeTarget target;
        if (to.is_string() && to.get<std::string>() == "spawner")
            target.spawner = true;
        else
            target.cell = cell_of(to, "to");
        // merge would simply return false for an empty cell. The check here lets the client tell a
        // missing piece from a move that the rules turned down.
        if (source && !run.board().get_token(*source)) refuse("no piece on \"from\"");
        counted = merge(run, source, target);
    } else {
        const BoardIndex from = cell_of(field(command, "from"), "from");
        if (!run.board().get_token(from)) refuse("no piece on \"from\"");
        counted = destroy(run, from);
    }
    // A move that did not count is still a command carried out: ok is true and counted is false.
    return {{"counted", counted}, {"prompt", prompt_json()}};
}

// Changes the run directly, whatever prompt or state it is in; all it asks for is a run. In each
// branch the fields are checked before the first change, so a refused fixture leaves the run as it
// was.
json ScenarioDriver::fixture(const json& command, std::string_view op) {
    Main& run = main();
    // Without a tier, a piece of a tier card's kind takes the card's tier, any other tier 0.
    const auto piece_from = [&] {
        const std::string name = text_field(command, "token", "");
        if (!is_token_kind(name)) refuse("unknown token \"" + name + "\"");
        int tier = 0;
        if (command.contains("tier")) {
            tier = static_cast<int>(number_field(command, "tier", 0, 9));
        } else {
            // The loop ends as soon as tier is no longer 0, so if two tiers hold cards of the same
            // kind the lowest one wins.
            for (int t = Cards::kLowestTier; t <= Cards::kHighestTier && tier == 0; ++t)
                if (const auto card = run.cards().get_token_reference(t); card && card->_token_name == name) tier = t;
        }
        return make_piece(run, name, tier, flag_field(command, "upgraded", false));
    };
    if (op == "put") {
        const BoardIndex cell = cell_of(field(command, "cell"), "cell");
        // The piece is made before put is entered, so an unknown token is refused while the old
        // piece still stands on the cell.
        put(run, cell, piece_from());
    } else if (op == "clear") {
        clear(run, cell_of(field(command, "cell"), "cell"));
    } else if (op == "spawner") {
        set_spawner(run, piece_from());
    } else if (op == "card") {
        const int tier = static_cast<int>(number_field(command, "tier", Cards::kLowestTier, Cards::kHighestTier));
        const std::string name = text_field(command, "token", "");
        if (!is_token_kind(name)) refuse("unknown token \"" + name + "\"");
        run.cards().set_card(tier, name, flag_field(command, "upgraded", false), true);
        run_out(run);
    } else {
        const std::string name = text_field(command, "name", "");
        if (name.empty() || !PersistentRegistry::instance().contains(without_blanks(name)))
            refuse("unknown persistent \"" + name + "\"");
        const bool upgraded = flag_field(command, "upgraded", false);
        std::optional<std::int64_t> value;
        // Read before the persistent is created, so that a value out of range leaves nothing
        // behind.
        if (command.contains("value")) value = number_field(command, "value", 0, Persistent::kMaxResearchValue);
        const std::shared_ptr<Persistent> persistent = run_->persistents().create_persistent(name, upgraded);
        // Set before the taking, so that whatever acts when it is taken already finds this value.
        if (value) run.set_persistent_value(*persistent, *value, Persistent::kMaxResearchValue);
        // A power is taken as the market takes it: its taking acts and what that queued is performed.
        if (flag_field(command, "take", true)) {
            // With take set to false the persistent is created, and given its value, but not
            // attained.
            run_->persistents().attain(*persistent);
            run.run_event_list_out();
            // As the market hands the run back once it closes: a card reset leaves it waiting.
            if (run.user_state == USER_STATES::waiting) run.run_queue();
        }
    }
    return json::object();
}

json ScenarioDriver::enemy_fixture(const json& command, std::string_view op) {
    Main& run = main();
    EnemiesHolder& row = run.enemies();
    if (op == "remove_enemy") {
        const int place = static_cast<int>(number_field(command, "place", 0, EnemiesHolder::kPlaces - 1));
        // A copy of the shared pointer, so the enemy stays alive after the row lets go of it.
        const std::shared_ptr<Enemy> enemy = row.places()[static_cast<std::size_t>(place)];
        if (!enemy) refuse("no enemy at place " + std::to_string(place));
        // As a chain's removals: the events its death queues are performed, then the row closes up.
        row.remove_enemy(enemy);
        run.run_event_list_out();
        row.take_action();
        return json::object();
    }
    const bool arrival = op == "arrive";
    SpawnOptions options;
    // Only the enemy op names a place. An arrival leaves the choice to the row, and may find no
    // room at all.
    if (!arrival) options.preferred_index = static_cast<int>(number_field(command, "place", 0, EnemiesHolder::kPlaces - 1));
    const std::string name = text_field(command, "name", "");
    if (!find_enemy_kind(name)) refuse("unknown enemy \"" + name + "\"");
    if (command.contains("health")) options.custom_health = number_field(command, "health", 1, 1'000'000'000);
    const std::shared_ptr<Enemy> enemy = row.spawn_enemy(name, options);
    if (!arrival) {
        // The enemy op stops here: it neither lowers the number of enemies left nor sets off
        // arrival abilities.
        run_out(run);
        return json::object();
    }
    // As one arrival of a wave: it counts as one of the enemies left even when it found no place,
    // then its arrival abilities act and what they queued is performed.
    if (run.is_finished() && !run.is_won()) return json::object();
    run.change_enemies_left(run.enemies_left() - 1);
    if (enemy) enemy->spawn_abilities();
    // Asked again because the arrival abilities may just have ended the run. A run that is
    // finished but not won performs nothing more, while a won one goes on.
    if (run.is_finished() && !run.is_won()) return json::object();
    run.run_event_list_out();
    return json::object();
}

// Unlike the destroy op, this is no player's move: it asks for no open turn, reports no count, and
// works while a prompt is open.
json ScenarioDriver::destroy_piece(const json& command) {
    Main& run = main();
    const BoardIndex cell = cell_of(field(command, "cell"), "cell");
    // Held here for the whole call, since destroying the piece takes it off the board that owned
    // it.
    const std::shared_ptr<Token> piece = run.board().get_token(cell).get();
    if (!piece) refuse("no piece at the cell");
    // As a destroy event destroys it: its destroy effect, then its kill, and what they queued.
    run.tokens().destroy_token(*piece);
    run.run_event_list_out();
    return json::object();
}

json ScenarioDriver::set_field(const json& command) {
    const std::string name = text_field(command, "field", "");
    // The daily wins may be set before the first start; the runs started later keep them.
    if (name != "daily_wins") main();
    const json& value = field(command, "value");
    if (name == "daily_wins") {
        // The number goes to each holder that exists: the driver's copy for later starts, the
        // loaded progression, and the current run's progression.
        daily_wins_ = number(value, "value", 0, 1'000'000);
        if (progression_) progression_->set_daily_wins(daily_wins_);
        if (run_) run_->progression().set_daily_wins(daily_wins_);
        return json::object();
    }
    Main& run = run_->main();
    if (name == "health") {
        run.change_health(static_cast<int>(number(value, "value", 0, 4)), true);
    } else if (name == "timer") {
        run.set_timer(static_cast<int>(number(value, "value", 0, 1000)));
    } else if (name == "rerolls") {
        run.set_rerolls(static_cast<int>(number(value, "value", 0, 1000)));
    } else if (name == "wave") {
        const std::int64_t wave = number(value, "value", 0, 1'000'000);
        // The row and the run each keep a wave number, and both are set so that they agree.
        run.enemies().wave = wave;
        run.change_enemy_wave(wave, false);
    } else {
        refuse("unknown field \"" + name + "\" (health, timer, rerolls, wave or daily_wins)");
    }
    return json::object();
}

json ScenarioDriver::state() {
    main();
    return run_state(*run_);
}

json ScenarioDriver::progression() {
    const PlayerProgression* played = played_progression();
    if (!played) refuse("no progression: start a run first, or give the driver a data folder");
    // The record comes packed as JSON text; parsing it again makes it a nested object in the reply
    // and not one long escaped string.
    return {{"progression", json::parse(pack_json(played->record()))}};
}

// Both refusals come before the save, so a run that is over or has no health left does not replace
// a save made earlier.
json ScenarioDriver::save() {
    Main& run = main();
    if (run.game_state != GAME_STATES::game && run.game_state != GAME_STATES::market)
        refuse("the run is not in play: nothing to save");
    if (run.health() <= 0) refuse("the run has no heart left: it is not saved");
    run_->save();
    return json::object();
}

// The driver's own progression comes first. Without a data folder the record belongs to the
// current run, so the pointer is good only until the next start. Null means there is neither.
PlayerProgression* ScenarioDriver::played_progression() {
    return progression_ ? progression_.get() : run_ ? &run_->progression() : nullptr;
}

namespace {

platform::HmacSigner transfer_signer() {
    // The key is read at each export or import, so a driver without one can still do everything
    // else. In an import a missing key is refused before the string is looked at, which leaves the
    // progression unchanged.
    const platform::TransferKey key = platform::transfer_key_from_environment();
    if (!key.key) refuse(key.error);
    return platform::HmacSigner(*key.key);
}

}  // namespace

json ScenarioDriver::export_string() {
    PlayerProgression* played = played_progression();
    if (!played) refuse("no progression: start a run first, or give the driver a data folder");
    // An in-memory clipboard lets the ordinary copy code run without touching the system's
    // clipboard; the reply then takes the text from it.
    platform::MemoryClipboard clipboard;
    platform::copy_progression(*played, clipboard, transfer_signer());
    return {{"string", clipboard.text()}};
}

json ScenarioDriver::import_string(const json& command) {
    PlayerProgression* played = played_progression();
    if (!played) refuse("no progression: start a run first, or give the driver a data folder");
    const json& text = field(command, "string");
    if (!text.is_string()) refuse("\"string\" must be a string");
    const platform::MemoryClipboard clipboard(text.get<std::string>());
    // The status is passed on as it comes, and ok is true whatever it says. A client has to read
    // the status to learn how the import went.
    return {{"status", std::string(platform::load_progression(*played, clipboard, transfer_signer()))}};
}

// Reading empties the list, so each event is reported once and a call gives what happened since
// the last one or since the start.
json ScenarioDriver::events() {
    main();
    json list = json::array();
    // Moving leaves null values behind in performed_, so the clear below must follow before new
    // events are added.
    for (json& event : performed_) list.push_back(std::move(event));
    json reply = {{"events", std::move(list)}};
    if (dropped_events_ > 0) reply["dropped"] = dropped_events_;
    performed_.clear();
    dropped_events_ = 0;
    return reply;
}

}  // namespace tierfall::scenario
