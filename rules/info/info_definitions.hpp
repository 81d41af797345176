// What the info panel shows, as plain data: the title, the definitions beside a token or a
// persistent (related things, extra stat lines, dish recipes, spawnables, keyword meanings), the
// text of each definition box and what it explains, and the enemy preview of a wave.
//
// Texts are rich text for the panel's labels: bold "[b]..[/b]", marked stretches
// "[mark=..]..[/mark]" (see description.hpp) and inline pictures of width 30
// ("[img=30]name[/img]", a content name of the emoji table).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tierfall {

class Enemy;
class Token;

namespace info {

using Translate = std::function<std::string(std::string_view key)>;

// Boxes beside the full panel; the market layout leaves the first one out.
inline constexpr std::size_t kDefinitionBoxes = 6;
inline constexpr std::size_t kMarketDefinitionBoxes = 5;
// A line of a research persistent that is not reached yet ends with this word.
inline constexpr std::string_view kUndiscovered = "UNDISCOVERED";

// Underscores become blanks, a blank goes between a small letter and a capital that follows it,
// and each word gets one capital with the rest in small letters ("half_moon", "HalfMoon" ->
// "Half Moon"). ASCII letters only; other characters stay as they are.
std::string word_capitalised(std::string_view text);
// The panel's title: the local name word-capitalised, then in capitals, with "+" when upgraded.
std::string info_title(std::string_view local_name, bool upgraded);

// An inline picture of a content name at width 30.
std::string inline_picture(std::string_view name);

// The shown name and description of a kind.
struct KindText {
    std::string name;
    std::string description;
};

// What the description formatter finds in a thing's description.
struct DescribedText {
    // The rich text shown in the panel's description area.
    std::string formatted;
    // The sports it names and the related things (`get_others`) of the thing, as entries.
    std::vector<std::string> persistents;
    // The internal names of the spawnables it names.
    std::vector<std::string> spawnables;
    // The meanings of the keywords it holds.
    std::vector<std::string> definitions;
};

// The run's side of the definitions.
struct InfoSources {
    // The board's pieces in reading order.
    std::vector<std::shared_ptr<Token>> board;
    std::vector<std::string> played_packs;
    // A kind described by a scratch piece set up as that kind at tier 0 (dishes).
    std::function<KindText(std::string_view name)> describe_kind;
    // A spawnable described by the run's reference piece of it.
    std::function<KindText(std::string_view name)> describe_spawnable;
};

// The dish recipes beside a piece: for an ingredient, the dish it makes with each consumable (then
// each ingredient) on the board that is no dish, once per name; for a base consumable of the dish
// table while "Food" is played, its three dishes in the ingredients' order.
std::vector<std::string> dish_recipes(const Token& thing, const InfoSources& sources);

// The definitions beside a token or a persistent, in order: related things, extra stat lines,
// dish recipes, spawnables, keyword meanings.
std::vector<std::string> thing_definitions(Token& thing, const DescribedText& described, const InfoSources& sources);

struct DefinitionBox {
    // A box that stands out: a temporary attack or multistrike that a stat line (no colon) gives.
    enum class Kind : std::uint8_t { plain, temporary_attack, temporary_multistrike };
    std::string text;
    Kind kind = Kind::plain;
    // A discovery not yet reached.
    bool greyed = false;
    bool operator==(const DefinitionBox&) const = default;
};

// The boxes that show: one per definition up to six, five in the market layout.
std::vector<DefinitionBox> definition_boxes(const std::vector<std::string>& definitions, bool market_layout,
                                            const Translate& translate);
// One box's text and what it explains.
DefinitionBox definition_box(std::string_view definition, const Translate& translate);

// The enemy view: the icons of the enemy's abilities in a row, an empty line and the kind's own
// text; beside it one definition per ability (its icon, ": " and its description).
std::string enemy_description(const Enemy& enemy, const Translate& translate);
std::vector<std::string> enemy_definitions(Enemy& enemy, const Translate& translate);

// The enemy preview of a wave row: one definition per enemy that brings abilities, for an enemy
// of that name at the health it would have in the current set of 15 waves. None at difficulty 0
// or below (the panel stays hidden).
std::optional<std::vector<std::string>> enemy_preview(const std::vector<std::string>& names, std::int64_t wave,
                                                      int difficulty, const Translate& translate);
// The Fibonacci index of the preview's health of a kind's base index at a wave.
std::int64_t preview_health_index(int base_index, std::int64_t wave);

}  // namespace info
}  // namespace tierfall
