/*
 * Turns raw bytes into checks on the game's saved forms and its line driver, and makes the inputs
 * to start from. A table of forms is indexed by an input's first byte. JSON forms are read,
 * written, read again and compared, and those with a loader then enter a fresh run that plays one
 * action; text forms do their own round trip. The seed builder writes the same leading bytes by
 * hand, so its numbers and the table's order must change together. Refused input comes back as an
 * Outcome that is neither taken nor at fault.
 */
#include "fuzz/fuzz_inputs.hpp"

#include <algorithm>
#include <functional>
#include <memory>

#include <nlohmann/json.hpp>

#include "base/console.hpp"
#include "base/saturating.hpp"
#include "rules/core/board_save.hpp"
#include "rules/core/cards.hpp"
#include "rules/core/spawner.hpp"
#include "rules/core/token_save.hpp"
#include "rules/enemies/enemies_holder.hpp"
#include "rules/enemies/enemy_save.hpp"
#include "rules/progression/game_save.hpp"
#include "rules/progression/metaprogression.hpp"
#include "rules/progression/player_progression.hpp"
#include "rules/progression/options_config.hpp"
#include "rules/progression/services.hpp"
#include "rules/progression/transfer.hpp"
#include "rules/run/game_saver.hpp"
#include "platform/storage/transfer_key.hpp"
#include "tools/scenario/actions.hpp"
#include "tools/scenario/driver.hpp"
#include "tools/scenario/scenario_run.hpp"

namespace tierfall::fuzz {

namespace {

using nlohmann::json;

// The console's diagnostics (unknown names, pieces left out) are not what is checked.
using QuietConsole = ScopedConsoleSink;

// A seeded run waiting for its first board action.
struct PlayedRun {
    // Starts the run, then gives each prompt its default answer until there is none or one is
    // refused. The cap of 100 ends the loop even if every answer brings up another prompt.
    PlayedRun() : run(scenario::make_scenario_run(manifest, translations, stage, options())) {
        run->start();
        scenario::run_out(run->main());
        for (int guard = 0; guard < 100; ++guard) {
            const auto answer = run->default_answer();
            if (!answer || !run->answer(*answer)) break;
        }
    }
    // Static, so that the constructor can use it before the members exist, and so that
    // saved_form_seeds can start a second run from the same seed with a sink added.
    static scenario::ScenarioOptions options() {
        scenario::ScenarioOptions chosen;
        chosen.seed = "fuzz";
        return chosen;
    }
    Main& main() { return run->main(); }

    // The manifest, translations and stage are declared before the run that is made from them:
    // members are built in this order and destroyed in reverse, so the run goes first.
    Manifest manifest;
    TranslationTable translations;
    NullStage stage;
    std::unique_ptr<scenario::ScenarioRun> run;
};

// One saved form: its reader and writer over JSON, and how a record of it enters a run; or, for
// a form read from text (a file, the transfer string), what is checked of the text.
struct Form {
    const char* name;
    // The record read from `j`, written back; none when the reader refuses it.
    std::function<std::optional<json>(const json& j)> read_and_write;
    // Loads the record read from `j` into the run (nothing for a form that does not load alone).
    std::function<void(const json& j, Main& run)> load;
    // When set, try_saved_form calls this alone; the two functions above are null in such entries.
    // The default lets the JSON entries leave it out.
    std::function<Outcome(std::string_view text)> try_text = nullptr;
};

// A text form whose record must read back from what was written as the same text.
template <typename Read, typename Write>
Outcome text_round_trip(const char* name, std::string_view text, Read read, Write write) {
    // The two written texts are compared, not the records, and the input itself is not compared
    // with either. So a reader may take a text that its writer would lay out differently, but what
    // the writer produces must be stable from the first writing on.
    const auto record = read(text);
    if (!record) return {};
    const std::string written = write(*record);
    const auto again = read(written);
    if (!again) return {true, std::string(name) + ": the reader refuses what the writer wrote: " + written};
    if (write(*again) != written) return {true, std::string(name) + ": a record read back differs: " + written};
    return {true, std::nullopt};
}

// The saved run of a played run, kept in memory.
struct KeptRun final : SavedRunSink {
    // Each store replaces the one before, so `kept` is the latest save, or an empty GameSave
    // before the first.
    void store(const GameSave& save) override { kept = save; }
    GameSave kept;
};

// One signer, built at the first call, serves reading, writing and signing alike, so that a string
// signed by one step passes the check of the next.
const TransferSigner& fuzz_signer() {
    static const platform::HmacSigner signer("FuzzingTheKey");
    return signer;
}

// The record of a transfer string as the game takes it: normalised, as the merge leaves it (the
// compact reader puts the default emotions before those the string holds).
std::optional<Metaprogression> imported(std::string_view text) {
    // Both reads of a round trip come through here, so both records are normalised before they are
    // written and compared.
    std::optional<Metaprogression> record = import_progression(text, fuzz_signer());
    if (record) normalise(*record);
    return record;
}

// Declared early because forms() takes its address; the definition comes after the helpers it
// needs.
Outcome try_game_save(std::string_view text);

// Takes plain function pointers, and default arguments are not part of a pointer's type, so a
// reader must really have the error parameter to fit. Null is passed for it because only
// acceptance matters here.
template <typename Record>
std::optional<json> read_and_write_back(std::optional<Record> (*read)(const json&, std::string*), json (*write)(const Record&),
                          const json& j) {
    const std::optional<Record> record = read(j, nullptr);
    if (!record) return std::nullopt;
    return write(*record);
}

// One refused item refuses the whole list, while an empty array is taken as no enemies.
std::optional<std::vector<EnemySave>> enemies_from_json(const json& j, std::string* error = nullptr) {
    if (!j.is_array()) return std::nullopt;
    std::vector<EnemySave> saves;
    for (const json& item : j) {
        auto save = enemy_save_from_json(item, error);
        if (!save) return std::nullopt;
        saves.push_back(std::move(*save));
    }
    return saves;
}

// Starting from json::array() makes an empty list come out as [] and not as null, which
// enemies_from_json would refuse.
json enemies_to_json(const std::vector<EnemySave>& saves) {
    json list = json::array();
    for (const EnemySave& save : saves) list.push_back(enemy_save_to_json(save));
    return list;
}

// The position in this list is the number an input's first byte selects, from 0 for "token" to 13
// for "transfer record". A new or moved entry needs kSavedForms and the bytes in saved_form_seeds
// changed with it. The loaders dereference the reader's result unchecked, so they may be called
// only with a `j` that the same reader has already taken.
const std::vector<Form>& forms() {
    static const std::vector<Form> all = {
        {"token",
         [](const json& j) { return read_and_write_back(&token_save_from_json, &token_save_to_json, j); },
         [](const json& j, Main& run) { run.spawner().load_spawner(*token_save_from_json(j)); }},
        {"ability",
         [](const json& j) { return read_and_write_back(&token_ability_save_from_json, &token_ability_save_to_json, j); },
         nullptr},
        {"value", [](const json& j) { return read_and_write_back(&value_from_json, &value_to_json, j); }, nullptr},
        {"board",
         [](const json& j) { return read_and_write_back(&board_tokens_from_json, &board_tokens_to_json, j); },
         [](const json& j, Main& run) { run.board().load_board(*board_tokens_from_json(j)); }},
        {"effects",
         [](const json& j) { return read_and_write_back(&effects_from_json, &effects_to_json, j); },
         [](const json& j, Main& run) { run.board().load_effects(*effects_from_json(j)); }},
        {"cards",
         [](const json& j) { return read_and_write_back(&cards_from_json, &cards_to_json, j); },
         [](const json& j, Main& run) { run.cards().load_cards(*cards_from_json(j)); }},
        {"spawnables",
         [](const json& j) { return read_and_write_back(&spawnables_from_json, &spawnables_to_json, j); },
         [](const json& j, Main& run) { run.cards().load_spawnables(*spawnables_from_json(j)); }},
        {"tier_9s",
         [](const json& j) { return read_and_write_back(&tier_9s_from_json, &tier_9s_to_json, j); },
         [](const json& j, Main& run) { run.cards().load_tier_9s(*tier_9s_from_json(j)); }},
        {"enemies",
         [](const json& j) { return read_and_write_back(&enemies_from_json, &enemies_to_json, j); },
         [](const json& j, Main& run) { run.enemies().load_enemies(*enemies_from_json(j)); }},
        {"saved run", nullptr, nullptr, &try_game_save},
        {"options", nullptr, nullptr,
         [](std::string_view text) { return text_round_trip("options", text, &unpack_options, &pack_options); }},
        {"progression file", nullptr, nullptr,
         [](std::string_view text) {
             // The reader returns the record inside a larger result, hence the lambda that picks
             // it out; the writer fits as it is.
             return text_round_trip(
                 "progression file", text, [](std::string_view t) { return unpack_file_json(t).record; },
                 &pack_file_json);
         }},
        {"transfer string", nullptr, nullptr,
         [](std::string_view text) {
             return text_round_trip(
                 "transfer string", text,
                 &imported, [](const Metaprogression& record) { return export_progression(record, fuzz_signer()); });
         }},
        // The compact record signed as a valid string, so that its reader is reached past the
        // signature.
        {"transfer record", nullptr, nullptr,
         [](std::string_view text) {
             // Only the first read sees the input under a fresh signature; the second reads what
             // export_progression wrote. The signed string is a temporary that lives until the
             // whole call returns, so the view of it stays valid.
             return text_round_trip(
                 "transfer record", make_signed_save(text, fuzz_signer()), &imported,
                 [](const Metaprogression& record) { return export_progression(record, fuzz_signer()); });
         }},
    };
    return all;
}

// False while a prompt is open, outside the game state or once the run has finished; the callers
// then place nothing.
bool waits_for_board_action(scenario::ScenarioRun& run) {
    return !run.prompt() && run.main().game_state == GAME_STATES::game && !run.main().is_finished();
}

// The first empty cell in reading order, or none.
BoardIndex empty_cell(Main& run) {
    // A full board gives none, so callers test on_board() before they use the cell.
    for (int position = 0; position < static_cast<int>(Board::kCells); ++position) {
        const BoardIndex cell = BoardIndex::from_reading_position(position);
        if (!run.board().get_token(cell)) return cell;
    }
    return BoardIndex::none();
}

}  // namespace

Outcome try_saved_form(std::string_view input) {
    static_assert(kSavedForms == 14);
    if (input.empty()) return {};
    // The cast keeps bytes from 0x80 up from turning negative where char is signed. Byte 255 gives
    // 255 % 14 = 3, the board form, and byte 14 wraps round to 0, the token form.
    const Form& form = forms()[static_cast<unsigned char>(input.front()) % forms().size()];
    QuietConsole quiet;
    // Text forms must leave here, because calling their empty read_and_write would throw.
    if (form.try_text) return form.try_text(input.substr(1));
    // The last argument turns exceptions off: malformed text gives a discarded value, which counts
    // as not taken.
    const json j = json::parse(input.substr(1), nullptr, false);
    if (j.is_discarded()) return {};
    const std::optional<json> written = form.read_and_write(j);
    if (!written) return {};
    // The record goes through text and back, so that losses in the text itself show up too; a bare
    // NaN, for instance, is dumped as null.
    const json again = json::parse(written->dump());
    const std::optional<json> rewritten = form.read_and_write(again);
    if (!rewritten) return {true, std::string(form.name) + ": the reader refuses what the writer wrote: " + written->dump()};
    // The second writing is held against the first, not against `j`, since the input may spell the
    // same record in another way.
    if (*rewritten != *written)
        return {true, std::string(form.name) + ": a record read back differs: " + written->dump() + " then " +
                          rewritten->dump()};
    if (!form.load) return {true, std::nullopt};

    // Each input gets a run of its own, so nothing loaded for one input can reach the next.
    PlayedRun played;
    Main& run = played.main();
    form.load(j, run);
    scenario::run_out(run);
    // The record has already passed its round trip, so a run that cannot take a board action, or
    // has no piece waiting, still counts as taken.
    if (!waits_for_board_action(*played.run) || !run.spawner().token) return {true, std::nullopt};
    // Pieces of the loaded kinds: the waiting piece loaded again from its record (so that it
    // finds its kind's reference anew) and a piece of each of the four lowest tier cards.
    if (const auto waiting = run.spawner().save_spawner()) run.spawner().load_spawner(*waiting);
    // The free cell is looked up anew on each pass because the piece just put fills the last one.
    // A full board or a tier without a card ends the loop, and the higher tiers are then not
    // tried.
    for (int tier = Cards::kLowestTier; tier < Cards::kLowestTier + 4; ++tier) {
        const BoardIndex free = empty_cell(run);
        const std::shared_ptr<Token> card = run.cards().get_token_reference(tier);
        if (!free.on_board() || !card) break;
        scenario::put(run, free, scenario::make_piece(run, card->_token_name, tier, card->_upgraded));
    }
    // Nothing is compared after this action: trouble in it shows only as a crash, a hang or an
    // exception.
    const BoardIndex cell = empty_cell(run);
    if (cell.on_board()) scenario::place(run, cell);
    return {true, std::nullopt};
}

namespace {

// A saved run the reader takes is written back alike; one the game would continue is continued
// and played one action.
Outcome try_game_save(std::string_view text) {
    const Outcome round_trip = text_round_trip(
        "saved run", text, [](std::string_view t) { return unpack_game_save(t).record; }, &pack_game_save);
    if (!round_trip.taken || round_trip.fault) return round_trip;
    // text_round_trip hands back no record, so the text is read once more; `taken` says the reader
    // accepts it, which is why the result is dereferenced directly.
    GameSave save = *unpack_game_save(text).record;
    Manifest manifest;
    // A record that is no save, or that the game would refuse to continue, is judged by its round
    // trip alone.
    if (!save.is_save || !saved_run_refusal(save, manifest).empty()) return round_trip;
    TranslationTable translations;
    NullStage stage;
    // The options carry a pointer to this sink, so it is declared before the run and outlives it.
    KeptRun sink;
    scenario::ScenarioOptions options;
    options.mode = GAME_MODES::load;
    options.saved = std::move(save);
    options.saved_runs = &sink;
    const std::unique_ptr<scenario::ScenarioRun> run = scenario::make_scenario_run(manifest, translations, stage, options);
    run->start();
    scenario::run_out(run->main());
    if (waits_for_board_action(*run)) {
        const BoardIndex cell = empty_cell(run->main());
        if (cell.on_board()) scenario::place(run->main(), cell);
    }
    return round_trip;
}

}  // namespace

// Every input gets a new driver, started and advanced by two fixed commands whose replies are not
// checked.
Outcome try_driver_lines(std::string_view input) {
    QuietConsole quiet;
    scenario::ScenarioDriver driver;
    driver.reply_line(R"({"op":"start","seed":"fuzz"})");
    driver.reply_line(R"({"op":"auto"})");
    Outcome outcome;
    std::size_t start = 0;
    // The comparison includes the size, so text after the last line break counts as a line even
    // when empty: "a\n" gives "a" and then "", and an empty input gives one empty line.
    while (start <= input.size()) {
        std::size_t end = input.find('\n', start);
        if (end == std::string_view::npos) end = input.size();
        const std::string_view line = input.substr(start, end - start);
        start = end + 1;
        // `start` has already moved on, so skipping an overlong line cannot repeat it.
        if (line.size() > scenario::ScenarioDriver::kMaxLineBytes) continue;
        const std::string reply = driver.reply_line(line);
        // Checked apart from the parse below, because JSON allows line breaks between its tokens
        // and a reply spread over lines would still parse.
        if (reply.find('\n') != std::string::npos) return {true, "a reply of more than one line: " + reply};
        const json parsed = json::parse(reply, nullptr, false);
        // The order matters: "ok" is looked up only once the reply is known to be an object that
        // holds it, as [] on a const json needs an existing key.
        if (parsed.is_discarded() || !parsed.is_object() || !parsed.contains("ok") || !parsed["ok"].is_boolean())
            return {true, "a reply that is not a JSON object with \"ok\": " + reply};
        // One successful command is enough for `taken`; a reply with "ok" false is still a valid
        // reply.
        outcome.taken = outcome.taken || parsed["ok"] == true;
    }
    return outcome;
}

// Builds one played run and saves each of its parts, then adds the text forms. Each seed is the
// form's number as a single raw byte followed by the text, as try_saved_form splits it.
std::vector<std::string> saved_form_seeds() {
    QuietConsole quiet;
    PlayedRun played;
    Main& run = played.main();
    // A few pieces on the board, a board effect, an upgraded listener among the cards.
    run.cards().set_card(8, "Eight", true, true);
    if (run.spawner().token) scenario::place(run, {0, 0});
    scenario::put(run, {1, 1}, scenario::make_piece(run, "Two", 2, false));
    run.board().add_effect(Effect::TYPES::Mark, {2, 2});

    // The index of each record is the number of its form in forms(), and the loop below writes it
    // as the seed's first byte.
    std::vector<json> records(9);
    records[0] = token_save_to_json(run.cards().get_token_reference(8)->save_token(true));
    records[1] = token_ability_save_to_json(run.cards().get_token_reference(8)->_token_ability->save_token_ability());
    // Written by hand to bring many kinds of value into one seed: integer, cell, mixed list, and a
    // map with a number for its key and a tagged NaN, which plain JSON cannot hold.
    records[2] = json{{"count", 3}, {"cell", {{"$cell", {1, 2}}}}, {"list", {1.5, "text", nullptr, true}},
                      {"map", {{"$map", {{1, {{"$real", "nan"}}}}}}}};
    records[3] = board_tokens_to_json(run.board().save_board());
    records[4] = effects_to_json(run.board().save_effects());
    records[5] = cards_to_json(run.cards().save_cards());
    records[6] = spawnables_to_json(run.cards().save_spawnables());
    records[7] = tier_9s_to_json(run.cards().save_tier_9s());
    records[8] = enemies_to_json(run.enemies().save_enemies());
    std::vector<std::string> seeds;
    for (std::size_t i = 0; i < 9; ++i) seeds.push_back(std::string(1, static_cast<char>(i)) + records[i].dump());

    // The files and the transfer: a saved run of a played run, in the market and on the board.
    KeptRun sink;
    // A second run is needed because the first was made without a sink for its saves. It borrows
    // the first one's manifest, translations and stage, so `played` must outlive it.
    scenario::ScenarioOptions options = PlayedRun::options();
    options.saved_runs = &sink;
    const std::unique_ptr<scenario::ScenarioRun> saved =
        scenario::make_scenario_run(played.manifest, played.translations, played.stage, options);
    saved->start();
    scenario::run_out(saved->main());
    seeds.push_back(std::string(1, 9) + pack_game_save(sink.kept));
    for (int guard = 0; guard < 100; ++guard) {
        const auto answer = saved->default_answer();
        if (!answer || !saved->answer(*answer)) break;
    }
    if (saved->main().spawner().token) scenario::place(saved->main(), {1, 2});
    // The explicit save replaces what the sink held, so this seed has the board after the placing
    // and the one before it has the start of the run.
    saved->save();
    seeds.push_back(std::string(1, 9) + pack_game_save(sink.kept));
    OptionsConfig changed;
    changed.language = "Thai";
    changed.window_width = 1280;
    seeds.push_back(std::string(1, 10) + pack_options(changed));
    // A copy, so the changes below do not touch the run. The same record then seeds the last three
    // forms: as a file, as a signed string, and as compact text that form 13 signs itself.
    Metaprogression record = played.run->progression().record();
    record.discovered_tokens = {"Apple", "One"};
    record.daily_wins = 2;
    seeds.push_back(std::string(1, 11) + pack_file_json(record));
    seeds.push_back(std::string(1, 12) + export_progression(record, fuzz_signer()));
    seeds.push_back(std::string(1, 13) + pack_lite_json(record));
    return seeds;
}

// Commands may begin without a "start" because try_driver_lines has already started a run. The
// line break is a separate ordinary literal, since a raw string would keep the backslash and the n
// as two characters.
std::vector<std::string> driver_seeds() {
    return {
        R"({"op":"state"})" "\n" R"({"op":"events"})",
        R"({"op":"place","cell":[0,0]})" "\n" R"({"op":"merge","from":[0,0],"to":"spawner"})",
        R"({"op":"start","seed":"2"})" "\n" R"({"op":"answer","choice":"close"})" "\n" R"({"op":"answer","choice":{"pick":0}})",
        R"({"op":"put","cell":[1,1],"token":"Apple","tier":2,"upgraded":false})" "\n" R"({"op":"events"})",
        R"({"op":"enemy","place":0,"name":"Lizard","health":5})" "\n" R"({"op":"remove_enemy","place":0})",
        R"({"op":"persistent","name":"GreenBoard","value":3})" "\n" R"({"op":"set","field":"health","value":2})",
        R"({"op":"start","mode":"daily","selection":"Dazed","board":"Random","seed":7,"language":"en"})",
        R"({"op":"card","tier":3,"token":"Raccoon"})" "\n" R"({"op":"arrive","name":"PufferFish"})",
        R"({"op":"save"})" "\n" R"({"op":"start","mode":"load"})" "\n" R"({"op":"state"})",
        R"({"op":"export"})" "\n" R"({"op":"import","string":"e30.AAAA"})",
    };
}

namespace {

// A change of one node of a JSON text: the readers are strict, so a change that keeps the text
// well formed reaches the loading far more often than a byte's change does.
bool mutate_structure(std::string& input, RandomGenerator& random) {
    // The first byte is the form's number and not JSON, so it is left out of the parse. On false
    // the input is unchanged and the caller can still alter its bytes.
    if (input.empty()) return false;
    json j = json::parse(input.substr(1), nullptr, false);
    if (j.is_discarded()) return false;
    // Collects the tree level by level while the list grows, hence the index and no iterator. The
    // limit is tested between containers, so the last one may carry the count past 4096. The
    // pointers hold only while `j` is unchanged, which is why just one node is altered.
    std::vector<json*> nodes{&j};
    for (std::size_t i = 0; i < nodes.size() && nodes.size() < 4096; ++i)
        if (nodes[i]->is_structured())
            for (json& child : *nodes[i]) nodes.push_back(&child);
    json& node = *nodes[random.pick_index(nodes.size())];
    static const json kValues = json::parse(R"([0, 1, 2, 5, 8, 9, -1, 16, 53, 54, 1000000000, 9223372036854775807,
        -9223372036854775808, 1.5, true, false, null, "", "One", "Eight", "Microbe", "Lizard", "GreenBoard",
        [], {}, [2, 8], [5, 8], [0, 8, 16], [2], [4, 4], [-1, 0], {"$cell": [9, 9]}, {"$real": "inf"}])");
    switch (random.pick_index(4)) {
        case 0:
            node = kValues[random.pick_index(kValues.size())];
            break;
        case 1:  // a list grows by a copy of one of its items, or by a tag's position
            // The item is copied into its own json first, as push_back may move the list's
            // storage. An empty list gets a number from 0 to 59, an integer moves by one, and
            // other nodes stay as they are.
            if (node.is_array() && !node.empty())
                node.push_back(json(node[random.pick_index(node.size())]));
            else if (node.is_array())
                node.push_back(static_cast<int>(random.pick_index(60)));
            else if (node.is_number_integer())
                node = sat_add(node.get<std::int64_t>(), random.pick_index(2) ? 1 : -1);
            break;
        case 2:  // a list or an object loses one of its members
            if (node.is_array() && !node.empty())
                node.erase(random.pick_index(node.size()));
            else if (node.is_object() && !node.empty()) {
                // Objects cannot be erased by index, so an iterator is stepped to the chosen
                // member.
                auto member = node.begin();
                std::advance(member, static_cast<std::ptrdiff_t>(random.pick_index(node.size())));
                node.erase(member);
            }
            break;
        default: {  // a node takes the place of another: pieces inside pieces, records swapped
            // The source may lie inside the node it replaces, or contain it, so it is copied in
            // full before the assignment destroys anything.
            const json copy = *nodes[random.pick_index(nodes.size())];
            node = copy;
            break;
        }
    }
    // Puts the form's byte back in front, so the changed record goes to the same reader.
    input = input.substr(0, 1) + j.dump();
    return true;
}

}  // namespace

std::string mutate(std::string input, const std::vector<std::string>& seeds, RandomGenerator& random) {
    // Driver lines normally fall through to the byte changes: without its first byte,
    // {"op":"state"} is no longer JSON.
    if (random.pick_index(2) == 0 && mutate_structure(input, random)) return input;
    static constexpr char kBytes[] = {'[', ']', '{', '}', '"', ',', ':', '0', '9', '-', 'e', '.', '\\',
                                      '\n', ' ', '\x80', '\xc3', '\xff', 'n', 't'};
    // A point to insert at, from 0 up to and including the size, so text can also be added at the
    // end.
    const auto at = [&](std::size_t size) { return size == 0 ? 0 : random.pick_index(size + 1); };
    const int changes = 1 + static_cast<int>(random.pick_index(4));
    // One to four changes add up on the same input. They may hit the first byte too, which hands
    // the rest to another form's reader.
    for (int i = 0; i < changes; ++i) {
        switch (random.pick_index(7)) {
            case 0:  // a bit flipped
                if (!input.empty()) input[random.pick_index(input.size())] ^= static_cast<char>(1 << random.pick_index(8));
                break;
            case 1:  // a byte replaced by one JSON or UTF-8 cares about
                if (!input.empty()) input[random.pick_index(input.size())] = kBytes[random.pick_index(sizeof kBytes)];
                break;
            case 2:  // a byte inserted
                input.insert(input.begin() + static_cast<std::ptrdiff_t>(at(input.size())),
                             kBytes[random.pick_index(sizeof kBytes)]);
                break;
            case 3: {  // a stretch dropped
                if (input.size() < 2) break;
                const std::size_t from = random.pick_index(input.size());
                // The length is capped by what is left: with 20 bytes and `from` at 15, one to
                // five are dropped.
                input.erase(from, 1 + random.pick_index(std::min<std::size_t>(16, input.size() - from)));
                break;
            }
            case 4: {  // a stretch repeated
                if (input.empty()) break;
                const std::size_t from = random.pick_index(input.size());
                // substr stops at the end of the input, so the length needs no cap, and the copy
                // keeps the insertion from reading the string it is changing.
                const std::string stretch = input.substr(from, 1 + random.pick_index(32));
                input.insert(at(input.size()), stretch);
                break;
            }
            case 5: {  // a number changed
                // Only the one digit found is replaced, not the whole number: 1280 with its 2
                // replaced by -1 becomes 1-180. A search that starts past the last digit changes
                // nothing.
                const std::size_t digit = input.find_first_of("0123456789", random.pick_index(input.size() + 1));
                if (digit == std::string::npos) break;
                static constexpr const char* kNumbers[] = {"0", "-1", "2", "5", "8", "16", "53", "54", "9223372036854775807",
                                                           "18446744073709551615", "1e308", "-0.5"};
                input.replace(digit, 1, kNumbers[random.pick_index(std::size(kNumbers))]);
                break;
            }
            default: {  // a piece of another seed spliced in
                if (seeds.empty()) break;
                const std::string& other = seeds[random.pick_index(seeds.size())];
                if (other.empty()) break;
                const std::size_t from = random.pick_index(other.size());
                input.insert(at(input.size()), other.substr(from, 1 + random.pick_index(64)));
                break;
            }
        }
    }
    return input;
}

}  // namespace tierfall::fuzz
