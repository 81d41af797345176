/*
 * Turns the progression record into three JSON texts and back, and joins two records into one.
 * Reading goes through small typed readers that carry the path of the value in hand and throw
 * Refused when it does not fit; read_guarded, wrapped round each unpack function, turns that into
 * an error text, so a bad value never yields a half-read record. The full and file forms share
 * full_form and record_of, with a flag for the file's extra keys, while the compact form stores
 * catalogue positions instead of most names. Unpacking does not normalise: merge does so as its
 * last step, and other callers must call normalise themselves.
 */
#include "rules/progression/metaprogression.hpp"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "base/saturating.hpp"
#include "rules/enemies/enemy_catalogue.hpp"

namespace tierfall {

using nlohmann::json;

namespace {

// A value the record cannot hold, with where it stood.
struct Refused : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Being [[noreturn]], it lets a reader such as whole end on this call without a return. The
// readers lengthen the path on their way down, so a text in the run count of the third unlock
// gives "progression.unlocks[2].runs: a whole number was expected, not string".
[[noreturn]] void refuse(const std::string& where, const std::string& why) { throw Refused(where + ": " + why); }

// JSON numbers may come back as reals; whole-number fields take them whole, held in range.
std::int64_t whole(const json& value, const std::string& where) {
    if (value.is_number_integer()) return value.get<std::int64_t>();
    if (value.is_number_unsigned()) return kStatMax;
    if (value.is_number_float()) {
        const double real = value.get<double>();
        // This test stands before the truncation because an infinity or a NaN has no whole part to
        // keep.
        if (!std::isfinite(real)) refuse(where, "not a finite number");
        return truncate_to_stat(real);
    }
    refuse(where, "a whole number was expected, not " + std::string(value.type_name()));
}

// Numbers do not pass as truth values: a stored 0 or 1 is refused, and so is null.
bool flag(const json& value, const std::string& where) {
    if (!value.is_boolean()) refuse(where, "true or false was expected, not " + std::string(value.type_name()));
    return value.get<bool>();
}

std::string text(const json& value, const std::string& where) {
    if (!value.is_string()) refuse(where, "a text was expected, not " + std::string(value.type_name()));
    return value.get<std::string>();
}

// Hands back the caller's own value, not a copy, so a loop can run straight over the call as long
// as that value outlives the loop. The object reader works the same way, and some callers use
// either one for its check alone.
const json& list(const json& value, const std::string& where) {
    if (!value.is_array()) refuse(where, "a list was expected, not " + std::string(value.type_name()));
    return value;
}

const json& object(const json& value, const std::string& where) {
    if (!value.is_object()) refuse(where, "an object was expected, not " + std::string(value.type_name()));
    return value;
}

std::vector<std::string> texts(const json& value, const std::string& where) {
    std::vector<std::string> out;
    std::size_t i = 0;
    for (const json& item : list(value, where)) out.push_back(text(item, where + "[" + std::to_string(i++) + "]"));
    return out;
}

UNLOCKABLE_TYPES unlockable_type(const json& value, const std::string& where) {
    const std::int64_t position = whole(value, where);
    // The range is tested before the cast, so the enum can only hold positions from 0 to
    // kUnlockableTypeCount - 1; with a count of 5, 4 would pass while 5 and -1 would be refused.
    if (position < 0 || position >= kUnlockableTypeCount) refuse(where, "no unlockable type " + std::to_string(position));
    return static_cast<UNLOCKABLE_TYPES>(position);
}

// Reads the key when the object has it.
template <typename Read>
void optional_key(const json& object_value, std::string_view key, const std::string& where, Read read) {
    // An absent key leaves the target at the default it was built with. A key that is present with
    // null does not count as absent: read is called with the null, and the typed readers refuse
    // it.
    const auto found = object_value.find(key);
    if (found != object_value.end()) read(*found, where + "." + std::string(key));
}

// The result is a new map that replaces the zeroed statistics a fresh record starts with. A
// required one the text leaves out is therefore missing until normalise puts it back;
// Metaprogression::stat gives 0 for it meanwhile.
std::map<std::string, std::int64_t, std::less<>> stats_of(const json& value, const std::string& where) {
    std::map<std::string, std::int64_t, std::less<>> stats;
    for (const auto& [name, number] : object(value, where).items()) stats[name] = whole(number, where + "." + name);
    return stats;
}

json pack_pieces(const std::vector<Recording::Piece>& pieces) {
    json out = json::array();
    // Each piece becomes a two-element list, name first, which is the exact shape pieces_of
    // demands.
    for (const Recording::Piece& piece : pieces) out.push_back(json::array({piece.name, piece.upgraded}));
    return out;
}

std::vector<Recording::Piece> pieces_of(const json& value, const std::string& where) {
    std::vector<Recording::Piece> pieces;
    std::size_t i = 0;
    for (const json& pair : list(value, where)) {
        const std::string at = where + "[" + std::to_string(i++) + "]";
        // The size alone would not do: an object with two keys also has size 2 but cannot be
        // indexed by 0 and 1.
        if (!pair.is_array() || pair.size() != 2) refuse(at, "a pair [name, upgraded] was expected");
        pieces.push_back({text(pair[0], at + "[0]"), flag(pair[1], at + "[1]")});
    }
    return pieces;
}

Recording recording_of(const json& value, const std::string& where) {
    object(value, where);
    Recording recording;
    // Every key but the best hit is required: a record without them is no run record.
    for (const char* key : {"challenge", "victory", "wave", "score", "tokens", "powers", "board"})
        if (!value.contains(key)) refuse(where, std::string("the key \"") + key + "\" is missing");
    // On a const json, operator[] does not check that the key exists, so these lookups rely on the
    // loop above having refused a record that lacks one.
    recording.challenge = text(value["challenge"], where + ".challenge");
    recording.victory = flag(value["victory"], where + ".victory");
    recording.wave = whole(value["wave"], where + ".wave");
    recording.score = whole(value["score"], where + ".score");
    recording.tokens = pieces_of(value["tokens"], where + ".tokens");
    recording.powers = pieces_of(value["powers"], where + ".powers");
    recording.board = text(value["board"], where + ".board");
    optional_key(value, "mvp", where, [&](const json& mvp, const std::string& at) {
        list(mvp, at);
        // An empty list means the same as a missing key: no best hit. pack_dict writes the empty
        // list for such a run, so it must be accepted here for the run to survive a round trip.
        if (mvp.empty()) return;
        if (mvp.size() != 3) refuse(at, "[name, upgraded, hit] was expected");
        recording.mvp = Recording::BestHit{text(mvp[0], at + "[0]"), flag(mvp[1], at + "[1]"), whole(mvp[2], at + "[2]")};
    });
    return recording;
}

// Only the name is required. A bare name gives an entry that is unlocked, with zero counts and the
// type difficulty, until normalise sets the type of a name the catalogue knows. When
// with_completed is false, a completed list in the text is ignored, not refused.
SavableUnlockable unlock_of(const json& value, const std::string& where, bool with_completed) {
    object(value, where);
    SavableUnlockable unlock;
    if (!value.contains("name")) refuse(where, "the key \"name\" is missing");
    unlock.name = text(value["name"], where + ".name");
    optional_key(value, "unlocked", where, [&](const json& v, const std::string& at) { unlock.unlocked = flag(v, at); });
    optional_key(value, "highscore", where, [&](const json& v, const std::string& at) { unlock.highscore = whole(v, at); });
    optional_key(value, "winstreak", where, [&](const json& v, const std::string& at) { unlock.winstreak = whole(v, at); });
    optional_key(value, "best_winstreak", where,
                 [&](const json& v, const std::string& at) { unlock.best_winstreak = whole(v, at); });
    optional_key(value, "furthest_progress", where,
                 [&](const json& v, const std::string& at) { unlock.furthest_progress = whole(v, at); });
    optional_key(value, "unlockable_type", where,
                 [&](const json& v, const std::string& at) { unlock.unlockable_type = unlockable_type(v, at); });
    optional_key(value, "runs", where, [&](const json& v, const std::string& at) { unlock.runs = whole(v, at); });
    if (with_completed)
        optional_key(value, "completed", where, [&](const json& v, const std::string& at) { unlock.completed = texts(v, at); });
    return unlock;
}

json parse_object(std::string_view text_in, const char* form) {
    // The length is tested before parsing, so no work is spent on an oversized text; one of
    // exactly kMaxRecordBytes still passes.
    if (text_in.size() > kMaxRecordBytes)
        throw Refused(std::string(form) + ": " + std::to_string(text_in.size()) + " bytes is more than a record holds");
    // The last argument turns parse exceptions off, so broken text comes back as a discarded
    // value. It is tested ahead of is_object, which is also false for it, so that the error says
    // which of the two went wrong.
    json parsed = json::parse(text_in, nullptr, false);
    if (parsed.is_discarded()) throw Refused(std::string(form) + ": not JSON");
    if (!parsed.is_object()) throw Refused(std::string(form) + ": not a JSON object");
    return parsed;
}

// The full form's fields, and with `file` the file's own.
Metaprogression record_of(const json& value, bool file) {
    // No key is required at this level: an empty object gives a default record, with -1 for the
    // last game mode, difficulty and challenge. A list found in the text replaces its default
    // instead of adding to it, so an empty unlocked_emotions list drops the default emotions.
    Metaprogression record;
    const std::string at = "progression";
    optional_key(value, "used_hints", at, [&](const json& v, const std::string& w) { record.used_hints = texts(v, w); });
    optional_key(value, "last_gamemode", at, [&](const json& v, const std::string& w) { record.last_gamemode = whole(v, w); });
    optional_key(value, "last_difficulty", at,
                 [&](const json& v, const std::string& w) { record.last_difficulty = whole(v, w); });
    optional_key(value, "last_challenge", at,
                 [&](const json& v, const std::string& w) { record.last_challenge = whole(v, w); });
    optional_key(value, "forced_packs", at, [&](const json& v, const std::string& w) { record.forced_packs = texts(v, w); });
    optional_key(value, "just_unlocked", at, [&](const json& v, const std::string& w) { record.just_unlocked = texts(v, w); });
    optional_key(value, "unlocks", at, [&](const json& v, const std::string& w) {
        std::size_t i = 0;
        for (const json& entry : list(v, w)) {
            SavableUnlockable unlock = unlock_of(entry, w + "[" + std::to_string(i++) + "]", file);
            // A name stored twice keeps its first record.
            if (!record.find_unlock(unlock.name)) record.unlocks.push_back(std::move(unlock));
        }
    });
    optional_key(value, "discovered_tokens", at,
                 [&](const json& v, const std::string& w) { record.discovered_tokens = texts(v, w); });
    optional_key(value, "used_guides", at, [&](const json& v, const std::string& w) { record.used_guides = texts(v, w); });
    optional_key(value, "discovered_enemies", at,
                 [&](const json& v, const std::string& w) { record.discovered_enemies = texts(v, w); });
    optional_key(value, "unlocked_emotions", at,
                 [&](const json& v, const std::string& w) { record.unlocked_emotions = texts(v, w); });
    optional_key(value, "runs", at, [&](const json& v, const std::string& w) { record.runs = whole(v, w); });
    optional_key(value, "stats", at, [&](const json& v, const std::string& w) { record.stats = stats_of(v, w); });
    optional_key(value, "history", at, [&](const json& v, const std::string& w) {
        std::size_t i = 0;
        // Every entry is read and checked, even those past kHistoryLength that normalise later
        // cuts, so a malformed eleventh run still refuses the whole record.
        for (const json& entry : list(v, w)) record.history.push_back(recording_of(entry, w + "[" + std::to_string(i++) + "]"));
    });
    optional_key(value, "daily_wins", at, [&](const json& v, const std::string& w) { record.daily_wins = whole(v, w); });
    optional_key(value, "last_daily", at, [&](const json& v, const std::string& w) { record.last_daily = whole(v, w); });
    // In the cloud form this key is ignored and the board keeps its default.
    if (file) optional_key(value, "last_board", at, [&](const json& v, const std::string& w) { record.last_board = text(v, w); });
    return record;
}

json full_form(const Metaprogression& record, bool file) {
    json unlocks = json::array();
    for (const SavableUnlockable& unlock : record.unlocks) {
        json entry = pack_dict(unlock);
        // pack_dict leaves the completed selections out, so the cloud form never carries them;
        // they are added here for the file alone.
        if (file) entry["completed"] = unlock.completed;
        unlocks.push_back(std::move(entry));
    }
    json history = json::array();
    for (const Recording& recording : record.history) history.push_back(pack_dict(recording));
    json out = {
        {"used_hints", record.used_hints},
        {"last_gamemode", record.last_gamemode},
        {"last_difficulty", record.last_difficulty},
        {"last_challenge", record.last_challenge},
        {"forced_packs", record.forced_packs},
        {"just_unlocked", record.just_unlocked},
        {"unlocks", std::move(unlocks)},
        {"discovered_tokens", record.discovered_tokens},
        {"used_guides", record.used_guides},
        {"discovered_enemies", record.discovered_enemies},
        {"unlocked_emotions", record.unlocked_emotions},
        {"runs", record.runs},
        {"stats", record.stats},
        {"history", std::move(history)},
        {"daily_wins", record.daily_wins},
        {"last_daily", record.last_daily},
    };
    if (file) {
        // unpack_file_json refuses a text without this key, so it has to be written with every
        // file.
        out["format"] = kRecordFormat;
        out["last_board"] = record.last_board;
    }
    return out;
}

// Success gives a record and an empty error, failure an error and no record. Refused already
// carries its path, while an exception from the JSON library gets a general prefix. Other
// exceptions, such as running out of memory, pass through to the caller.
template <typename Read>
ReadRecord read_guarded(Read read) {
    try {
        return {read(), {}};
    } catch (const Refused& refused) {
        return {std::nullopt, refused.what()};
    } catch (const json::exception& error) {
        return {std::nullopt, std::string("progression: ") + error.what()};
    }
}

bool holds(const std::vector<std::string>& names, std::string_view name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

void add_missing(std::vector<std::string>& into, const std::vector<std::string>& from) {
    // The target is searched afresh for each name, so a name repeated in the source is added once,
    // and new names keep the source's order behind the existing ones.
    for (const std::string& name : from)
        if (!holds(into, name)) into.push_back(name);
}

// Rebuilds the list with the first copy of each name kept in place: [a, b, a] becomes [a, b].
void fold_repeats(std::vector<std::string>& names) {
    std::vector<std::string> once;
    add_missing(once, names);
    names = std::move(once);
}

// Each name the catalogue knows stands as often as in the list that holds it most often; the
// copies the stored list lacks go behind its last copy of the name (at the end when it has none).
void merge_counts(std::vector<std::string>& stored, const std::vector<std::string>& incoming) {
    std::vector<std::string> seen;
    for (const std::string& name : incoming) {
        // A repeated name is settled at its first appearance, since the counts below already cover
        // all its copies. Names the catalogue lacks are passed over, leaving the stored copies as
        // they are.
        if (holds(seen, name) || !get_unlockable(name)) continue;
        seen.push_back(name);
        const auto wanted = std::count(incoming.begin(), incoming.end(), name);
        auto have = std::count(stored.begin(), stored.end(), name);
        if (have >= wanted) continue;
        const auto last = std::find(stored.rbegin(), stored.rend(), name);
        // The search runs from the back, and base() of a reverse iterator points just behind the
        // element found, which is where the copies go. With all names known, stored [A, B] and
        // incoming [A, A, C] give [A, A, B] after A and [A, A, B, C] after C.
        auto at = last == stored.rend() ? stored.end() : last.base();
        stored.insert(at, static_cast<std::size_t>(wanted - have), name);
    }
}

}  // namespace

// ---- Metaprogression -----------------------------------------------------------------------------

std::vector<std::string> Metaprogression::default_emotion_names() {
    std::vector<std::string> names;
    for (const Unlockable& emotion : default_emotions()) names.emplace_back(emotion.name);
    return names;
}

std::map<std::string, std::int64_t, std::less<>> Metaprogression::required_stats() {
    std::map<std::string, std::int64_t, std::less<>> stats;
    for (std::string_view name : kRequiredStats) stats.emplace(name, 0);
    return stats;
}

// The pointer leads into the unlocks vector, so it is good only until an entry is added or
// removed. It is null when no entry has the name.
SavableUnlockable* Metaprogression::find_unlock(std::string_view name) {
    for (SavableUnlockable& unlock : unlocks)
        if (unlock.name == name) return &unlock;
    return nullptr;
}

const SavableUnlockable* Metaprogression::find_unlock(std::string_view name) const {
    // The cast picks the non-const overload, which changes nothing itself; without it this
    // function would call itself without end.
    return const_cast<Metaprogression*>(this)->find_unlock(name);
}

std::int64_t Metaprogression::stat(std::string_view name) const {
    // The map's std::less<> comparator allows this search by string_view without building a
    // std::string. A missing statistic reads as 0, the same as one stored as 0.
    const auto found = stats.find(name);
    return found == stats.end() ? 0 : found->second;
}

// ---- Forms -------------------------------------------------------------------------------------

json pack_dict(const SavableUnlockable& unlock) {
    return {{"name", unlock.name},
            {"unlocked", unlock.unlocked},
            {"highscore", unlock.highscore},
            {"winstreak", unlock.winstreak},
            {"best_winstreak", unlock.best_winstreak},
            {"furthest_progress", unlock.furthest_progress},
            {"unlockable_type", static_cast<int>(unlock.unlockable_type)},
            {"runs", unlock.runs}};
}

// The key names and the piece and best hit layouts must stay in step with recording_of, which
// refuses a run that lacks any key but mvp.
json pack_dict(const Recording& recording) {
    json mvp = json::array();
    if (recording.mvp) mvp = json::array({recording.mvp->name, recording.mvp->upgraded, recording.mvp->hit});
    json out = json::object();
    out["challenge"] = recording.challenge;
    out["victory"] = recording.victory;
    out["wave"] = recording.wave;
    out["score"] = recording.score;
    out["tokens"] = pack_pieces(recording.tokens);
    out["powers"] = pack_pieces(recording.powers);
    out["board"] = recording.board;
    out["mvp"] = std::move(mvp);
    return out;
}

// The library's default object type keeps its keys sorted, so the text follows alphabetical order,
// not the order in which full_form lists them.
std::string pack_json(const Metaprogression& record) { return full_form(record, false).dump(); }

ReadRecord unpack_json(std::string_view text_in) {
    return read_guarded([&] { return record_of(parse_object(text_in, "progression"), false); });
}

std::string pack_file_json(const Metaprogression& record) { return full_form(record, true).dump(1, '\t'); }

ReadRecord unpack_file_json(std::string_view text_in) {
    return read_guarded([&] {
        const json value = parse_object(text_in, "progression");
        const auto format = value.find("format");
        if (format == value.end()) refuse("progression", "the format version is missing");
        const std::int64_t version = whole(*format, "progression.format");
        // The version is settled before any other field is read, so a file of another format is
        // reported as such and not as a run of wrong types.
        if (version != kRecordFormat)
            refuse("progression.format", "format " + std::to_string(version) + " is not one this game reads");
        return record_of(value, true);
    });
}

// An unlock keeps only its position, its unlocked flag, its best streak and its type. High score,
// current streak, furthest progress and run count are not written and come back as 0, which merge
// tolerates because it takes the larger value for the scores and progress.
std::string pack_lite_json(const Metaprogression& record) {
    json unlocks = json::array();
    for (const SavableUnlockable& unlock : record.unlocks)
        unlocks.push_back({{"n", unlockable_index(unlock.name)},
                           {"u", unlock.unlocked},
                           {"b", unlock.best_winstreak},
                           {"t", static_cast<int>(unlock.unlockable_type)}});
    json enemies = json::array();
    for (const std::string& name : record.discovered_enemies) enemies.push_back(enemy_position(name));
    json emotions_out = json::array();
    for (const std::string& name : record.unlocked_emotions) emotions_out.push_back(emotion_index(name));
    return json{{"u", std::move(unlocks)},
                {"dt", record.discovered_tokens},
                {"de", std::move(enemies)},
                {"ue", std::move(emotions_out)},
                {"r", record.runs},
                {"s", record.stats},
                {"dw", record.daily_wins},
                {"ld", record.last_daily}}
        .dump();
}

ReadRecord unpack_lite_json(std::string_view text_in) {
    return read_guarded([&] {
        const json value = parse_object(text_in, "transfer");
        const std::string at = "transfer";
        Metaprogression record;
        // The keys ue, ld and dw are not in this list, so a text without them is accepted and
        // leaves the default emotions and zero daily values.
        for (const char* key : {"u", "dt", "de", "r", "s"})
            if (!value.contains(key)) refuse(at, std::string("the key \"") + key + "\" is missing");
        record.runs = whole(value["r"], at + ".r");
        record.stats = stats_of(value["s"], at + ".s");
        std::size_t i = 0;
        for (const json& position : list(value["de"], at + ".de")) {
            const std::int64_t n = whole(position, at + ".de[" + std::to_string(i++) + "]");
            // Positions past the table are dropped without an error, while a value that is no
            // number still refuses the text. Since a position gets its meaning from the table's
            // order, moving entries in the table would change what existing texts say.
            if (n >= 0 && n < static_cast<std::int64_t>(enemies_metadata.size()))
                record.discovered_enemies.emplace_back(enemies_metadata[static_cast<std::size_t>(n)].name);
        }
        record.discovered_tokens = texts(value["dt"], at + ".dt");
        optional_key(value, "ue", at, [&](const json& v, const std::string& w) {
            std::size_t k = 0;
            const auto table = emotions();
            for (const json& position : list(v, w)) {
                const std::int64_t n = whole(position, w + "[" + std::to_string(k++) + "]");
                // These names go behind the default emotions a new record already holds, unlike in
                // record_of, where the list replaces them. A name may thus stand twice until
                // normalise folds the repeats.
                if (n >= 0 && n < static_cast<std::int64_t>(table.size()))
                    record.unlocked_emotions.emplace_back(table[static_cast<std::size_t>(n)].name);
            }
        });
        optional_key(value, "ld", at, [&](const json& v, const std::string& w) { record.last_daily = whole(v, w); });
        optional_key(value, "dw", at, [&](const json& v, const std::string& w) { record.daily_wins = whole(v, w); });
        i = 0;
        const auto table = unlockables();
        for (const json& entry : list(value["u"], at + ".u")) {
            const std::string w = at + ".u[" + std::to_string(i++) + "]";
            object(entry, w);
            for (const char* key : {"n", "u", "b", "t"})
                if (!entry.contains(key)) refuse(w, std::string("the key \"") + key + "\" is missing");
            const std::int64_t n = whole(entry["n"], w + ".n");
            SavableUnlockable unlock;
            unlock.unlocked = flag(entry["u"], w + ".u");
            unlock.best_winstreak = whole(entry["b"], w + ".b");
            unlock.unlockable_type = unlockable_type(entry["t"], w + ".t");
            // The skip comes after the other fields have been read, so an entry with an unknown
            // position is left out, but one with a malformed field refuses the text whatever its
            // position.
            if (n < 0 || n >= static_cast<std::int64_t>(table.size())) continue;
            unlock.name = table[static_cast<std::size_t>(n)].name;
            if (!record.find_unlock(unlock.name)) record.unlocks.push_back(std::move(unlock));
        }
        return record;
    });
}

// ---- Merge -------------------------------------------------------------------------------------

void normalise(Metaprogression& record) {
    for (std::string_view name : kRequiredStats)
        if (record.stats.find(name) == record.stats.end()) record.stats.emplace(name, 0);
    // The catalogue's type wins over the one read from text; an entry whose name it does not know
    // keeps the type it came with.
    for (SavableUnlockable& unlock : record.unlocks)
        if (const Unlockable* known = get_unlockable(unlock.name)) unlock.unlockable_type = known->unlockable_type;
    for (std::string_view name : default_unlocks()) {
        // A default entry that is already there is left alone, even when its unlocked flag is
        // false; missing ones go at the end.
        if (record.find_unlock(name)) continue;
        SavableUnlockable unlock;
        unlock.name = std::string(name);
        // The result is used without a null test, so every name in default_unlocks must also be in
        // the catalogue.
        unlock.unlockable_type = get_unlockable(name)->unlockable_type;
        record.unlocks.push_back(std::move(unlock));
    }
    // forced_packs and just_unlocked are left out of the folding because merge_counts treats the
    // number of copies of a name as meaningful.
    fold_repeats(record.discovered_tokens);
    fold_repeats(record.discovered_enemies);
    fold_repeats(record.used_guides);
    fold_repeats(record.unlocked_emotions);
    // The history runs newest first, so cutting the tail drops the oldest runs.
    if (record.history.size() > kHistoryLength) record.history.resize(kHistoryLength);
}

Metaprogression merge(const std::optional<Metaprogression>& stored, const Metaprogression& incoming) {
    if (!stored) {
        Metaprogression whole_record = incoming;
        normalise(whole_record);
        return whole_record;
    }
    // The stored copy is the base, so what no later step touches stays as stored, among it the
    // used hints, the last board and the history.
    Metaprogression out = *stored;
    // The larger value is taken, not the sum, because both records may count the same runs: 40
    // stored and 42 incoming give 42, and merging the same record again changes nothing.
    out.runs = std::max(out.runs, incoming.runs);
    out.daily_wins = std::max(out.daily_wins, incoming.daily_wins);
    for (auto& [name, value] : out.stats)
        if (const auto theirs = incoming.stats.find(name); theirs != incoming.stats.end())
            value = std::max(value, theirs->second);
    add_missing(out.discovered_enemies, incoming.discovered_enemies);
    add_missing(out.discovered_tokens, incoming.discovered_tokens);
    add_missing(out.used_guides, incoming.used_guides);
    merge_counts(out.forced_packs, incoming.forced_packs);
    merge_counts(out.just_unlocked, incoming.just_unlocked);
    add_missing(out.unlocked_emotions, incoming.unlocked_emotions);
    for (const SavableUnlockable& theirs : incoming.unlocks) {
        // The entry is looked up anew for each incoming one, because the push_back below may move
        // the vector's storage and leave an earlier pointer dangling.
        SavableUnlockable* mine = out.find_unlock(theirs.name);
        if (!mine) {
            out.unlocks.push_back(theirs);
            continue;
        }
        mine->highscore = std::max(mine->highscore, theirs.highscore);
        mine->best_winstreak = std::max(mine->best_winstreak, theirs.best_winstreak);
        mine->furthest_progress = std::max(mine->furthest_progress, theirs.furthest_progress);
        // The current streak can fall as well as rise, so a maximum would not do; the incoming one
        // counts only with more runs on this entry. With 5 runs against 3, an incoming streak of 0
        // replaces a stored 4. An entry from the compact form has 0 runs, so it does not displace
        // the streak of a stored entry with any.
        if (theirs.runs > mine->runs) mine->winstreak = theirs.winstreak;
    }
    // Comes last so that it also covers the entries just appended, whose types came from the
    // incoming text, and repeats the stored lists already had.
    normalise(out);
    return out;
}

}  // namespace tierfall
