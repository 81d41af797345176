// Descriptions: the localised description of a token, persistent or daily modifier turned into
// the rich text the game shows, and what the info panel explains beside it (keyword meanings,
// the spawnables and sports it names, the tokens and powers it refers to).
//
// Description texts mark stretches with "#" (damage), "@" (power) and "^" (extra strikes), each
// stretch closed by the next marker. A "$" keeps the word before it from being set bold and is
// never shown. Numbers and known words are set bold.
//
// The rich text uses the tags [b] [/b], [mark=damage|power|strikes] [/mark] (a marked stretch,
// which the view shows in that mark's colour), [center] and [img=30]name[/img] (a content name
// whose picture shows inline).
//
// The keyword table is shared by all descriptions and follows the chosen language: it lives in a
// `DescriptionLanguage` that the program owns and rebuilds (`set_locales`) whenever a language is
// chosen; every description refers to it.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tierfall {

class Token;
class TranslationTable;

// What a marked stretch of a description is about.
enum class Mark : std::uint8_t { damage, power, strikes };
inline constexpr std::array<Mark, 3> kMarks{Mark::damage, Mark::power, Mark::strikes};
// The rich-text tag that opens a stretch of the mark ("[mark=damage]"); kMarkEnd closes it.
std::string mark_tag(Mark mark);
inline constexpr std::string_view kMarkEnd = "[/mark]";

// The translation key of an enemy's display name: "ENEMY_<NAME>", or "EFFECT_MARK" for "Mark"
// (a board effect that can end a run).
std::string enemy_name_key(std::string_view name);

class DescriptionLanguage {
public:
    // The tokens a description may name, which the info panel then shows beside it.
    static constexpr std::array<std::string_view, 20> kSpawnableNames{
        "Strawberry", "Grapes", "Banana", "Kiwifruit", "Pineapple", "Bat", "Tea",
        "Tape", "Microphone", "JuiceBox", "Wine", "Whiskey", "Beer", "Cocktail",
        "Potato", "Broccoli", "Steak", "Skeleton", "HalfMoon", "QuarterMoon"};
    // In the order descriptions look for them.
    static constexpr std::array<std::string_view, 3> kSports{"Cricket", "Hockey", "Tennis"};
    // The research persistents, named after the packs.
    static constexpr std::array<std::string_view, 12> kResearch{
        "Home", "Halloween", "City", "Creativity", "Fruit", "Drinks",
        "Nature", "Sports", "Food", "Science", "Hobbies", "Enemies"};
    // Keywords that name when an ability acts; they are bold only with their colon.
    static constexpr std::array<std::string_view, 7> kTriggerKeys{
        "KEYWORD_APPEAR", "KEYWORD_DESTROYED", "KEYWORD_MERGE", "KEYWORD_PASSIVE",
        "KEYWORD_CONSUME", "KEYWORD_COMBINE", "KEYWORD_COUNTDOWN"};

    // One entry of the keyword table: a translated keyword and its translated definition (empty
    // for a keyword that is set bold but never explained).
    struct Keyword {
        std::string word;
        std::string definition;
    };

    // Builds the keyword table from `translations` (which must outlive this object). The
    // spawnables keep their own names until `set_locales` runs.
    explicit DescriptionLanguage(const TranslationTable& translations, std::string locale = "en");
    DescriptionLanguage(const DescriptionLanguage&) = delete;
    DescriptionLanguage& operator=(const DescriptionLanguage&) = delete;

    // Another translation table and locale (a language chosen); rebuilds as `set_locales`.
    void set_language(const TranslationTable& translations, std::string locale);
    // Rebuilds the translated spawnable names and the keyword table in the current language.
    void set_locales();

    const std::string& locale() const { return locale_; }
    const TranslationTable& translations() const { return *translations_; }
    // A key's whole translated text (the key itself when it has none), and its first field.
    std::string translate(std::string_view key) const;
    std::string first_field(std::string_view key) const;

    // The table in its order; keywords that translate alike share the first one's place and
    // keep the later definition.
    const std::vector<Keyword>& keywords() const { return keywords_; }
    // The display names of kSpawnableNames, position for position.
    const std::vector<std::string>& localized_spawnables() const { return localized_spawnables_; }

    // Whether the locale writes words without blanks between them (ja, zh_CN, zh_TW, th).
    bool non_spaced() const;
    // The form a keyword is searched for in a description: itself in a locale without blanks,
    // else followed by one blank.
    std::string get_findword(std::string_view keyword) const;
    // Display names: the first field of "TOKEN_<NAME>"; of "SPORT_", "RESEARCH_" or "POWER_"
    // followed by the name in capitals, by the family of the persistent.
    std::string get_local_token_name(std::string_view name) const;
    std::string get_local_persistent_name(std::string_view name) const;
    // The first field of "ENEMY_<NAME>"; for "Mark" (a board effect that can end a run), of
    // "EFFECT_MARK".
    std::string get_local_enemy_name(std::string_view name) const;

private:
    void build_keywords();

    const TranslationTable* translations_;
    std::string locale_;
    std::vector<Keyword> keywords_;
    std::vector<std::string> localized_spawnables_;
};

class Description {
public:
    // The trigger keywords and the sports' texts are taken from the language as it is now.
    explicit Description(const DescriptionLanguage& language, std::string text = "");

    // Replaces the text and its derived forms (a card keeps one description and sets new text
    // into it).
    void set_text(std::string text);
    const std::string& text() const { return text_; }

    // The rich text to show.
    std::string get_formatted_description() const;
    // The definitions of the keywords the text names, each "[b]KEYWORD[/b] : definition"; the
    // last keyword of the table first.
    std::vector<std::string> get_definitions() const;
    // The internal names of the spawnables the text names.
    std::vector<std::string> get_spawnables() const;
    // The entries of the sports the text names, then one per related name in `others`: a name
    // beginning with "_" is a power, any other a token kind, described by setting `dummy_token`
    // up as that kind at tier 0.
    std::vector<std::string> get_persistents_descriptions(Token& dummy_token,
                                                          const std::vector<std::string>& others = {}) const;

private:
    bool is_trigger(std::string_view word) const;
    bool is_cleaned_word(std::string_view word) const;

    const DescriptionLanguage* language_;
    std::vector<std::string> trigger_words_;
    // Cricket, Hockey, Tennis: the second field of "SPORT_<NAME>" with {CNT} as 1.
    std::array<std::string, 3> sport_texts_;
    std::string text_;
    // The text without ":", ",", ".", "(", "#" and "^", and its words (split at blanks).
    std::string cleaned_;
    std::vector<std::string> cleaned_words_;
    // The text before its colon when it holds exactly one, else the whole text.
    std::string trigger_part_;
};

// The text without any of `characters` (for descriptions shown without their markers).
std::string without_characters(std::string_view text, std::string_view characters);
// Capitals of a text in the scripts the game is translated to (Latin, Greek, Cyrillic); other
// characters are kept.
std::string to_upper_text(std::string_view text);

}  // namespace tierfall
