// The daily mode: one run a day with one good and one bad modifier chosen by the day.
//
// `Daily` holds, inside a daily run, the day's two modifiers (each a `DailyModifier` carrying the
// ability registered as "Good_N" or "Bad_N") and the marker beside the board that stands for
// them: the modifiers are hidden, their texts and animations play on the marker, and inspecting
// the marker shows both. The draw is a free function so that the menu's daily panel shows what
// the run of the same day will have.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/random.hpp"
#include "rules/core/tags.hpp"
#include "rules/core/token.hpp"
#include "rules/market/persistent.hpp"

namespace tierfall {

class DailySetup;
class RunContext;
struct TokenSave;

// The day's two numbers, good first, each from 1 to 30.
struct DailyNumbers {
    int good = 1;
    int bad = 1;
    bool operator==(const DailyNumbers&) const = default;
};

// The draw: the generator seeded by the day gives the good number, then the bad one. The
// generator is left past both draws, for the set-up draws that follow the day.
DailyNumbers draw_daily(std::int64_t day, RandomGenerator& generator);
DailyNumbers draw_daily(std::int64_t day);

// "Good_7", "Bad_12".
std::string daily_modifier_name(bool good, int number);
// The number of a modifier's name, or nothing for a name of neither form.
std::optional<int> daily_modifier_number(std::string_view name);
// "Good_N" or "Bad_N" with N from 1 to 30: a name the draw can give, built or not.
bool is_daily_modifier_name(std::string_view name);
// A description as the daily panels show it: without the markers "@", "#" and "$".
std::string without_daily_markers(std::string text);

// A modifier's description as the daily panels show it: markers removed; nothing for a
// modifier not built yet.
std::string daily_panel_text(DailyModifier& modifier);

// The two descriptions of a pair of numbers, as the menu's daily panel shows them, read through
// the translations.
struct DailyTexts {
    std::string good;
    std::string bad;
};
DailyTexts daily_texts(const std::function<std::string(std::string_view)>& translate, const DailyNumbers& numbers);

class Daily final : public TokenHolder, public std::enable_shared_from_this<Daily> {
public:
    static constexpr int MODIFIER_COUNT = 30;
    // The marker's name: a persistent of its own, registered beside the modifiers.
    static constexpr std::string_view kMarker = "Daily";

    explicit Daily(RunContext* run = nullptr) : run_(run) {}

    HolderKind holder_kind() const override { return HolderKind::daily; }
    void return_home(Token&) override {}
    void remove_token(Token&) override {}

    std::shared_ptr<DailyModifier> good;
    std::shared_ptr<DailyModifier> bad;
    // Set once the run's modifiers are set up or restored; while false the daily gives none.
    bool active = false;
    DailyNumbers modifier_numbers;
    // The marker beside the board, first in the row; null until the daily shows.
    std::shared_ptr<Persistent> persistent;

    // A new daily run: the day's draw (or the chosen pair "Good_N", "Bad_N"), the two modifiers
    // created and hidden, the marker shown and linked, then the good modifier's set-up and the
    // bad one's. A drawn name that is not built yet gives an inert modifier (a console line
    // says so).
    void setup_main(std::int64_t day, DailySetup& setup, const std::vector<std::string>& chosen = {});
    // A saved run's pair, good first: both restored (their restore steps run), the marker shown.
    // Nothing is drawn. A pair of another size sets nothing up.
    void setup_load(const std::vector<TokenSave>& pair);

    // The two, good first, while active (nothing otherwise): the list every list of persistents
    // ends with (the persistents holder keeps those carrying a tag asked for), handed out without
    // a copy.
    const std::vector<std::shared_ptr<Persistent>>& modifiers() const;

    std::shared_ptr<DailyModifier> create_modifier(std::string_view name);

private:
    void show_marker();
    // Called once both modifiers are made and the daily is active.
    void keep_pair();
    std::vector<std::shared_ptr<Persistent>> pair_;

    RunContext* run_;
};

}  // namespace tierfall
