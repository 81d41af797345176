/*
 * Turns a day into one good and one bad modifier and holds that pair for the run. The day seeds
 * the generator, two numbers are drawn, and each number becomes a registry name from which a
 * modifier is created. A new run enters through setup_main and a saved one through setup_load;
 * both set the two modifiers and the active flag, then rebuild the shared list and link the
 * marker. The text functions take the same names through a temporary Daily over a context with no
 * board, so descriptions can be read outside a run.
 */
#include "rules/persistents/daily.hpp"

#include <algorithm>
#include <charconv>

#include "base/console.hpp"
#include "rules/core/registry.hpp"
#include "rules/core/run_context.hpp"
#include "rules/core/stage.hpp"
#include "rules/core/token_save.hpp"
#include "rules/persistents/daily_modifier.hpp"

namespace tierfall {

namespace {

// Both the building and the parsing of names use these prefixes, so the two stay inverse to each
// other.
constexpr std::string_view kGood = "Good_";
constexpr std::string_view kBad = "Bad_";

// The marker: it does nothing itself; it stands for the day's two modifiers beside the board.
class DailyMarker final : public KindAbility {
public:
    static constexpr KindDef kDef = daily_def("Daily", {TAG_TYPES::daily});
    DailyMarker() : KindAbility(kDef) {}
};

}  // namespace

REGISTER_PERSISTENT("Daily", DailyMarker)

DailyNumbers draw_daily(std::int64_t day, RandomGenerator& generator) {
    // Seeding first makes the result depend on the day alone, whatever was drawn from this
    // generator before. The good number must stay the first draw: swapping the two lines would
    // give every day another pair.
    generator.seed(static_cast<std::uint64_t>(day));
    DailyNumbers numbers;
    numbers.good = static_cast<int>(generator.randi_range(1, Daily::MODIFIER_COUNT));
    numbers.bad = static_cast<int>(generator.randi_range(1, Daily::MODIFIER_COUNT));
    return numbers;
}

DailyNumbers draw_daily(std::int64_t day) {
    RandomGenerator generator;
    return draw_daily(day, generator);
}

std::string daily_modifier_name(bool good, int number) {
    return std::string(good ? kGood : kBad) + std::to_string(number);
}

// The whole rest of the name must be a number that fits an int: "Good_", "Good_7x" and an
// overflowing number give nothing. The range is not checked here, so "Good_99" gives 99 and
// "Bad_-3" gives -3.
std::optional<int> daily_modifier_number(std::string_view name) {
    for (const std::string_view prefix : {kGood, kBad}) {
        if (!name.starts_with(prefix)) continue;
        const std::string_view digits = name.substr(prefix.size());
        int number = 0;
        const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
        if (digits.empty() || error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
        return number;
    }
    return std::nullopt;
}

// Building the name again from its number rejects other spellings: "Good_07" parses as 7, but 7
// gives "Good_7", which differs.
bool is_daily_modifier_name(std::string_view name) {
    const std::optional<int> number = daily_modifier_number(name);
    return number && *number >= 1 && *number <= Daily::MODIFIER_COUNT &&
           daily_modifier_name(name.starts_with(kGood), *number) == name;
}

std::string without_daily_markers(std::string text) {
    std::erase_if(text, [](char c) { return c == '@' || c == '#' || c == '$'; });
    return text;
}

std::string daily_panel_text(DailyModifier& modifier) {
    if (!DailyRegistry::instance().contains(modifier._token_name)) return {};
    return without_daily_markers(modifier.get_description());
}

namespace {

// Outside a run: the modifiers read their texts and nothing else.
class ReadingContext final : public RunContext {
public:
    explicit ReadingContext(const std::function<std::string(std::string_view)>& translate) : translate_(translate) {}
    std::span<const std::shared_ptr<Token>> board_cells() const override { return {}; }
    std::vector<std::shared_ptr<Token>> get_persistents(std::optional<TAG_TYPES>) const override { return {}; }
    std::shared_ptr<Token> find_persistent(std::string_view) const override { return nullptr; }
    std::shared_ptr<Token> get_token_reference(int) override { return nullptr; }
    std::shared_ptr<Token> get_spawnable_reference(std::string_view) override { return nullptr; }
    std::shared_ptr<Token> get_tier_9_reference(std::string_view) override { return nullptr; }
    void add_event(std::vector<EventPtr>, const InsertAt&) override {}
    // With an empty function the key itself is returned as the text.
    std::string translate(std::string_view key) const override { return translate_ ? translate_(key) : std::string(key); }
    void unlock_emotion(std::string_view) override {}
    Stage& stage() override { return stage_; }

private:
    // Held by reference, so the function must outlive this context; daily_texts keeps both within
    // one call.
    const std::function<std::string(std::string_view)>& translate_;
    NullStage stage_;
};

}  // namespace

DailyTexts daily_texts(const std::function<std::string(std::string_view)>& translate, const DailyNumbers& numbers) {
    ReadingContext reading(translate);
    Daily shown(&reading);
    const auto text_of = [&](const std::string& name) {
        return DailyRegistry::instance().contains(name) ? daily_panel_text(*shown.create_modifier(name)) : std::string();
    };
    return {text_of(daily_modifier_name(true, numbers.good)), text_of(daily_modifier_name(false, numbers.bad))};
}

// ---- Daily -------------------------------------------------------------------------------------

std::shared_ptr<DailyModifier> Daily::create_modifier(std::string_view name) {
    auto modifier = DailyModifier::create(run_);
    Handle<TokenHolder> holder;
    // A Daily on the stack, as in daily_texts, has no owning shared_ptr, and shared_from_this
    // would throw there. Its modifiers get an empty holder instead.
    if (weak_from_this().lock()) holder = Handle<TokenHolder>(shared_from_this());
    modifier->setup(holder, name);
    return modifier;
}

void Daily::setup_main(std::int64_t day, DailySetup& setup, const std::vector<std::string>& chosen) {
    // The draw is made even when a pair is chosen, so the generator is seeded by the day and moved
    // past two draws either way.
    modifier_numbers = draw_daily(day, setup.random());
    std::string good_name = daily_modifier_name(true, modifier_numbers.good);
    std::string bad_name = daily_modifier_name(false, modifier_numbers.bad);
    // A list of any other size is ignored and the drawn pair stands. A chosen name that does not
    // parse is still used, with 0 as its number.
    if (chosen.size() == 2) {
        good_name = chosen[0];
        bad_name = chosen[1];
        modifier_numbers = {daily_modifier_number(good_name).value_or(0), daily_modifier_number(bad_name).value_or(0)};
    }
    for (const std::string& name : {good_name, bad_name})
        if (!DailyRegistry::instance().contains(name))
            console_line("daily: the modifier \"" + name + "\" is not built yet; the run carries it without effect");
    good = create_modifier(good_name);
    bad = create_modifier(bad_name);
    active = true;
    keep_pair();
    show_marker();
    // Runs last, so each set-up finds the daily active and its marker linked. A modifier whose
    // ability is not a DailyAbility is passed over.
    for (const std::shared_ptr<DailyModifier>& modifier : {good, bad})
        if (auto* ability = dynamic_cast<DailyAbility*>(modifier->_token_ability.get())) ability->setup_game(setup);
}

// The numbers are read back from the restored names, and setup_game is not called, so a continued
// run does not go through the set-up again.
void Daily::setup_load(const std::vector<TokenSave>& pair) {
    if (pair.size() != 2) return;
    good = create_modifier(pair[0]._token_name);
    bad = create_modifier(pair[1]._token_name);
    good->load_persistent(pair[0]);
    bad->load_persistent(pair[1]);
    modifier_numbers = {daily_modifier_number(good->_token_name).value_or(0),
                        daily_modifier_number(bad->_token_name).value_or(0)};
    active = true;
    keep_pair();
    show_marker();
}

void Daily::show_marker() {
    // The marker is made once; a later call reuses it and links it to the current modifiers.
    if (!persistent) {
        persistent = Persistent::create(run_);
        Handle<TokenHolder> holder;
        if (weak_from_this().lock()) holder = Handle<TokenHolder>(shared_from_this());
        persistent->setup(holder, kMarker);
    }
    for (const std::shared_ptr<DailyModifier>& modifier : {good, bad})
        if (modifier) modifier->marker = Handle<Persistent>(persistent);
    persistent->spawn();
}

// Must run again whenever good or bad is replaced, or modifiers() would go on handing out the old
// pair.
void Daily::keep_pair() {
    pair_.clear();
    for (const std::shared_ptr<DailyModifier>& modifier : {good, bad})
        if (modifier) pair_.push_back(modifier);
}

const std::vector<std::shared_ptr<Persistent>>& Daily::modifiers() const {
    // Static, so that the returned reference stays valid while the daily is inactive.
    static const std::vector<std::shared_ptr<Persistent>> none;
    return active ? pair_ : none;
}

}  // namespace tierfall
