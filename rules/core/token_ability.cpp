/*
 * Supplies the default behaviour of a kind of piece: queueing its events, working out its stats,
 * writing its descriptions and copying its state to and from a save record. One ability object
 * serves many pieces, so its own fields hold what the whole kind has and the piece passed to each
 * method holds the rest; a stat is the sum of both. Damage, power and multistrike then pass
 * through the check hooks of the board and the persistents before they are cut to a whole number.
 * Most hooks end in `add_event`, which adds the multistrike to attacks and passes the list to the
 * piece.
 */
#include "rules/core/token_ability.hpp"

#include <algorithm>

#include "base/console.hpp"
#include "rules/core/registry.hpp"
#include "rules/core/run_context.hpp"
#include "rules/core/token.hpp"
#include "rules/core/translations.hpp"

namespace tierfall {

// Makes a new object at each call, so two pieces given an inert ability share no state through it.
std::shared_ptr<TokenAbility> TokenKinds::inert() {
    return std::make_shared<InertAbility>();
}
std::shared_ptr<TokenAbility> PersistentKinds::inert() {
    return std::make_shared<InertAbility>();
}
std::shared_ptr<TokenAbility> DailyKinds::inert() {
    return std::make_shared<InertAbility>();
}

// Hooks change the running amount through here so that the piece being read also records how much
// of its stat came from others. Multistrike has no such record, so for it only the amount changes.
// The records add up: hooks giving +2 and +3 damage leave `_aura_damage` at 5, provided it was 0
// before the read.
void StatCheck::add(double change) {
    amount += change;
    if (!subject) return;
    if (stat == StatKind::damage)
        subject->_aura_damage += change;
    else if (stat == StatKind::power)
        subject->_aura_power += change;
}

// ---- Set-up ----------------------------------------------------------------------------------

void TokenAbility::property_setup(Token& piece) {
    // Takes the run from the piece, so this is null when the piece is outside a run.
    _main = piece.run();
}
void TokenAbility::setup(Token& piece) {
    property_setup(piece);
}
void TokenAbility::resetup(Token&) {}

// Picks the edition by `_upgraded`, which must therefore be set before the call. The base values
// and the tag list are overwritten, not merged, while gains kept apart from them, such as
// `_extra_damage` and `_added_tags`, stay as they are.
void TokenAbility::apply_kind(const KindDef& def) {
    const KindStats& stats = def.edition(_upgraded);
    _tags = stats.tags.to_vector();
    _damage = stats.damage;
    _power = stats.power;
    _multistrike = stats.multistrike;
    _targets = stats.targets.to_vector();
}

void KindAbility::initialize() {
    apply_kind(*def_);
}

// The countdown goes to the piece and not to the shared ability, because each piece of a kind
// counts down on its own.
void KindAbility::setup(Token& piece) {
    TokenAbility::setup(piece);
    const Stat countdown = def_->edition(_upgraded).countdown;
    // An edition without a countdown leaves the piece's two values untouched; it does not clear
    // them.
    if (countdown > 0) {
        piece._countdown = countdown;
        piece._max_countdown = countdown;
    }
}

namespace {
// Either tag is enough, so a kind that only infects also gets the standard attack from the three
// hooks below.
bool attacks(const TokenAbility& kind) {
    return kind.has_tag(TAG_TYPES::attack) || kind.has_tag(TAG_TYPES::infect);
}
}  // namespace

// The standard attack is queued only when the caller brings no events of its own. Events that are
// passed in replace it, and an empty list for a kind that lacks the tags reaches the base hook and
// queues nothing. `created` and `destroy` follow the same rule with their own tag and source type.
void KindAbility::appear(Token& piece, std::vector<EventPtr> events) {
    if (events.empty() && has_tag(TAG_TYPES::appear) && attacks(*this))
        queue_standard_attack(piece, SOURCE_TYPES::appear);
    else
        TokenAbility::appear(piece, std::move(events));
}

void KindAbility::created(Token& piece, std::vector<EventPtr> events) {
    if (events.empty() && has_tag(TAG_TYPES::created) && attacks(*this))
        queue_standard_attack(piece, SOURCE_TYPES::create);
    else
        TokenAbility::created(piece, std::move(events));
}

void KindAbility::destroy(Token& piece, std::vector<EventPtr> events) {
    if (events.empty() && has_tag(TAG_TYPES::destroy) && attacks(*this))
        queue_standard_attack(piece, SOURCE_TYPES::destroyed);
    else
        TokenAbility::destroy(piece, std::move(events));
}

// The factories keep a pointer to their row and build abilities from it later, so the array must
// outlive the registry's use of it.
bool register_token_rows(const KindDef* rows, std::size_t count) {
    bool all = true;
    for (std::size_t i = 0; i < count; ++i) {
        const KindDef* row = &rows[i];
        // `add` stands before `&& all` so that it runs for every row. The other way round, the
        // first refused name would stop the rows after it from being registered.
        all = TokenRegistry::instance().add(row->name, [row]() -> std::shared_ptr<TokenAbility> {
            return std::make_shared<KindAbility>(*row);
        }) && all;
    }
    return all;
}

// ---- Hooks -------------------------------------------------------------------------------------

void TokenAbility::first_appear(Token& piece, std::vector<EventPtr> events) {
    // The base hooks queue just what they are handed, so a call with an empty list has no effect.
    add_event(piece, std::move(events));
}
void TokenAbility::appear(Token& piece, std::vector<EventPtr> events) {
    add_event(piece, std::move(events));
}
void TokenAbility::created(Token& piece, std::vector<EventPtr> events) {
    add_event(piece, std::move(events));
}
void TokenAbility::destroy(Token& piece, std::vector<EventPtr> events) {
    add_event(piece, std::move(events));
}
void TokenAbility::complete_countdown(Token& piece, std::vector<EventPtr> events) {
    add_event(piece, std::move(events));
}

// Turns an event the piece has heard into triggers for the piece, queued at `at`; the reaction
// itself does not run here. A kind with both the passive and the countdown tag queues two triggers
// for one event.
void TokenAbility::event_check(Token& piece, const EventPtr& event, const InsertAt& at) {
    RunContext* run = piece.run();
    if (!run || !event) return;
    const auto queue_trigger = [&](TRIGGER_TYPES trigger_type) {
        EventPtr trigger = make_event(SOURCE_TYPES::comp, TYPES::trigger);
        trigger->_payload = trigger_type;
        trigger->_primary = piece.as_subject();
        // The trigger names the reacting piece as its primary and keeps the heard event as its
        // secondary, so the cause is still at hand when the trigger is handled.
        trigger->_secondary_event = event;
        trigger->_no_overtake = event->_no_overtake;
        // Only a countdown trigger carries the damage of its cause.
        if (trigger_type == TRIGGER_TYPES::countdown) trigger->_damage = event->_damage;
        run->add_event({std::move(trigger)}, at);
    };
    // One trigger covers both tags, so a kind that has both does not react twice.
    if (has_tag(TAG_TYPES::passive) || has_tag(TAG_TYPES::end_passive))
        queue_trigger(TRIGGER_TYPES::passive);
    if (has_tag(TAG_TYPES::countdown)) queue_trigger(TRIGGER_TYPES::countdown);
}

void TokenAbility::passive(Token&, const EventPtr&) {}
void TokenAbility::callback(Token&, const Subject&) {}

void TokenAbility::attack(Token& piece) {
    // The event leaves here without multistrike; `add_event` puts it in.
    add_event(piece, {get_standard_attack_event(piece, SOURCE_TYPES::trigger)});
}

// Null entries are dropped first, so callers may pass events that they did not manage to make.
void TokenAbility::add_event(Token& piece, std::vector<EventPtr> events, const InsertAt& at) {
    std::erase(events, nullptr);
    if (events.empty()) return;
    for (const EventPtr& event : events)
        if (event->_type == TYPES::attack)
            event->_quantity = saturate_to_int(sat_add(event->_quantity, get_multistrike(piece)));
    piece.add_events(std::move(events), at);
}

// Damage and targets are read now, so the event holds the values of the moment it is built. The
// quantity is left alone, as `add_event` raises it.
EventPtr TokenAbility::get_standard_attack_event(Token& piece, SOURCE_TYPES source_type) {
    EventPtr attack_event = make_event(source_type, TYPES::attack);
    attack_event->_damage = get_damage(piece);
    attack_event->_targets = SharedTargets(get_targets(piece));
    return attack_event;
}

void TokenAbility::queue_standard_attack(Token& piece, SOURCE_TYPES source_type,
                                         const InsertAt& at) {
    EventPtr attack_event = get_standard_attack_event(piece, source_type);
    // Marks the attack as an infection.
    if (has_tag(TAG_TYPES::infect)) attack_event->_payload = true;
    add_event(piece, {std::move(attack_event)}, at);
}

// Clears only what lasts until the attack. `_extra_damage`, `_extra_base_multistrike` and
// `_extra_base_targets` stay, and so does everything in the shared ability, which other pieces of
// the kind also read.
void TokenAbility::reset_temporary_buffs(Token& piece) {
    piece.set_temporary_damage(0);
    piece._extra_multistrike = 0;
    piece._extra_targets.clear();
}

std::vector<std::string> TokenAbility::get_others() {
    return {};
}

void TokenAbility::post_attack(Token& piece, bool did_attack, int, bool keep_buffs, int) {
    // Goes through the piece and not straight to the method above, because the piece decides
    // whether its buffs may be cleared.
    if (did_attack && !keep_buffs) piece.reset_temporary_buffs();
}

// From here on the defaults do nothing or answer no, so a kind overrides only the hooks it needs.
void TokenAbility::damage_check(Token&, StatCheck&) {}
void TokenAbility::consume(Token&, Token&) {}
void TokenAbility::combine(Token&, Token&, Token*) {}
void TokenAbility::support(Token&, Token&) {}
bool TokenAbility::replace(Token&, Token&) {
    return false;
}
void TokenAbility::absorb(Token&, Token&) {}
std::any TokenAbility::take_action(Token&, const std::any&) {
    return {};
}
void TokenAbility::start_game(Token&) {}
void TokenAbility::set_persistent_value(Token&, Stat) {}
void TokenAbility::setup_game(RunContext&) {}
void TokenAbility::presetup(Token&) {}
void TokenAbility::packs_chosen(Token&, std::vector<std::string>&) {}
bool TokenAbility::refunds_consumption(const Token&) const { return false; }
bool TokenAbility::acts_on_consumption(const Token&) const { return false; }
bool TokenAbility::destroys_at_spawner(const Token&) const { return false; }
Stat TokenAbility::temporary_damage_repeats(const Token&, const Token&) const { return 0; }
bool TokenAbility::supplies_spawner(const Token&) const { return false; }
bool TokenAbility::forbids_endless(const Token&) const { return false; }

// ---- Stat pipelines --------------------------------------------------------------------------

double TokenAbility::run_checks(Token& piece, StatKind stat, TAG_TYPES tag, double amount) {
    RunContext* run = piece.run();
    if (!run) return amount;
    StatCheck check{stat, amount, &piece};
    for (const std::shared_ptr<Token>& cell : run->board_cells()) {
        // Exhausted pieces give nothing while they are inactive. A piece on the board can be asked
        // about its own stat too.
        if (!cell || !cell->_active || !cell->has_tag(tag)) continue;
        // Keep the checking piece alive for the length of its hook.
        const std::shared_ptr<Token> checker = cell;
        checker->damage_check(check);
    }
    for (const std::shared_ptr<Token>& persistent : run->get_persistents(tag))
        if (persistent) persistent->damage_check(check);
    return check.amount;
}

namespace {
// The read value: the checked amount cut toward zero and floored at 0. An amount that no hook
// changed gives the exact sum, even past the range in which a real holds every whole number.
Stat read_value(Stat sum, double checked) {
    // With a checked amount of 12.7 the result is 12, and with -3 it is 0. The comparison saves
    // large sums: 9007199254740993 turns into a real ending in 992, but if no hook changed it both
    // sides are equal and the exact sum is returned.
    const Stat value = checked == static_cast<double>(sum) ? sum : truncate_to_stat(checked);
    return std::max<Stat>(value, 0);
}
}  // namespace

// `amount` is an extra the caller wants counted in. With a base of 3, `_extra_damage` of 2 on the
// piece, temporary damage of 4 and a hook adding 1, the result is 10. The additions saturate, so a
// huge stat stays at its limit and does not wrap round.
Stat TokenAbility::get_damage(Token& piece, Stat amount) {
    Stat sum = sat_add(amount, _damage);
    sum = sat_add(sum, piece._extra_damage);
    sum = sat_add(sum, piece.temporary_damage());
    sum = sat_add(sum, piece._extra_base_damage);
    sum = sat_add(sum, _extra_damage);
    // Must come before the checks, since `StatCheck::add` only adds to it; otherwise each read
    // would pile its aura on top of the last one.
    piece._aura_damage = 0;
    const double checked = perform_damage_check(piece, static_cast<double>(sum));
    // Tests the raw amount, because the value returned below is never under 0.
    if (checked < -1000 && piece.run()) piece.run()->unlock_emotion("Sick");
    return read_value(sum, checked);
}

// Same steps as for damage, but power has no temporary part.
Stat TokenAbility::get_power(Token& piece) {
    piece._aura_power = 0;
    Stat sum = sat_add(_power, piece._extra_power);
    sum = sat_add(sum, _extra_power);
    return read_value(sum, perform_power_check(piece, static_cast<double>(sum)));
}

// Counts the strikes beyond the first, so 0 means a single attack.
Stat TokenAbility::get_multistrike(Token& piece) {
    Stat sum = sat_add(_multistrike, piece._extra_multistrike);
    sum = sat_add(sum, piece._extra_base_multistrike);
    return read_value(sum, perform_multistrike_check(piece, static_cast<double>(sum)));
}

double TokenAbility::perform_damage_check(Token& piece, double amount) {
    return run_checks(piece, StatKind::damage, TAG_TYPES::damage_check, amount);
}
double TokenAbility::perform_power_check(Token& piece, double amount) {
    return run_checks(piece, StatKind::power, TAG_TYPES::power_check, amount);
}
double TokenAbility::perform_multistrike_check(Token& piece, double amount) {
    return run_checks(piece, StatKind::multistrike, TAG_TYPES::multistrike_check, amount);
}

// Merges the three lists without duplicates and keeps the order of first appearance: {0} with
// extra {0, 1} gives {0, 1}. The order matters to `get_attack_description`, which compares whole
// lists.
std::vector<int> TokenAbility::get_targets(Token& piece) {
    std::vector<int> targets;
    auto take = [&targets](const std::vector<int>& places) {
        for (int place : places)
            if (std::find(targets.begin(), targets.end(), place) == targets.end())
                targets.push_back(place);
    };
    take(_targets);
    take(piece._extra_targets);
    take(piece._extra_base_targets);
    return targets;
}

// ---- Descriptions ----------------------------------------------------------------------------

std::string TokenAbility::tr(const Token& piece, std::string_view key) const {
    RunContext* run = piece.run();
    // Outside a run the key itself is shown in place of a translation.
    return run ? run->translate(key) : std::string(key);
}

namespace {
// "+3" for a positive amount, "-3" for a negative one.
std::string signed_text(Stat amount) {
    // A negative number already brings its own sign, and 0 gets none.
    std::string text = amount > 0 ? "+" : "";
    return text.append(std::to_string(amount));
}

std::string trim(const std::string& text) {
    const auto is_blank = [](unsigned char c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\r';
    };
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && is_blank(static_cast<unsigned char>(text[begin]))) ++begin;
    while (end > begin && is_blank(static_cast<unsigned char>(text[end - 1]))) --end;
    return text.substr(begin, end - begin);
}
}  // namespace

std::string TokenAbility::get_description(Token& piece) {
    const std::string text = piece.get_local_description();
    // A text with this placeholder is dropped as a whole and built anew from the kind's tags and
    // its attack phrase; any other text is returned as it is.
    if (text.find("{AUTO}") == std::string::npos) return text;
    static constexpr std::pair<TAG_TYPES, std::string_view> kKeywords[] = {
        {TAG_TYPES::consumeable, "KEYWORD_CONSUME"}, {TAG_TYPES::appear, "KEYWORD_APPEAR"},
        {TAG_TYPES::created, "KEYWORD_CREATED"},     {TAG_TYPES::destroy, "KEYWORD_DESTROYED"},
        {TAG_TYPES::passive, "KEYWORD_PASSIVE"},     {TAG_TYPES::support, "KEYWORD_MERGE"},
        {TAG_TYPES::absorb, "KEYWORD_ABSORB"}};
    std::string prefix;
    // The keywords follow the order of the table, not that of the kind's tag list, so kinds with
    // the same tags read alike.
    for (const auto& [tag, key] : kKeywords) {
        if (!has_tag(tag)) continue;
        if (!prefix.empty()) prefix += " & ";
        prefix += tr(piece, key);
    }
    return prefix + ": " + get_attack_description(piece);
}

// The stat counts extra strikes while the text gives the total: a multistrike of 2 fills in 3. A
// multistrike of 1 has a phrase of its own, and 0 gives an empty text.
std::string TokenAbility::get_multistrike_description(Token& piece) {
    const Stat multistrike = get_multistrike(piece);
    if (multistrike > 1)
        return marked("^", replace_all(tr(piece, "MULT_EXTRA_TIMES"), "{NUM}", std::to_string(sat_add(multistrike, 1))));
    if (multistrike == 1) return marked("^", tr(piece, "MULT_TWO_TIMES"));
    return "";
}

std::string TokenAbility::get_attack_description(Token& piece, bool infect) {
    // Only these exact lists have a phrase. Any other, {1, 0} included, leaves the target text
    // empty.
    const std::vector<int> targets = get_targets(piece);
    std::string target_text;
    if (targets == std::vector<int>{0, 1, 2, 3}) {
        target_text = tr(piece, "TARGET_ALL_ENEMIES");
    } else if (targets == std::vector<int>{0, 1, 2}) {
        target_text = replace_all(tr(piece, "TARGET_EXTRA_ENEMIES"), "{NUM}", "3");
    } else if (targets == std::vector<int>{0, 1}) {
        target_text = replace_all(tr(piece, "TARGET_EXTRA_ENEMIES"), "{NUM}", "2");
    } else if (targets == std::vector<int>{-1}) {
        target_text = tr(piece, "TARGET_RANDOM");
    } else if (targets == std::vector<int>{-2}) {
        target_text = tr(piece, "TARGET_LAST_ENEMY");
    }
    const bool infection = infect || has_tag(TAG_TYPES::infect);
    const std::string damage_text = marked(
        "#", replace_all(tr(piece, infection ? "FORMAT_INFECT" : "FORMAT_DAMAGE"), "{X}", std::to_string(get_damage(piece))));
    std::string phrase = tr(piece, "FORMAT_ATTACK");
    phrase = replace_all(std::move(phrase), "{DMG}", damage_text);
    phrase = replace_all(std::move(phrase), "{MULTI}", get_multistrike_description(piece));
    phrase = replace_all(std::move(phrase), "{TGT}", target_text);
    // Empty parts leave runs of blanks in the phrase. Threes must be replaced before twos, as each
    // replacement is a single pass: three blanks shrink to one, but replacing twos first would
    // leave two of them.
    phrase = trim(phrase);
    phrase = replace_all(std::move(phrase), "   ", " ");
    return replace_all(std::move(phrase), "  ", " ");
}

std::vector<std::string> TokenAbility::get_extra_descriptions(Token& piece) {
    std::vector<std::string> lines;
    // Read before anything else because it refreshes `_aura_damage`, which both branches below
    // use.
    const Stat damage = get_damage(piece);
    const auto line = [&](const std::string& amount, std::string_view key) {
        lines.push_back(amount + " " + tr(piece, key));
    };
    if (has_tag(TAG_TYPES::attack)) {
        // Joins the lasting gains of the piece with those of its kind; the player sees them as one
        // number.
        const Stat permanent =
            sat_add(sat_add(piece._extra_damage, _extra_damage), piece._extra_base_damage);
        if (permanent != 0) line(signed_text(permanent), "INFO_PERMANENT_ATTACK");
        if (piece.temporary_damage() != 0)
            line(signed_text(piece.temporary_damage()), "INFO_TEMPORARY_ATTACK");
        if (piece._extra_multistrike != 0)
            line(signed_text(piece._extra_multistrike), "INFO_TEMPORARY_MULTISTRIKE");
        const Stat aura = truncate_to_stat(piece._aura_damage);
        if (aura != 0) line(signed_text(aura), "INFO_ATTACK_FROM_POWERS");
        if (!piece._extra_targets.empty()) lines.push_back(tr(piece, "INFO_ATTACKS_ALL"));
    } else if (has_tag(TAG_TYPES::consumeable) && has_tag(TAG_TYPES::buff)) {
        const Stat aura = truncate_to_stat(piece._aura_damage);
        // What remains after the kind's base and the aura are taken away: damage 8 with a base of
        // 3 and an aura of 2 shows +3.
        const Stat gained = sat_sub(sat_sub(damage, _damage), aura);
        if (gained != 0) line(signed_text(gained), "INFO_BUFF_POWER");
        if (aura != 0) line(signed_text(aura), "INFO_BUFF_POWER_FROM_POWERS");
    }
    if (has_tag(TAG_TYPES::buff) && !has_tag(TAG_TYPES::consumeable)) {
        const Stat aura = truncate_to_stat(piece._aura_power);
        if (aura != 0) line(signed_text(aura), "INFO_BUFF_POWER_FROM_POWERS");
    }
    return lines;
}

// A persistent keeps its points in `_countdown`. The steps lie at 5, 15 and 30 points, so 12
// points give 3 left to the second discovery, and exactly 15 already counts towards the third.
std::string TokenAbility::get_research_description(Token& persistent) {
    const Stat points = persistent._countdown;
    Stat left = 0;
    std::string_view discovery;
    if (points < 5) {
        left = 5 - points;
        discovery = "INFO_FIRST_DISCOVERY";
    } else if (points < 15) {
        left = 15 - points;
        discovery = "INFO_SECOND_DISCOVERY";
    } else if (points < 30) {
        left = 30 - points;
        discovery = "INFO_THIRD_DISCOVERY";
    } else {
        return tr(persistent, "INFO_ALL_DISCOVERIES_UNLOCKED");
    }
    std::string line = tr(persistent, "INFO_RESEARCH_MORE");
    line = replace_all(std::move(line), "{X}", std::to_string(left));
    return replace_all(std::move(line), "{DSC}", tr(persistent, discovery));
}

std::array<std::string, 3> TokenAbility::get_extra_research_descriptions(Token& piece) {
    const std::vector<std::string> fields =
        split_fields(tr(piece, "RESEARCH_" + to_capitals(piece._token_name)));
    // An entry with too few fields gives an empty text, not a read past the end.
    const auto field = [&fields](std::size_t i) { return i < fields.size() ? fields[i] : ""; };
    static constexpr std::string_view kNames[3] = {"INFO_FIRST_DISCOVERY", "INFO_SECOND_DISCOVERY",
                                                   "INFO_THIRD_DISCOVERY"};
    std::array<std::string, 3> lines;
    // The highest level comes first: level 3 goes to index 0 and level 1 to index 2.
    for (int level = 3; level >= 1; --level) {
        // Bold is marked "[b]...[/b]" for the info panel's rich text.
        std::string text = "[b]";
        text.append(tr(piece, kNames[level - 1])).append(":[/b] ").append(field(static_cast<std::size_t>(level)));
        // The marker, appended as it is, greys the line's box in the info panel.
        if (_power < level) text.append("UNDISCOVERED");
        lines[static_cast<std::size_t>(3 - level)] = std::move(text);
    }
    return lines;
}

// ---- Saving ----------------------------------------------------------------------------------

namespace {
void tag_positions(const TagList& tags, std::vector<int>& positions) {
    // Resizes the list in place, so a record that is filled again can reuse its storage.
    positions.resize(tags.size());
    for (std::size_t i = 0; i < tags.size(); ++i) positions[i] = tag_position(tags[i]);
}

// A position that no longer matches a tag is reported and skipped, so the rest of the ability
// still loads and the list may come out shorter than the saved one.
TagList tags_at(const std::vector<int>& positions) {
    TagList tags;
    tags.reserve(positions.size());
    for (int position : positions) {
        if (auto tag = tag_from_position(position))
            tags.push_back(*tag);
        else
            console_line("Saved ability names no tag at position " + std::to_string(position));
    }
    return tags;
}
}  // namespace

// Goes through the overload below, so that both ways of saving write the same fields.
TokenAbilitySave TokenAbility::save_token_ability() const {
    TokenAbilitySave save;
    save_token_ability(save);
    return save;
}

// Every field written here is read back by `load_token_ability`; a new field has to be added to
// both, or it is lost on loading.
void TokenAbility::save_token_ability(TokenAbilitySave& save) const {
    save._damage = _damage;
    save._power = _power;
    save._extra_damage = _extra_damage;
    save._extra_power = _extra_power;
    save._targets = _targets;
    save._multistrike = _multistrike;
    tag_positions(_tags, save._tags);
    save._extra_data = _extra_data;
    save._upgraded = _upgraded;
    save._doubled = _doubled;
    save._added_text = _added_text;
    tag_positions(_added_tags, save._added_tags);
}

void TokenAbility::load_token_ability(const TokenAbilitySave& save) {
    _damage = save._damage;
    _power = save._power;
    _extra_damage = save._extra_damage;
    _extra_power = save._extra_power;
    _targets = save._targets;
    _multistrike = save._multistrike;
    _tags = tags_at(save._tags);
    _extra_data = save._extra_data;
    _upgraded = save._upgraded;
    _doubled = save._doubled;
    _added_text = save._added_text;
    _added_tags = tags_at(save._added_tags);
    // The flag is not part of the record, so a loaded ability starts out active.
    _active = true;
}

}  // namespace tierfall
