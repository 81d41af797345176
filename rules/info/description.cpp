/*
 * Turns a translated description into rich text and finds the keywords, spawnables, sports and
 * powers it names. DescriptionLanguage holds the translated word lists; Description holds one text
 * and the forms set_text derives from it. Formatting rewrites the raw text in ordered steps, each
 * working on the tags left by the one before, while the lookups search the cleaned text. Keywords
 * and spawnable names are read from the language at each call, but trigger words and sport texts
 * are copied when a Description is built and stay as they were until it is built anew.
 */
#include "rules/info/description.hpp"

#include <algorithm>
#include <cstdint>

#include "rules/core/token.hpp"
#include "rules/core/translations.hpp"
#include "base/utf8.hpp"
#include "rules/core/utils.hpp"
#include "rules/info/info_definitions.hpp"

namespace tierfall {

namespace {

struct KeywordKeys {
    // Both members are translation keys, not words to show; rows may share a definition, as
    // KEYWORD_FEED and KEYWORD_FED do.
    std::string_view keyword;
    // Empty: set bold but never explained.
    std::string_view definition;
};

// The keyword table's order decides which word is set bold first and the (reversed) order of
// the definitions.
constexpr std::array<KeywordKeys, 50> kKeywordTable{{
    {"KEYWORD_APPEAR", "DEFINITION_APPEAR"},
    {"KEYWORD_UPGRADE", "DEFINITION_UPGRADE"},
    {"KEYWORD_UPGRADED", ""},
    {"KEYWORD_BUFF", "DEFINITION_BUFF"},
    {"KEYWORD_IMPROVE", "DEFINITION_IMPROVE"},
    {"KEYWORD_DESTROYED", "DEFINITION_DESTROYED"},
    {"KEYWORD_CREATED", "DEFINITION_CREATED"},
    {"KEYWORD_CREATE", ""},
    {"KEYWORD_CRAFT", "DEFINITION_CRAFT"},
    {"KEYWORD_CONSUME", "DEFINITION_CONSUME"},
    {"KEYWORD_FEED", "DEFINITION_FEED"},
    {"KEYWORD_FED", "DEFINITION_FEED"},
    {"KEYWORD_COMBINE", "DEFINITION_COMBINE"},
    {"KEYWORD_DISH", "DEFINITION_DISH"},
    {"KEYWORD_CONSUMABLE", "DEFINITION_CONSUMABLE"},
    {"KEYWORD_CONSUMABLES", "DEFINITION_CONSUMABLE"},
    {"KEYWORD_COMBINEABLE", "DEFINITION_COMBINEABLE"},
    {"KEYWORD_CONSUMES", "DEFINITION_CONSUMES"},
    {"KEYWORD_EAT", "DEFINITION_CONSUMES"},
    {"KEYWORD_MERGE", "DEFINITION_MERGE"},
    {"KEYWORD_NEW", "DEFINITION_NEW"},
    {"KEYWORD_FRESH", "DEFINITION_FRESH"},
    {"KEYWORD_PASSIVE", ""},
    {"KEYWORD_COUNTDOWN", "DEFINITION_COUNTDOWN"},
    {"KEYWORD_DESTROY", "DEFINITION_DESTROY"},
    {"KEYWORD_AWAKE", "DEFINITION_AWAKE"},
    {"KEYWORD_AWAKES", "DEFINITION_AWAKE"},
    {"KEYWORD_EXHAUSTED", "DEFINITION_EXHAUSTED"},
    {"KEYWORD_EXHAUST", "DEFINITION_EXHAUST"},
    {"KEYWORD_TRIGGER", "DEFINITION_TRIGGER"},
    {"KEYWORD_QUEUED", "DEFINITION_QUEUED"},
    {"KEYWORD_QUEUE", "DEFINITION_QUEUE"},
    {"KEYWORD_SET", "DEFINITION_SET"},
    {"KEYWORD_PRACTICE", "DEFINITION_PRACTICE"},
    {"KEYWORD_USES", ""},
    {"KEYWORD_USE", "DEFINITION_USE"},
    {"KEYWORD_RESEARCH", "DEFINITION_RESEARCH"},
    {"KEYWORD_INFECT", "DEFINITION_INFECT"},
    {"KEYWORD_INFECTION", "DEFINITION_INFECTION"},
    {"KEYWORD_DRINK", ""},
    {"KEYWORD_PICKED", "DEFINITION_PICKED"},
    {"KEYWORD_EVERYWHERE", "DEFINITION_EVERYWHERE"},
    {"KEYWORD_CHANGE", "DEFINITION_CHANGE"},
    {"KEYWORD_OWNER", "DEFINITION_OWNER"},
    {"KEYWORD_FRUIT", ""},
    {"KEYWORD_INGREDIENT", ""},
    {"KEYWORD_MOON", "DEFINITION_MOON"},
    {"KEYWORD_SPAWNABLE", "DEFINITION_SPAWNABLE"},
    {"KEYWORD_REPLACE", "DEFINITION_REPLACE"},
    {"KEYWORD_ABSORB", "DEFINITION_ABSORB"},
}};

// Compared with the whole locale string, so "zh" alone would count as a locale with blanks.
constexpr std::array<std::string_view, 4> kNonSpacedLocales{"ja", "zh_CN", "zh_TW", "th"};

// The groups a description names by one word; the last group whose word stands in the text
// replaces the spawnables found by name.
struct SpawnableGroup {
    // A translation key; its translation must stand in the text as a whole word, not as part of
    // one.
    std::string_view keyword;
    // Internal names, handed out as they are by get_spawnables, so each has to be a name from
    // kSpawnableNames.
    std::vector<std::string> names;
};

// Built on the first call and shared by later ones, so callers get a reference that stays valid.
const std::array<SpawnableGroup, 3>& spawnable_groups() {
    static const std::array<SpawnableGroup, 3> groups{{
        {"KEYWORD_FRUIT", {"Strawberry", "Banana", "Grapes", "Kiwifruit", "Pineapple"}},
        {"KEYWORD_DRINK", {"JuiceBox", "Whiskey", "Beer", "Cocktail"}},
        {"KEYWORD_INGREDIENT", {"Potato", "Broccoli", "Steak"}},
    }};
    return groups;
}

// The caller passes one of the three markers, so the default case stands for "^".
Mark marker_mark(char marker) {
    switch (marker) {
        case '#': return Mark::damage;
        case '@': return Mark::power;
        default: return Mark::strikes;
    }
}

std::string bold(std::string_view text) { return "[b]" + std::string(text) + "[/b]"; }

// Each blank ends a word, so "a  b" with two blanks gives "a", "" and "b", and an empty text gives
// one empty word. After the last blank the find yields npos, and substr cuts the oversized length
// to what is left.
std::vector<std::string> split_at_blanks(std::string_view text) {
    std::vector<std::string> words;
    std::size_t start = 0;
    while (true) {
        const std::size_t blank = text.find(' ', start);
        words.emplace_back(text.substr(start, blank - start));
        if (blank == std::string_view::npos) break;
        start = blank + 1;
    }
    return words;
}

// Step 1 of formatting: the markers become marked bold stretches and every run of digits outside
// a stretch is set bold.
std::string format_markers_and_numbers(std::string_view text) {
    // For example "Deal #5# to 2" becomes "Deal [mark=damage][b]5[/b][/mark] to [b]2[/b]". Going
    // byte by byte is enough, because no byte of a multi-byte UTF-8 character equals an ASCII
    // digit or marker.
    std::string out;
    out.reserve(text.size() * 2);
    bool marked = false;
    bool number = false;
    for (const char c : text) {
        const bool digit = c >= '0' && c <= '9';
        // An open number is closed before the character itself is handled, so in "3#4#" the bold
        // of the 3 ends before the mark tag opens and the tags nest properly.
        if (number && !digit) {
            out += "[/b]";
            number = false;
        }
        if (c == '#' || c == '@' || c == '^') {
            if (marked) out += "[/b]" + std::string(kMarkEnd);
            else out += mark_tag(marker_mark(c)) + "[b]";
            marked = !marked;
            continue;
        }
        // Digits inside a marked stretch are bold already. A run ends at any other character, so
        // "2.5" gives two bold numbers around a plain point.
        if (digit && !marked && !number) {
            out += "[b]";
            number = true;
        }
        out += c;
    }
    // A number at the very end has no following character to close it.
    if (number) out += "[/b]";
    return out;
}

// Maps one small letter to one capital and returns anything outside the ranges unchanged; "ß"
// (U+00DF) lies just below the Latin-1 range and is kept.
char32_t upper_code_point(char32_t cp) {
    if (cp >= 'a' && cp <= 'z') return cp - 0x20;
    // U+F7 is the division sign, which sits among the letters and has no capital.
    if ((cp >= 0xE0 && cp <= 0xFE && cp != 0xF7)) return cp - 0x20;  // Latin-1
    // The capital of "ÿ" lies outside Latin-1, so the fixed distance of 0x20 does not fit it.
    if (cp == 0xFF) return 0x178;
    // Latin Extended-A: capital and small letters in pairs, the capital first; from U+0139 to
    // U+0148 and from U+0179 to U+017E the pairs start one later.
    if ((cp >= 0x100 && cp <= 0x137) || (cp >= 0x14A && cp <= 0x177)) return cp & ~char32_t{1};
    // Here the capitals have odd numbers: U+013A is even and becomes U+0139, while U+0139 stays.
    // Clearing the low bit, as for the other pairs, would give the wrong letter.
    if ((cp >= 0x139 && cp <= 0x148) || (cp >= 0x179 && cp <= 0x17E)) return (cp % 2 == 0) ? cp - 1 : cp;
    // The final sigma U+03C2 is kept, since 0x20 below it no letter is assigned.
    if (cp >= 0x3B1 && cp <= 0x3C9 && cp != 0x3C2) return cp - 0x20;  // Greek
    if (cp >= 0x430 && cp <= 0x44F) return cp - 0x20;                 // Cyrillic
    // These small letters lie 0x50 above their capitals: U+0451 becomes U+0401.
    if (cp >= 0x450 && cp <= 0x45F) return cp - 0x50;
    return cp;
}

}  // namespace

std::string mark_tag(Mark mark) {
    switch (mark) {
        case Mark::damage: return "[mark=damage]";
        case Mark::power: return "[mark=power]";
        case Mark::strikes: break;
    }
    return "[mark=strikes]";
}

// Compares single bytes, so `characters` must be ASCII; a multi-byte character in it would strip
// matching bytes out of other characters.
std::string without_characters(std::string_view text, std::string_view characters) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text)
        if (characters.find(c) == std::string_view::npos) out += c;
    return out;
}

std::string to_upper_text(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const CodePoint& point : decode_utf8(text)) {
        // A broken byte stays as it stands.
        if (point.malformed()) out += text[point.offset];
        else append_utf8(out, upper_code_point(point.value));
    }
    return out;
}

// ---- DescriptionLanguage ------------------------------------------------------------------------

DescriptionLanguage::DescriptionLanguage(const TranslationTable& translations, std::string locale)
    : translations_(&translations), locale_(std::move(locale)) {
    localized_spawnables_.assign(kSpawnableNames.begin(), kSpawnableNames.end());
    build_keywords();
}

void DescriptionLanguage::set_language(const TranslationTable& translations, std::string locale) {
    translations_ = &translations;
    locale_ = std::move(locale);
    // Comes after both members are replaced, because the rebuild translates through translations_.
    set_locales();
}

void DescriptionLanguage::set_locales() {
    localized_spawnables_.clear();
    // The order must stay that of kSpawnableNames: get_spawnables goes from a display name back to
    // the internal name by position.
    for (const std::string_view name : kSpawnableNames) localized_spawnables_.push_back(get_local_token_name(name));
    build_keywords();
}

void DescriptionLanguage::build_keywords() {
    keywords_.clear();
    for (const KeywordKeys& keys : kKeywordTable) {
        std::string word = translate(keys.keyword);
        // A row without a definition key keeps an empty definition, which get_definitions skips.
        std::string definition = keys.definition.empty() ? std::string() : translate(keys.definition);
        const auto same = std::find_if(keywords_.begin(), keywords_.end(),
                                       [&](const Keyword& k) { return k.word == word; });
        // The later definition wins even when it is empty: if CREATED and CREATE translated alike,
        // the shared entry would stand at CREATED's place and no longer be explained.
        if (same != keywords_.end()) same->definition = std::move(definition);
        else keywords_.push_back({std::move(word), std::move(definition)});
    }
}

std::string DescriptionLanguage::translate(std::string_view key) const { return translations_->translate(key); }

std::string DescriptionLanguage::first_field(std::string_view key) const {
    return Utils::get_base_name(translate(key));
}

bool DescriptionLanguage::non_spaced() const {
    return std::find(kNonSpacedLocales.begin(), kNonSpacedLocales.end(), locale_) != kNonSpacedLocales.end();
}

// The trailing blank keeps a short keyword from matching the start of a longer word: "create " is
// not found in "created ".
std::string DescriptionLanguage::get_findword(std::string_view keyword) const {
    return non_spaced() ? std::string(keyword) : std::string(keyword) + " ";
}

std::string DescriptionLanguage::get_local_token_name(std::string_view name) const {
    return first_field("TOKEN_" + to_capitals(name));
}

std::string DescriptionLanguage::get_local_persistent_name(std::string_view name) const {
    const auto in = [&](const auto& list) { return std::find(list.begin(), list.end(), name) != list.end(); };
    // A name in neither list is taken for a power, so "Hockey" looks up "SPORT_HOCKEY" and any
    // unlisted name a "POWER_" key.
    const char* prefix = in(kSports) ? "SPORT_" : in(kResearch) ? "RESEARCH_" : "POWER_";
    return first_field(prefix + to_capitals(name));
}

std::string enemy_name_key(std::string_view name) {
    return name == "Mark" ? std::string("EFFECT_MARK") : "ENEMY_" + to_capitals(name);
}

std::string DescriptionLanguage::get_local_enemy_name(std::string_view name) const {
    return first_field(enemy_name_key(name));
}

// ---- Description ---------------------------------------------------------------------------------

Description::Description(const DescriptionLanguage& language, std::string text) : language_(&language) {
    for (const std::string_view key : DescriptionLanguage::kTriggerKeys) trigger_words_.push_back(language.translate(key));
    for (std::size_t i = 0; i < DescriptionLanguage::kSports.size(); ++i) {
        const std::vector<std::string> fields =
            split_fields(language.translate("SPORT_" + to_capitals(DescriptionLanguage::kSports[i])));
        // A translation without a second field leaves the sport's text empty.
        sport_texts_[i] = fields.size() > 1 ? replace_all(fields[1], "{CNT}", "1") : std::string();
    }
    set_text(std::move(text));
}

void Description::set_text(std::string text) {
    text_ = std::move(text);
    // For example "Destroyed: gain #3#." is kept as "Destroyed gain 3", so punctuation does not
    // cling to the words compared later.
    cleaned_ = without_characters(text_, ":,.(#^");
    cleaned_words_ = split_at_blanks(cleaned_);
    const auto colons = std::count(text_.begin(), text_.end(), ':');
    // "Appear: consume 2" gives "Appear". With no colon or several, no single trigger section can
    // be told apart and the whole text serves.
    trigger_part_ = colons == 1 ? text_.substr(0, text_.find(':')) : text_;
}

bool Description::is_trigger(std::string_view word) const {
    return std::find(trigger_words_.begin(), trigger_words_.end(), word) != trigger_words_.end();
}

bool Description::is_cleaned_word(std::string_view word) const {
    // An empty translation names nothing (a text may hold empty words between two blanks).
    return !word.empty() && std::find(cleaned_words_.begin(), cleaned_words_.end(), word) != cleaned_words_.end();
}

// The order of steps matters: "$" must survive until the known words are bold, since it is what
// separates a word from its blank, and is stripped last.
std::string Description::get_formatted_description() const {
    const DescriptionLanguage& language = *language_;
    std::string text = format_markers_and_numbers(text_);

    // Known words in bold, blank included; a "$" right after a word hides it from this.
    const auto embolden = [&](std::string_view word) {
        // Without this test an empty word would be sought as a single blank and set every blank
        // bold.
        if (word.empty()) return;
        const std::string find = language.get_findword(word);
        text = replace_all(std::move(text), find, bold(find));
    };
    // Trigger words are passed over here, as they become bold with their colon further down.
    for (const DescriptionLanguage::Keyword& keyword : language.keywords())
        if (!is_trigger(keyword.word)) embolden(keyword.word);
    for (const std::string_view name : DescriptionLanguage::kSpawnableNames) embolden(name);
    for (const std::string_view sport : DescriptionLanguage::kSports) embolden(sport);

    // Sought without a trailing blank, so it also marks the start of a longer word. A "buff "
    // already bold becomes "[b][mark=power]buff[/mark] [/b]".
    const std::string buff = language.translate("KEYWORD_BUFF");
    if (!buff.empty()) text = replace_all(std::move(text), buff, mark_tag(Mark::power) + buff + std::string(kMarkEnd));

    // Must precede the trigger step, which looks for the ASCII colon.
    text = replace_all(std::move(text), "\xEF\xBC\x9A", ":");  // the full-width colon

    // The trigger section up to the first colon in bold, then every trigger keyword with its
    // colon.
    if (const std::size_t colon = text.find(':'); colon != std::string::npos) {
        // The tags hold no colon, so the first one found comes from the text. The new string is
        // complete before it is assigned, so the view into the old text stays valid while it is
        // read.
        text = bold(std::string_view(text).substr(0, colon + 1)) + text.substr(colon + 1);
        std::vector<std::string> triggers = trigger_words_;
        // Not a trigger key, so this word can be bold as an ordinary keyword and also with its
        // colon.
        triggers.push_back(language.translate("KEYWORD_REPLACE"));
        for (const std::string& trigger : triggers) {
            // An empty trigger would match every colon.
            if (trigger.empty()) continue;
            text = replace_all(std::move(text), trigger + ":", bold(trigger + ":"));
        }
    }

    return "[center]" + without_characters(text, "$");
}

std::vector<std::string> Description::get_definitions() const {
    std::vector<std::string> definitions;
    for (const DescriptionLanguage::Keyword& keyword : language_->keywords()) {
        if (keyword.definition.empty() || keyword.word.empty()) continue;
        // Searches anywhere in the cleaned text, so a keyword at the end of the text counts here
        // although get_findword's form would not match it.
        if (cleaned_.find(keyword.word) == std::string::npos) continue;
        // A trigger keyword is explained where it names the trigger: in "Appear: consume 2" the
        // word "consume" stands after the colon and gets no definition.
        if (is_trigger(keyword.word) && trigger_part_.find(keyword.word) == std::string::npos) continue;
        // Inserting at the front is what reverses the table's order.
        definitions.insert(definitions.begin(),
                           bold(to_upper_text(without_characters(keyword.word, "$"))) + " : " + keyword.definition);
    }
    return definitions;
}

std::vector<std::string> Description::get_spawnables() const {
    std::vector<std::string> found;
    const std::vector<std::string>& local = language_->localized_spawnables();
    // Finds by display name but returns the internal name at the same position; the second bound
    // keeps the index inside the fixed array.
    for (std::size_t i = 0; i < local.size() && i < DescriptionLanguage::kSpawnableNames.size(); ++i)
        if (!local[i].empty() && cleaned_.find(local[i]) != std::string::npos)
            found.emplace_back(DescriptionLanguage::kSpawnableNames[i]);
    // Assignment, not appending: a text with both the fruit and the drink word yields just the
    // four drinks.
    for (const SpawnableGroup& group : spawnable_groups())
        if (is_cleaned_word(language_->translate(group.keyword))) found = group.names;
    return found;
}

std::vector<std::string> Description::get_persistents_descriptions(Token& dummy_token,
                                                                   const std::vector<std::string>& others) const {
    const DescriptionLanguage& language = *language_;
    const auto entry = [](std::string_view name, std::string_view picture_name, std::string_view text) {
        return bold(name) + " " + info::inline_picture(picture_name) + " " + std::string(text);
    };

    std::vector<std::size_t> sports;
    // The general word for sport brings in all three by index; otherwise each is sought by its
    // display name, so no sport is listed twice.
    if (is_cleaned_word(language.translate("KEYWORD_SPORT"))) {
        sports = {0, 1, 2};
    } else {
        for (std::size_t i = 0; i < DescriptionLanguage::kSports.size(); ++i) {
            const std::string local = language.get_local_persistent_name(DescriptionLanguage::kSports[i]);
            if (!local.empty() && cleaned_.find(local) != std::string::npos) sports.push_back(i);
        }
    }
    std::vector<std::string> entries;
    for (const std::size_t i : sports) {
        const std::string_view sport = DescriptionLanguage::kSports[i];
        // sport_texts_ runs parallel to kSports, so one index serves both.
        entries.push_back(entry(language.get_local_persistent_name(sport), sport, sport_texts_[i]));
    }

    for (const std::string& other : others) {
        // The empty test comes first because front() on an empty string is undefined.
        if (!other.empty() && other.front() == '_') {
            const std::string power = other.substr(1);
            const std::vector<std::string> fields = split_fields(language.translate("POWER_" + to_capitals(power)));
            // Missing fields become empty strings, so a power whose translation has one field
            // still gets an entry with its name.
            const std::string name = fields.empty() ? std::string() : fields[0];
            const std::string text = fields.size() > 1 ? fields[1] : std::string();
            entries.push_back(entry(name, power, without_characters(text, "@#^")));
        } else {
            // Overwrites the caller's token, keeping its source, and must come before the name and
            // description are read from it. After the call the token is still set up as the last
            // kind described.
            dummy_token.setup(dummy_token.source, other, 0);
            entries.push_back(entry(dummy_token.get_local_name(), without_blanks(other),
                                    without_characters(dummy_token.get_description(), "@#^")));
        }
    }
    return entries;
}

}  // namespace tierfall
