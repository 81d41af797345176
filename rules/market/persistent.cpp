/*
 * Ties a token beside the board to one ability: hooks go on to the ability, while values, panel
 * and texts are derived from its tags and state. `setup` builds the ability and must run before
 * the rest has anything to work on; `load_persistent` then lays saved fields over it. The tags
 * steer nearly everything, from the panel style to the translation entry and the way it dies. A
 * daily modifier reuses this but sends its display to a marker while that exists.
 */
#include "rules/market/persistent.hpp"

#include <algorithm>

#include "base/console.hpp"
#include "rules/core/run_context.hpp"
#include "rules/core/translations.hpp"
#include "rules/market/persistents_holder.hpp"
#include "rules/market/persistents_run_seam.hpp"

namespace tierfall {

namespace {

using T = TAG_TYPES;

// One row of a lookup table; the tables are searched from the top and the first tag carried wins,
// so row order is part of the rule.
struct Prefix {
    TAG_TYPES tag;
    std::string_view prefix;
};
// The name's entry and the description's entry check the tags in different orders.
constexpr Prefix kNamePrefixes[] = {
    {T::board, "BOARD_"},       {T::challenge, "CHALLENGE_"}, {T::researched, "RESEARCH_"},
    {T::practiced, "SPORT_"},   {T::nightmare, "EVOLUTION_"}, {T::emotion, "EMOTION_"},
    {T::daily, "DAILY_"},
};
// Order matters for a persistent with two of these tags: one tagged both challenge and researched
// takes its name from "CHALLENGE_" but its description from "RESEARCH_".
constexpr Prefix kDescriptionPrefixes[] = {
    {T::board, "BOARD_"},          {T::researched, "RESEARCH_"}, {T::practiced, "SPORT_"},
    {T::challenge, "CHALLENGE_"},  {T::nightmare, "EVOLUTION_"}, {T::emotion, "EMOTION_"},
    {T::daily, "DAILY_"},
};
constexpr std::string_view kPowerPrefix = "POWER_";

template <std::size_t N>
std::string key_by_tags(const Token& persistent, const Prefix (&prefixes)[N]) {
    std::string_view prefix = kPowerPrefix;
    for (const Prefix& entry : prefixes) {
        if (persistent.has_tag(entry.tag)) {
            prefix = entry.prefix;
            break;
        }
    }
    return std::string(prefix) + to_capitals(persistent._token_name);
}

// Overrides apply in list order, each on the text the earlier ones left, so a value that contains
// a later placeholder is itself substituted.
std::string apply_overrides(std::string text,
                            const std::vector<std::pair<std::string, std::string>>& overrides) {
    for (const auto& [placeholder, value] : overrides)
        text = replace_all(std::move(text), placeholder, value);
    return text;
}

}  // namespace

// ---- Links -------------------------------------------------------------------------------------

std::shared_ptr<Persistent> Persistent::self() {
    return std::static_pointer_cast<Persistent>(weak_from_this().lock());
}

Subject Persistent::as_subject() {
    return Subject(Handle<Persistent>(self()));
}

PersistentsHolder* Persistent::holder() const {
    // Null both when the holder is gone and when it is some other kind of token holder, so callers
    // must check.
    return dynamic_cast<PersistentsHolder*>(source.lock().get());
}

std::string Persistent::translated(std::string_view key) const {
    return run() ? run()->translate(key) : std::string(key);
}

// ---- Set-up --------------------------------------------------------------------------------

void Persistent::setup(const Handle<TokenHolder>& holder_handle, std::string_view name, int,
                       bool is_upgraded) {
    // The order counts: the name must be set before the registry lookup uses it, and the countdown
    // fields and extra data are emptied before the ability's own `setup`, so that what it stores
    // there stays. The panel comes last because it reads the ability's tags and power.
    source = holder_handle;
    _token_name = std::string(name);
    idle();
    setup_ability_from_registry(ability_family());
    _token_ability->initialize();
    _local_name = get_local_name();
    upgraded(is_upgraded);
    _countdown = 0;
    _max_countdown = 0;
    _extra_data.clear();
    _token_ability->setup(*this);
    set_background();
}

// ---- Hooks -------------------------------------------------------------------------------------

void Persistent::presetup() {
    if (_token_ability) _token_ability->presetup(*this);
}

void Persistent::start_game() {
    if (_token_ability) _token_ability->start_game(*this);
}

std::any Persistent::take_action(const std::any& misc) {
    return _token_ability ? _token_ability->take_action(*this, misc) : std::any();
}

// ---- Value and countdown -----------------------------------------------------------------------

void Persistent::set_persistent_value(Stat value, const EventPtr&, Stat max) {
    // With the default maximum of 10, a value of 12 becomes 10 and sets `capped`, and -3 becomes
    // 0. `capped` is not cleared here by a later, lower value. The ability is told the clamped
    // value while `_countdown` still holds the old one.
    if (value > max) {
        value = max;
        capped = true;
    }
    value = std::max<Stat>(value, 0);
    if (_token_ability) _token_ability->set_persistent_value(*this, value);
    _countdown = value;
    show_persistent_value(value);
}

void Persistent::set_countdown(Stat value, const EventPtr&) {
    if (_max_countdown == 0) return;
    // A persistent completes only when tagged for it, and its completion waits its turn.
    run_countdown(value, has_tag(TAG_TYPES::countdown), InsertAt::end());
}

// ---- Look --------------------------------------------------------------------------------------

void Persistent::act_animation(bool) {
    play("Morph");
}

void Persistent::show_text(const std::string& text) {
    act_animation();
    Token::show_text(text);
}

void Persistent::die() {
    if (has_tag(TAG_TYPES::emotion))
        play("Die_noflash", PieceAnimationCue::Player::main, "", "die", true);
    else
        Token::die();
}

// Must be paired with `end_payout`, which clears `move_override`; until then the row does not
// place this persistent.
void Persistent::begin_payout() {
    move_override = true;
    cue(EmotionPayoutCue{handle(), EmotionPayoutCue::Step::arrive});
    play("Spawn", PieceAnimationCue::Player::main, "", "", true);
    cue(EmotionPayoutCue{handle(), EmotionPayoutCue::Step::hold, 0.2}, true);
}

void Persistent::end_payout() {
    cue(EmotionPayoutCue{handle(), EmotionPayoutCue::Step::hold, 0.1}, true);
    play("Die", PieceAnimationCue::Player::main, "", "", true);
    move_override = false;
    set_background();
    cue(EmotionPayoutCue{handle(), EmotionPayoutCue::Step::leave});
    return_home();
}

// The checks run from the top, so a challenge that is also an emotion shows the challenge panel. A
// research of power 0, or above 3, gets the plain research panel.
PersistentPanel Persistent::panel() const {
    if (has_tag(T::challenge)) return PersistentPanel::challenge;
    if (has_tag(T::nightmare)) return PersistentPanel::nightmare;
    if (has_tag(T::researched)) {
        switch (_token_ability->_power) {
            case 3:
                return PersistentPanel::gold_medal;
            case 2:
                return PersistentPanel::silver_medal;
            case 1:
                return PersistentPanel::bronze_medal;
            default:
                return PersistentPanel::research;
        }
    }
    if (has_tag(T::trinket)) return PersistentPanel::trinket;
    if (has_tag(T::emotion)) {
        const PersistentsHolder* row = holder();
        // At wave 7 the emotion is still live, from wave 8 it is spent; without a persistents
        // holder, as on a market card, it never shows as spent.
        const bool spent = row && row->run_seam().wave() > 7;
        return spent ? PersistentPanel::spent_emotion : PersistentPanel::emotion;
    }
    return PersistentPanel::power;
}

void Persistent::set_background() {
    cue(PersistentPanelCue{handle(), panel()});
}

// ---- Text --------------------------------------------------------------------------------------

std::string Persistent::translation_key() const {
    return key_by_tags(*this, kNamePrefixes);
}

std::string Persistent::description_key() const {
    return key_by_tags(*this, kDescriptionPrefixes);
}

std::string Persistent::get_local_name() {
    if (!_token_ability) return "";
    return Token::get_local_name();
}

std::string Persistent::get_local_description(
    bool format, const std::vector<std::pair<std::string, std::string>>& overrides) {
    const std::vector<std::string> fields = split_fields(translated(description_key()));
    if (fields.size() < 2) return "";
    // The third field is the upgraded text and counts only when the entry has exactly three
    // fields; otherwise the second field serves both forms.
    const bool use_upgraded = fields.size() == 3 && _token_ability && _token_ability->_upgraded;
    // Overrides go in before the general filling, so a placeholder given by the caller is already
    // replaced when `fill_placeholders` runs.
    std::string text = apply_overrides(use_upgraded ? fields[2] : fields[1], overrides);
    if (!format) return text;
    return fill_placeholders(std::move(text), false);
}

// ---- Saving ------------------------------------------------------------------------------------

void Persistent::load_persistent(const TokenSave& save, bool is_parent) {
    // This has to come before the inert check, since it is what brings the saved tags onto the
    // ability.
    load_token(save, is_parent);
    if (dynamic_cast<const InertAbility*>(_token_ability.get())) {
        // An inert ability given the saved tags of a kind it does not know would listen and
        // queue as that kind's base would, without any of its behaviour: it starts afresh.
        auto inert = std::make_shared<InertAbility>();
        // The upgraded flag is carried over by hand because the replacement ability starts with
        // none of the old state.
        inert->_upgraded = _upgraded;
        _token_ability = std::move(inert);
        _token_ability->property_setup(*this);
        console_line("Saved persistent \"" + _token_name + "\" loads without its saved ability");
    }
    _local_name = get_local_name();
    // Setting the loaded value again lets the ability see it and shows it on the badge. The
    // maximum is passed because the default of 10 would cut a saved research value of 25 down to
    // 10.
    if (has_tag(T::practiced) || has_tag(T::researched))
        set_persistent_value(_countdown, nullptr, kMaxResearchValue);
    set_background();
}

// ---- Daily modifiers ---------------------------------------------------------------------------

void DailyModifier::setup_game(RunContext& run) {
    if (_token_ability) _token_ability->setup_game(run);
}

// The marker is locked on each call, so display falls back to the modifier itself as soon as the
// marker is gone.
void DailyModifier::show_text(const std::string& text) {
    if (auto shown = marker.lock())
        shown->show_text(text);
    else
        Persistent::show_text(text);
}

void DailyModifier::act_animation(bool force) {
    if (auto shown = marker.lock())
        shown->act_animation(force);
    else
        Persistent::act_animation(force);
}

void DailyModifier::morph() {
    if (auto shown = marker.lock())
        shown->morph();
    else
        Persistent::morph();
}

std::string DailyModifier::get_local_name() { return translated("LABEL_DAILY"); }

// The fixed prefix bypasses the tag table, where a modifier also tagged emotion, for instance,
// would be looked up under "EMOTION_" first.
std::string DailyModifier::description_key() const {
    return "DAILY_" + to_capitals(_token_name);
}

std::string DailyModifier::get_local_description(
    bool format, const std::vector<std::pair<std::string, std::string>>& overrides) {
    const std::vector<std::string> fields = split_fields(translated(description_key()));
    if (fields.empty()) return "";
    // Unlike other persistents, the description is the first field, one field is enough, and there
    // is no upgraded variant.
    std::string text = apply_overrides(fields[0], overrides);
    if (!format) return text;
    return fill_placeholders(std::move(text), has_tag(T::consumeable));
}

}  // namespace tierfall
