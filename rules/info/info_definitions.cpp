/*
 * Turns pieces, persistents and enemies into the text lines the info panel shows. For a piece,
 * thing_definitions gathers the lines in a fixed order, and definition_boxes then cuts them to the
 * room there is and decides how each one stands out. Enemies take a separate path, either from a
 * live figure or, for a wave preview, from a temporary one set up by name. Run data and
 * translation come in as callbacks, and an empty callback is tolerated: the text it would give
 * stays blank or falls back to the key.
 */
#include "rules/info/info_definitions.hpp"

#include <algorithm>

#include "rules/core/dishes.hpp"
#include "rules/core/translations.hpp"
#include "rules/core/token.hpp"
#include "rules/info/description.hpp"
#include "rules/enemies/enemy.hpp"
#include "rules/enemies/enemy_ability.hpp"
#include "rules/enemies/enemy_catalogue.hpp"
#include "rules/enemies/waves.hpp"

namespace tierfall::info {

namespace {

// Plain ASCII ranges instead of the locale's functions: the bytes of a multi-byte UTF-8 character
// fall outside both ranges and so pass through the case changes untouched.
bool is_lower(char c) { return c >= 'a' && c <= 'z'; }
bool is_upper(char c) { return c >= 'A' && c <= 'Z'; }
char lower(char c) { return is_upper(c) ? static_cast<char>(c - 'A' + 'a') : c; }
char upper(char c) { return is_lower(c) ? static_cast<char>(c - 'a' + 'A') : c; }

// An empty part counts as not held. find would report it at position 0, so a key translated to
// nothing would otherwise match every definition.
bool holds(std::string_view text, std::string_view part) {
    return !part.empty() && text.find(part) != std::string_view::npos;
}

bool contains(const std::vector<std::string>& list, std::string_view name) {
    return std::find(list.begin(), list.end(), name) != list.end();
}

std::string recipe(std::string_view left, std::string_view right, std::string_view dish, std::string_view text) {
    return inline_picture(left) + "+" + inline_picture(right) + "=" + inline_picture(dish) + ": " + std::string(text);
}

std::string dish_description(const InfoSources& sources, std::string_view dish) {
    return sources.describe_kind ? sources.describe_kind(dish).description : std::string();
}

// An ability's description for a figure outside the row, which cannot translate by itself.
std::string ability_description(Enemy& figure, const EnemyAbilityNode& node, const Translate& translate) {
    // The ability's own text wins. Only when that is empty, or the node has no ability object, is
    // the text looked up by the node's name and the node's power put in for {PWR}.
    std::string text = node.ability() ? node.ability()->get_description(figure) : std::string();
    if (!text.empty() || !translate) return text;
    text = second_field(translate(enemy_ability_key(node.name())));
    return replace_all(std::move(text), "{PWR}", std::to_string(node.power()));
}

}  // namespace

std::string word_capitalised(std::string_view text) {
    std::string spaced;
    spaced.reserve(text.size() + 4);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i] == '_' ? ' ' : text[i];
        // Looks back at the source text, not at what was written so far, so "half_Moon" gets one
        // blank and not two. Capitals in a row are not split: "ABCd" stays one word and ends as
        // "Abcd".
        if (is_upper(c) && i > 0 && is_lower(text[i - 1])) spaced += ' ';
        spaced += c;
    }
    bool word_start = true;
    for (char& c : spaced) {
        if (c == ' ') {
            word_start = true;
            continue;
        }
        c = word_start ? upper(c) : lower(c);
        word_start = false;
    }
    return spaced;
}

std::string info_title(std::string_view local_name, bool upgraded) {
    // The words must be split before the capitals are made, because the split relies on a small
    // letter followed by a capital: "HalfMoon" upgraded gives "HALF MOON+".
    std::string title = to_upper_text(word_capitalised(local_name));
    if (upgraded) title += "+";
    return title;
}

std::string inline_picture(std::string_view name) { return "[img=30]" + std::string(name) + "[/img]"; }

std::vector<std::string> dish_recipes(const Token& thing, const InfoSources& sources) {
    std::vector<std::string> recipes;
    const std::string& name = thing._token_name;
    if (thing.has_tag(TAG_TYPES::combineable)) {
        std::vector<std::string> listed;
        // Both passes share `listed`, so a name that turns up twice on the board, or under both
        // tags, gives one recipe. The piece itself is not skipped; whether two of the same name
        // make a dish is up to dish_for.
        const auto add_with = [&](TAG_TYPES tag) {
            for (const std::shared_ptr<Token>& piece : sources.board) {
                if (!piece || !piece->has_tag(tag)) continue;
                const std::string& other = piece->_token_name;
                if (is_dish(other) || contains(listed, other)) continue;
                const std::optional<std::string_view> dish = dish_for(name, other);
                if (!dish) continue;
                listed.push_back(other);
                recipes.push_back(recipe(name, other, *dish, without_characters(dish_description(sources, *dish), "@^#")));
            }
        };
        add_with(TAG_TYPES::consumeable);
        add_with(TAG_TYPES::combineable);
    } else if (const DishRow* row = dish_row(name); row && contains(sources.played_packs, "Food")) {
        // Ingredient and dish are paired by index, so the row's dishes must keep the order of
        // kIngredients.
        for (std::size_t i = 0; i < kIngredients.size(); ++i)
            recipes.push_back(recipe(name, kIngredients[i], row->dishes[i],
                                     without_characters(dish_description(sources, row->dishes[i]), "@#$^")));
    }
    return recipes;
}

// The order is also a priority, since definition_boxes drops lines from the end. With three
// related things, two recipes and two keyword meanings, the full panel loses the last meaning and
// the market layout loses both.
std::vector<std::string> thing_definitions(Token& thing, const DescribedText& described, const InfoSources& sources) {
    std::vector<std::string> definitions = described.persistents;
    for (std::string& line : thing.get_extra_descriptions()) definitions.push_back(std::move(line));
    for (std::string& line : dish_recipes(thing, sources)) definitions.push_back(std::move(line));
    for (const std::string& spawnable : described.spawnables) {
        const KindText text = sources.describe_spawnable ? sources.describe_spawnable(spawnable) : KindText{};
        definitions.push_back("[b]" + text.name + "[/b] " + inline_picture(spawnable) + " " +
                              without_characters(text.description, "@#"));
    }
    definitions.insert(definitions.end(), described.definitions.begin(), described.definitions.end());
    return definitions;
}

DefinitionBox definition_box(std::string_view definition, const Translate& translate) {
    const auto translated = [&](std::string_view key) { return translate ? translate(key) : std::string(key); };
    DefinitionBox box;
    // Some lines still carry a "$" here; the spawnable ones, for example, were only rid of "@" and
    // "#".
    box.text = without_characters(definition, "$");
    box.greyed = holds(box.text, kUndiscovered);
    if (box.greyed) box.text = replace_all(std::move(box.text), kUndiscovered, "");
    const bool colon = holds(definition, ":");
    // Tested first, so a line that also holds a temporary text stays plain. Recipes contain a
    // colon and therefore never count as temporary.
    if (holds(definition, translated("INFO_PERMANENT_ATTACK"))) box.kind = DefinitionBox::Kind::plain;
    else if (holds(definition, translated("INFO_TEMPORARY_ATTACK")) && !colon)
        box.kind = DefinitionBox::Kind::temporary_attack;
    else if (holds(definition, translated("INFO_TEMPORARY_MULTISTRIKE")) && !colon)
        box.kind = DefinitionBox::Kind::temporary_multistrike;
    return box;
}

std::vector<DefinitionBox> definition_boxes(const std::vector<std::string>& definitions, bool market_layout,
                                            const Translate& translate) {
    const std::size_t room = market_layout ? kMarketDefinitionBoxes : kDefinitionBoxes;
    std::vector<DefinitionBox> boxes;
    for (std::size_t i = 0; i < definitions.size() && i < room; ++i)
        boxes.push_back(definition_box(definitions[i], translate));
    return boxes;
}

std::string enemy_description(const Enemy& enemy, const Translate& translate) {
    std::string icons;
    for (const Enemy::NodePtr& node : enemy._abilities)
        if (node->active()) icons += "[img=40]" + node->name() + "[/img]";
    const std::string text = translate ? second_field(translate(enemy_key(enemy._name))) : std::string();
    return icons.empty() ? text : icons + "\n\n" + text;
}

// Uses the same filter and order as the icon row of enemy_description, so icons and definitions
// correspond one to one.
std::vector<std::string> enemy_definitions(Enemy& enemy, const Translate& translate) {
    std::vector<std::string> definitions;
    for (const Enemy::NodePtr& node : enemy._abilities)
        if (node->active()) definitions.push_back(inline_picture(node->name()) + ": " + ability_description(enemy, *node, translate));
    return definitions;
}

// With sets of 15 waves, base index 2 gives 3 for waves 1 to 15, 11 from wave 16 and 19 from wave
// 31: each further set moves 8 steps up the sequence.
std::int64_t preview_health_index(int base_index, std::int64_t wave) {
    // Whole-number division toward zero, as the game divides (wave 0 stays in the first set).
    return ((wave - 1) / kWavesPerCycle) * 8 + base_index + 1;
}

std::optional<std::vector<std::string>> enemy_preview(const std::vector<std::string>& names, std::int64_t wave,
                                                      int difficulty, const Translate& translate) {
    // No value means a hidden panel; an empty list means that none of the named enemies had
    // something to tell.
    if (difficulty <= 0) return std::nullopt;
    std::vector<std::string> definitions;
    for (const std::string& name : names) {
        const EnemyKind* kind = find_enemy_kind(name);
        if (!kind) continue;
        std::vector<std::string> abilities;
        for (const std::string_view ability : kind->ability.names()) abilities.emplace_back(ability);
        // The panel's figure, outside any row.
        const auto figure = std::make_shared<Enemy>();
        // The nodes read below exist only after setup. Just the first of them is described, so a
        // kind with several abilities still gives one line.
        figure->setup(name, get_fibbonacci(preview_health_index(kind->health, wave)), abilities);
        if (figure->_abilities.empty()) continue;
        definitions.push_back(inline_picture(name) + ":" +
                              ability_description(*figure, *figure->_abilities.front(), translate) + "\n");
    }
    return definitions;
}

}  // namespace tierfall::info
