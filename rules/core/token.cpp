/*
 * Implements the pieces of the game as thin state holders that hand their behaviour to an ability,
 * which several pieces can share. Setting up, copying and loading all end in the same place: the
 * fields are filled, the ability gets a chance to adjust them, and the ready state and look are
 * worked out last. Play reaches the ability through forwarding hooks, while countdowns and uses
 * turn into events queued on the run. Everything visible goes out as cues to the run's stage, so a
 * piece without a run keeps its state but shows and queues nothing.
 */
#include "rules/core/token.hpp"

#include <algorithm>

#include "base/console.hpp"
#include "rules/core/registry.hpp"
#include "rules/core/run_context.hpp"
#include "rules/core/translations.hpp"
#include "rules/core/utils.hpp"

namespace tierfall {

// ---- Text helpers ------------------------------------------------------------------------------

namespace {
// Only ASCII letters change; digits, blanks and the bytes of multi-byte characters pass through as
// they are. The result is added to what `out` already holds, which lets translation_key build its
// prefix and name in one string.
void append_capitals(std::string& out, std::string_view name) {
    for (char c : name) out.push_back(c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c);
}
}  // namespace

std::string to_capitals(std::string_view name) {
    std::string capitals;
    capitals.reserve(name.size());
    append_capitals(capitals, name);
    return capitals;
}

// The mark goes on both sides: "12" with the mark "@" becomes "@12@".
std::string marked(std::string_view mark, std::string_view text) {
    std::string out;
    out.reserve(text.size() + 2 * mark.size());
    out.append(mark).append(text).append(mark);
    return out;
}

// The search resumes behind each match in the original text, so inserted text is never searched
// again: replacing "a" by "aa" in "aba" gives "aabaa" and ends.
std::string replace_all(std::string text, std::string_view from, std::string_view to) {
    // An empty pattern is found at every position and would never move `start` on, so the loop
    // would not end.
    if (from.empty()) return text;
    std::string out;
    std::size_t start = 0;
    while (true) {
        const std::size_t found = text.find(from, start);
        if (found == std::string::npos) break;
        out.append(text, start, found - start);
        out.append(to);
        start = found + from.size();
    }
    // Every match moves `start` past at least one character, so 0 here means nothing was found and
    // the text can go back without a copy of its parts.
    if (start == 0) return text;
    out.append(text, start, std::string::npos);
    return out;
}

// Turns a piece's name into the key the registries use: "Sea Crab" becomes "SeaCrab". Only the
// blank itself is dropped, not tabs or other white space.
std::string without_blanks(std::string_view name) {
    std::string stripped;
    stripped.reserve(name.size());
    for (char c : name)
        if (c != ' ') stripped.push_back(c);
    return stripped;
}

// ---- Links -------------------------------------------------------------------------------------

std::optional<HolderKind> Token::holder_kind() const {
    // A piece can outlive its holder or have none; both give no kind, so callers must not take a
    // missing answer for one particular holder.
    if (auto holder = source.lock()) return holder->holder_kind();
    return std::nullopt;
}

// Lets the held persistents add to a raise. Only the difference to the present value is repeated:
// going from 2 to 5 with one repeat stores 5 + 3 = 8. A value that is equal or lower, or a piece
// without a run, is stored exactly as given.
void Token::set_temporary_damage(Stat value) {
    if (value > temporary_damage_ && run_) {
        const Stat raise = sat_sub(value, temporary_damage_);
        // Each persistent held counts once, however many of its name are held.
        Stat repeats = 0;
        // These views point into the names of the pieces in `held`, which shares ownership of
        // them, so the pieces live on while the hooks run.
        std::vector<std::string_view> counted;
        const std::vector<std::shared_ptr<Token>> held = run_->held_persistents();
        for (const std::shared_ptr<Token>& persistent : held) {
            // Tested before the name is counted, so a persistent without an ability does not use
            // up the turn of another with the same name.
            if (!persistent || !persistent->_token_ability) continue;
            if (std::find(counted.begin(), counted.end(), persistent->_token_name) != counted.end()) continue;
            counted.push_back(persistent->_token_name);
            repeats = sat_add(repeats, persistent->_token_ability->temporary_damage_repeats(*persistent, *this));
        }
        value = sat_add(value, sat_mul(raise, repeats));
    }
    temporary_damage_ = value;
}

// ---- Set-up, copy, clone -------------------------------------------------------------------

namespace {

// Makes an ability by family and name. It comes back neither initialized nor set up; callers do
// both. The inert ability at the end answers a family value that is none of the three.
std::shared_ptr<TokenAbility> ability_from_registry(AbilityFamily family, std::string_view name) {
    const std::string class_name = without_blanks(name);
    switch (family) {
        case AbilityFamily::token: return TokenRegistry::instance().create(class_name);
        case AbilityFamily::persistent: return PersistentRegistry::instance().create(class_name);
        case AbilityFamily::daily: return DailyRegistry::instance().create(class_name);
    }
    return TokenKinds::inert();
}

// The tags that make a piece answer the events it is shown with the base reaction: a trigger
// for every event, its own triggers included. A kind that carries one tests each event before it
// reacts; any other kind given one would queue triggers without end.
constexpr TAG_TYPES kListenerTags[] = {TAG_TYPES::passive, TAG_TYPES::end_passive, TAG_TYPES::countdown};

// The listener tags of a saved ability that neither edition of its kind carries (the kind `fresh`
// was made for, not yet set from the record). Tags granted during a run are never listener tags.
std::vector<TAG_TYPES> listener_tags_not_of_kind(const TokenAbility& fresh, AbilityFamily family,
                                                 std::string_view name, const TokenAbilitySave& save) {
    std::vector<TAG_TYPES> own;
    // An unknown kind's inert ability listens to nothing.
    if (!dynamic_cast<const InertAbility*>(&fresh)) {
        // The two editions of a kind may carry different tags, and a tag that either one has is
        // accepted. The edition flag is set before initialize runs, so the tags are built for that
        // edition.
        for (const bool upgraded : {false, true}) {
            const std::shared_ptr<TokenAbility> edition = ability_from_registry(family, name);
            edition->_upgraded = upgraded;
            edition->initialize();
            own.insert(own.end(), edition->_tags.begin(), edition->_tags.end());
        }
    }
    std::vector<TAG_TYPES> foreign;
    // Each foreign tag is listed once. For a kind whose editions carry only `appear`, saved
    // positions 0, 2 and 2 give just `passive`. Positions outside the enumeration are passed over,
    // and a foreign tag that is not a listener tag is tolerated.
    for (const std::vector<int>* positions : {&save._tags, &save._added_tags})
        for (const int position : *positions) {
            const auto tag = tag_from_position(position);
            if (!tag || has_tag(own, *tag) || has_tag(foreign, *tag)) continue;
            if (std::find(std::begin(kListenerTags), std::end(kListenerTags), *tag) != std::end(kListenerTags))
                foreign.push_back(*tag);
        }
    return foreign;
}

}  // namespace

// Looks the ability up by the current name, so `_token_name` must be set before the call. Whatever
// ability the piece had is let go, not changed, as other pieces may still use it.
void Token::setup_ability_from_registry(AbilityFamily family) {
    _token_ability = ability_from_registry(family, _token_name);
}

// Makes the piece the given kind and edition. A new kind, or a setup that is not upgraded, starts
// from zero; upgrading the same kind keeps the better of the old and new values. The old values
// are read first because upgraded and initialize below can overwrite them on the ability.
void Token::setup(const Handle<TokenHolder>& holder, std::string_view name, int tier,
                  bool is_upgraded) {
    // What the kind and the piece had gained, kept when the same kind is upgraded.
    const bool had_ability = _token_ability != nullptr;
    const Stat kept_extra_damage = had_ability ? _token_ability->_extra_damage : 0;
    const std::vector<int> kept_targets =
        had_ability ? _token_ability->_targets : std::vector<int>{};
    const Stat kept_multistrike = had_ability ? _token_ability->_multistrike : 0;
    const Stat kept_power = had_ability ? _token_ability->_power : 0;
    const Stat kept_max_countdown = _max_countdown;
    const std::vector<int> kept_base_targets = _extra_base_targets;

    // A piece without an ability counts as a new kind even under the same name, so from here on an
    // ability is in place and the calls below need no test for it.
    const bool new_kind = name != _token_name || !had_ability;
    if (new_kind) {
        _token_name = std::string(name);
        setup_ability_from_registry(AbilityFamily::token);
        _local_name = get_local_name();
    }

    // This re-initializes the ability only when its edition differs. The explicit initialize after
    // it also covers the case where the edition stays the same.
    upgraded(is_upgraded);
    _token_ability->initialize();
    _upgraded = is_upgraded;
    source = holder;
    _last_triggered.reset();

    if (new_kind || !is_upgraded) {
        // Cleared before the ability's setup, not after, so that whatever the setup writes into
        // these fields remains.
        _countdown = 0;
        _max_countdown = 0;
        _extra_damage = 0;
        _extra_multistrike = 0;
        _extra_base_multistrike = 0;
        temporary_damage_ = 0;
        _extra_base_damage = 0;
        _extra_power = 0;
        _extra_targets.clear();
        _extra_base_targets.clear();
        _extra_data.clear();
        change_sub_token(nullptr);
        _token_ability->setup(*this);
    } else {
        _token_ability->setup(*this);
        _token_ability->_extra_damage = kept_extra_damage;
        // Larger is better for multistrike and power, so a gain made before the upgrade is never
        // lowered by the new edition's own value.
        _token_ability->_multistrike = std::max(kept_multistrike, _token_ability->_multistrike);
        _token_ability->_power = std::max(kept_power, _token_ability->_power);
        // For countdowns smaller is better: a kept maximum of 3 against a new 4 stays 3, against a
        // new 2 becomes 2. A kept 0 means there was no countdown and must not enter the minimum,
        // or it would wipe out the new one.
        if (kept_max_countdown > 0) _max_countdown = std::min(kept_max_countdown, _max_countdown);
        // Target lists are compared by length alone; on equal length the new edition's list
        // stands.
        if (kept_targets.size() > _token_ability->_targets.size())
            _token_ability->_targets = kept_targets;
        if (kept_base_targets.size() > _extra_base_targets.size())
            _extra_base_targets = kept_base_targets;
    }

    _tier = tier;
    _old_tier = tier;
    status_check();
}

// Turns this piece into a copy of `other` in place. The ability is shared, not copied, while
// target lists, extra data and the sub piece become this piece's own. Countdown and extra power do
// not carry over: they restart from zero and the ability's setup. Holder, index and parent stay as
// they were.
void Token::resetup(Token& other, bool animate) {
    // Taken first, so that a piece copied from itself loses nothing.
    const std::shared_ptr<Token> sub_copy = other._sub_token ? other._sub_token->clone() : nullptr;
    const ExtraData data_copy = other._extra_data;

    // Must be worked out before the name is overwritten below, as it compares the old kind with
    // the new one.
    const bool same_upgraded_kind = other._token_name == _token_name && other._upgraded;
    const Stat kept_max_countdown = _max_countdown;
    const Stat kept_extra_damage = _extra_damage;
    const Stat kept_countdown = _countdown;

    _token_name = other._token_name;
    _local_name = other._local_name;
    _token_ability = other._token_ability;
    _extra_targets = other._extra_targets;
    _extra_multistrike = other._extra_multistrike;
    _extra_base_multistrike = other._extra_base_multistrike;
    _extra_base_targets = other._extra_base_targets;
    _extra_damage = other._extra_damage;
    set_temporary_damage(other.temporary_damage_);
    _extra_base_damage = other._extra_base_damage;
    _tier = other._tier;
    _old_tier = other._tier;
    _is_spawnable = other._is_spawnable;
    // The ability's own flag takes precedence over the piece's. The call to upgraded further down
    // therefore finds both equal and does not initialize an ability that other pieces share.
    const bool ability_upgraded = _token_ability ? _token_ability->_upgraded : other._upgraded;
    _upgraded = ability_upgraded;
    activate(other._active);
    _countdown = 0;
    _max_countdown = 0;
    _extra_power = 0;
    _last_triggered.reset();

    change_sub_token(sub_copy);

    _extra_data.clear();
    // A piece named "Crab" starts with empty extra data instead of taking over that of the piece
    // it was copied from.
    if (!data_copy.empty() && _token_name != "Crab") _extra_data = data_copy;

    upgraded(ability_upgraded);
    if (_token_ability) {
        _token_ability->setup(*this);
        // Puts back granted tags that the ability's tag list lacks. The test keeps a tag from
        // being listed twice, since this runs for each copy made with the same shared ability.
        for (TAG_TYPES tag : _token_ability->_added_tags)
            if (!_token_ability->has_tag(tag)) _token_ability->_tags.push_back(tag);
    }

    // Copying an upgraded piece onto one of the same name keeps the better progress: the higher
    // extra damage and the lower countdowns. An old countdown of 2 against 5 stays 2, while an old
    // 0 is ignored as no countdown.
    if (same_upgraded_kind) {
        _extra_damage = std::max(_extra_damage, kept_extra_damage);
        if (kept_max_countdown != 0) _max_countdown = std::min(_max_countdown, kept_max_countdown);
        if (kept_countdown != 0) _countdown = std::min(_countdown, kept_countdown);
    }
    status_check();
    if (animate) idle();
}

// The order matters: resetup zeroes the countdown and extra power, and copy_properties then
// restores them along with holder, index and parent. The copy shares the ability, so a change to
// the ability shows in both pieces; its sub piece is a clone of its own.
std::shared_ptr<Token> Token::clone() {
    auto copy = std::make_shared<Token>(run_);
    copy->resetup(*this);
    copy_properties(*this, *copy);
    return copy;
}

// Lists are copied as values: each piece owns its own target lists, so a change to one piece's
// targets never reaches another piece.
void Token::copy_properties(const Token& from, Token& to) {
    to._tier = from._tier;
    to.source = from.source;
    to._index = from._index;
    to._token_name = from._token_name;
    to._extra_damage = from._extra_damage;
    to._extra_targets = from._extra_targets;
    to._extra_multistrike = from._extra_multistrike;
    to._extra_base_multistrike = from._extra_base_multistrike;
    // In a clone this undoes the repeats that resetup added. With 5 temporary damage and one
    // repeat, a piece starting at 0 first gets 10; going from 10 to 5 is no raise, so exactly 5 is
    // stored.
    to.set_temporary_damage(from.temporary_damage_);
    to._extra_power = from._extra_power;
    to._max_countdown = from._max_countdown;
    to._countdown = from._countdown;
    to._is_spawnable = from._is_spawnable;
    to._parent_token = from._parent_token;
    to._extra_base_targets = from._extra_base_targets;
    to._token_ability = from._token_ability;
}

// The ability is rebuilt only when its flag really changes. Because the ability is shared, the
// first piece to switch does the work for all that share it; later ones only set their own flag
// and look.
void Token::upgraded(bool flag) {
    _upgraded = flag;
    if (_token_ability && _token_ability->_upgraded != flag) {
        _token_ability->_upgraded = flag;
        _token_ability->initialize();
        _token_ability->setup(*this);
    }
    report_look();
}

void Token::activate(bool flag) {
    _active = flag;
    report_look();
}

// Takes shared ownership of the piece and marks it hidden, as it now lives inside this one. Null
// removes the present sub piece.
void Token::change_sub_token(std::shared_ptr<Token> piece) {
    // The old one is freed once nothing else holds it; handles to it report it gone.
    _sub_token = std::move(piece);
    if (_sub_token) {
        _sub_token->hidden_ = true;
        _sub_token->report_look();
    }
}

// ---- Forwarded hooks ---------------------------------------------------------------------------

void Token::first_appear() {
    // The hooks hand over this piece on each call, because one ability can serve many pieces.
    // Without an ability they do nothing, and those that return a value give 0, false or an empty
    // list.
    if (_token_ability) _token_ability->first_appear(*this);
}
void Token::appear() {
    if (_token_ability) _token_ability->appear(*this);
}
void Token::created() {
    if (_token_ability) _token_ability->created(*this);
}
void Token::destroy() {
    if (_token_ability) _token_ability->destroy(*this);
}
void Token::passive(const EventPtr& cause) {
    if (_token_ability) _token_ability->passive(*this, cause);
}
void Token::event_check(const EventPtr& event) {
    if (_token_ability) _token_ability->event_check(*this, event);
}
void Token::callback(const Subject& payload) {
    if (_token_ability) _token_ability->callback(*this, payload);
}
void Token::attack() {
    if (_token_ability) _token_ability->attack(*this);
}

void Token::support(Token& other) {
    if (_token_ability) _token_ability->support(*this, other);
}
bool Token::replace(Token& other) {
    // True is the ability's answer; a piece without one always says false.
    return _token_ability && _token_ability->replace(*this, other);
}
void Token::absorb(Token& other) {
    if (_token_ability) _token_ability->absorb(*this, other);
}
void Token::consume(Token& consuming_piece) {
    if (_token_ability) _token_ability->consume(*this, consuming_piece);
}
void Token::combine(Token& other, Token* piece_to_transform) {
    if (_token_ability) _token_ability->combine(*this, other, piece_to_transform);
}
void Token::damage_check(StatCheck& check) {
    if (_token_ability) _token_ability->damage_check(*this, check);
}
void Token::post_attack(bool did_attack, int enemies_killed, bool keep_buffs,
                        int enemies_overkilled) {
    if (_token_ability)
        _token_ability->post_attack(*this, did_attack, enemies_killed, keep_buffs,
                                    enemies_overkilled);
}
Stat Token::get_damage(Stat amount) {
    return _token_ability ? _token_ability->get_damage(*this, amount) : 0;
}
Stat Token::get_multistrike() {
    return _token_ability ? _token_ability->get_multistrike(*this) : 0;
}
Stat Token::get_power() {
    return _token_ability ? _token_ability->get_power(*this) : 0;
}
std::vector<int> Token::get_targets() {
    return _token_ability ? _token_ability->get_targets(*this) : std::vector<int>{};
}
std::vector<std::string> Token::get_extra_descriptions() {
    return _token_ability ? _token_ability->get_extra_descriptions(*this)
                          : std::vector<std::string>{};
}
std::vector<std::string> Token::get_others() {
    return _token_ability ? _token_ability->get_others() : std::vector<std::string>{};
}
void Token::reset_temporary_buffs() {
    // On a card the temporary buffs stay, so a caller may run this over pieces of any holder.
    if (held_by(HolderKind::card)) return;
    if (_token_ability) _token_ability->reset_temporary_buffs(*this);
}

// ---- Queueing, countdowns and uses ------------------------------------------------------------

void Token::add_events(std::vector<EventPtr> events, const InsertAt& at) {
    // Callers may pass null entries, which are dropped here. If nothing is left, or there is no
    // run to queue on, the call ends without effect.
    std::erase(events, nullptr);
    if (events.empty() || !run_) return;
    for (const EventPtr& event : events)
        if (event->_source_token.is_none()) event->_source_token = as_subject();
    run_->add_event(std::move(events), at);
}

void Token::set_countdown(Stat value, const EventPtr&) {
    // A maximum of 0 means the piece has no countdown. Without this test, setting 0 would complete
    // one that does not exist.
    if (_max_countdown == 0) return;
    run_countdown(value, true, InsertAt::front());
}

// Sets the countdown and, at 0, completes it. A value of -1 counts as 0: with `may_complete` the
// completion is queued at `at`, the ability is told, and a piece with maximum 3 starts again at 3.
// Without `may_complete` it simply rests at 0.
void Token::run_countdown(Stat value, bool may_complete, const InsertAt& at) {
    value = std::max<Stat>(value, 0);
    _countdown = value;
    if (value > 0 || !may_complete) {
        cue(CountdownLabelCue{handle(), "ShowCountdown", value}, true);
        return;
    }
    EventPtr completion = make_event(SOURCE_TYPES::comp, TYPES::trigger);
    completion->_payload = TRIGGER_TYPES::complete_countdown;
    completion->_primary = as_subject();
    completion->_animate = false;
    add_events({std::move(completion)}, at);
    cue(CountdownLabelCue{handle(), "CompleteCountdown", value}, true);
    if (_token_ability) _token_ability->complete_countdown(*this);
    // Refilled last, so the ability sees 0 during its hook. Anything the hook writes to the
    // countdown is replaced here, but a changed maximum takes effect.
    _countdown = _max_countdown;
}

// Uses share the countdown field but are not refilled: at 0 an exhaust trigger goes to the front
// of the queue and the count stays 0. Each further call with 0 or less queues another trigger.
void Token::set_uses(Stat value) {
    value = std::max<Stat>(value, 0);
    _countdown = value;
    cue(CountdownLabelCue{handle(), "ShowCountdown", value}, true);
    if (value > 0) return;
    EventPtr exhaust = make_event(SOURCE_TYPES::appear, TYPES::trigger);
    exhaust->_payload = TRIGGER_TYPES::exhaust;
    exhaust->_primary = as_subject();
    exhaust->_animate = false;
    add_events({std::move(exhaust)}, InsertAt::front());
}

// ---- Look --------------------------------------------------------------------------------------

bool Token::cues_read() const {
    // Callers ask this before they build a cue's strings, so a run whose stage reads no cues skips
    // that work.
    return run_ && run_->stage().reads_cues();
}

void Token::cue(CueBody body, bool wait) {
    if (run_) run_->stage().show(std::move(body), wait);
}

void Token::play(std::string_view name, PieceAnimationCue::Player player, std::string_view unless_playing,
                 std::string_view sound, bool wait) {
    if (!cues_read()) return;
    cue(PieceAnimationCue{handle(), player, std::string(name), std::string(unless_playing), std::string(sound)},
        wait);
}

void Token::report_look() {
    if (!cues_read()) return;
    // Only attackers glow, and only for temporary damage, extra targets or extra multistrike;
    // permanent extra damage does not light them.
    const bool glow =
        has_tag(TAG_TYPES::attack) &&
        (temporary_damage_ != 0 || !_extra_targets.empty() || _extra_multistrike != 0);
    cue(PieceLookCue{handle(), without_blanks(_token_name), _upgraded, !_active, glow, ready_,
                     queued_, hidden_});
}

void Token::status_check() {
    // A countdown piece is ready at 1 or 0, but only on the board or among the persistents: the
    // same piece at 1 on a card is not. Must run again after the countdown, holder or tags change.
    ready_ = _is_ready || (has_tag(TAG_TYPES::countdown) && _countdown <= 1 &&
                           (held_by(HolderKind::board) || held_by(HolderKind::persistents)));
    report_look();
}

void Token::show_text(const std::string& text) {
    if (cues_read()) cue(PieceTextCue{handle(), text});
}

void Token::show_queued(bool flag) {
    queued_ = flag;
    report_look();
}

void Token::show_persistent_value(Stat value) {
    cue(CountdownLabelCue{handle(), value == 0 ? "ShowPersistent" : "Persistent", value}, true);
}

void Token::hide_countdown() {
    cue(CountdownLabelCue{handle(), "HideCountdown", std::nullopt});
}

void Token::return_home() {
    if (auto holder = source.lock()) holder->return_home(*this);
}

void Token::spawn() {
    play("Spawn");
}
void Token::morph() {
    play("Morph", PieceAnimationCue::Player::main, "Spawn", "pop");
}
void Token::act_animation(bool force) {
    // `Spawn` is named as the animation that must not be interrupted; `force` leaves it out, so
    // the piece morphs regardless.
    play("Morph", PieceAnimationCue::Player::main, force ? "" : "Spawn");
}
void Token::idle() {
    play("Idle");
}
void Token::reset() {
    play("RESET");
}
void Token::buff() {
    play("Morph", PieceAnimationCue::Player::main, "", "buff", true);
}
void Token::die() {
    play("Die", PieceAnimationCue::Player::main, "", "die", true);
}
void Token::protected_die() {
    play("Flash", PieceAnimationCue::Player::extra, "", "die");
}
void Token::consumed() {
    play("Die", PieceAnimationCue::Player::main, "", "", true);
}
void Token::attack_animation() {
    play("Attack");
}

// ---- Text --------------------------------------------------------------------------------------

namespace {
std::string translate(const RunContext* run, std::string_view key) {
    // Without a run the key stands in for its translation, so names and descriptions still have
    // some text.
    return run ? run->translate(key) : std::string(key);
}
}  // namespace

// Unlike the registry key, this one keeps blanks: "Sea Crab" gives "TOKEN_SEA CRAB".
std::string Token::translation_key() const {
    // Built in one piece: every log line and label asks for it.
    constexpr std::string_view kPrefix = "TOKEN_";
    std::string key;
    key.reserve(kPrefix.size() + _token_name.size());
    key.append(kPrefix);
    append_capitals(key, _token_name);
    return key;
}

std::string Token::get_local_name() {
    return Utils::get_base_name(translate(run_, translation_key()));
}

std::string Token::get_description() {
    std::string text = _token_ability ? _token_ability->get_description(*this) : std::string();
    // Texts added to the ability follow the description, each translated and in square brackets.
    if (_token_ability)
        for (const std::string& added : _token_ability->_added_text)
            text += " [" + translate(run_, added) + "]";
    return text;
}

std::string Token::get_local_description(
    bool format, const std::vector<std::pair<std::string, std::string>>& overrides) {
    const std::vector<std::string> fields = split_fields(translate(run_, translation_key()));
    // The first field is not used here, so a translation with fewer than two has no description.
    // The upgraded text is taken only when there are exactly three fields and the ability is
    // upgraded.
    if (fields.size() < 2) return "";
    const bool use_upgraded = fields.size() == 3 && _token_ability && _token_ability->_upgraded;
    std::string text = use_upgraded ? fields[2] : fields[1];
    // Overrides go in before the placeholders are filled, so an override's value may itself hold
    // "{DMG}" and have it filled in when `format` is set. They apply in order, each to the result
    // of the one before.
    for (const auto& [placeholder, value] : overrides)
        text = replace_all(std::move(text), placeholder, value);
    if (!format || !_token_ability) return text;
    return fill_placeholders(std::move(text), has_tag(TAG_TYPES::consumeable));
}

// Fills the placeholders one after another. Since "{ATK}" comes first, any of the later ones
// inside the attack description are filled as well.
std::string Token::fill_placeholders(std::string text, bool power_shows_damage) {
    if (!_token_ability) return text;
    const auto fill = [&text](std::string_view placeholder, auto&& make) {
        // The value is made only if the placeholder occurs, which spares the stat reads for texts
        // that do not show them.
        if (text.find(placeholder) != std::string::npos)
            text = replace_all(std::move(text), placeholder, make());
    };
    fill("{ATK}", [this] { return _token_ability->get_attack_description(*this); });
    fill("{PWR}", [this, power_shows_damage] {
        const Stat amount = power_shows_damage ? get_damage() : get_power();
        return marked("@", std::to_string(amount));
    });
    fill("{CNR}", [this] { return translate(run_, "FILLOUT_CNR"); });
    fill("{CDN}", [this] { return std::to_string(_countdown); });
    fill("{DMG}", [this] { return std::to_string(get_damage()); });
    // Shows the ability's stored power, while "{PWR}" shows what get_power or get_damage works
    // out.
    fill("{CNT}", [this] { return std::to_string(_token_ability->_power); });
    return text;
}

// Builds the lines in a fixed order: countdown or uses first, such as "2/3", then damage, infect
// and power. A piece can have several, but at most one power line.
std::vector<EyeLine> Token::stat_eye_lines() {
    std::vector<EyeLine> lines;
    if (!_token_ability) return lines;
    if (has_tag(TAG_TYPES::countdown) || has_tag(TAG_TYPES::uses))
        lines.push_back(
            {std::to_string(_countdown) + "/" + std::to_string(_max_countdown), EyeStat::countdown});
    if (has_tag(TAG_TYPES::attack)) lines.push_back({std::to_string(get_damage()), EyeStat::damage});
    if (has_tag(TAG_TYPES::infect)) lines.push_back({std::to_string(get_damage()), EyeStat::infect});
    // For a food with either tag the power line carries its damage. The `else` keeps a food tagged
    // `buff` from getting a second line with its power.
    if (has_tag(TAG_TYPES::consumeable) &&
        (has_tag(TAG_TYPES::buff) || has_tag(TAG_TYPES::show_buff)))
        lines.push_back({std::to_string(get_damage()), EyeStat::power});
    else if (has_tag(TAG_TYPES::buff))
        lines.push_back({std::to_string(get_power()), EyeStat::power});
    return lines;
}

// ---- Saving ------------------------------------------------------------------------------------

TokenSave Token::save_token(bool parent) const {
    TokenSave save;
    save_token(save, parent);
    return save;
}

// Writes into an existing record, reusing its ability and sub piece storage where present and
// clearing them where this piece has none. Only a parent stores its ability; other pieces find
// theirs again through a reference on loading. Holder and parent links are not stored.
void Token::save_token(TokenSave& save, bool parent) const {
    save.dead = dead;
    save._tier = _tier;
    save._active = _active;
    save._index = _index;
    save._token_name = _token_name;
    save._extra_damage = _extra_damage;
    save._extra_targets = _extra_targets;
    save._extra_multistrike = _extra_multistrike;
    save._extra_base_multistrike = _extra_base_multistrike;
    save._temporary_damage = temporary_damage_;
    save._extra_base_damage = _extra_base_damage;
    save._extra_power = _extra_power;
    save._countdown = _countdown;
    save._max_countdown = _max_countdown;
    save._upgraded = _upgraded;
    save._is_spawnable = _is_spawnable;
    save._extra_base_targets = _extra_base_targets;
    save._extra_data = _extra_data;
    if (parent && _token_ability) {
        if (!save._token_ability) save._token_ability.emplace();
        _token_ability->save_token_ability(*save._token_ability);
    } else {
        save._token_ability.reset();
    }
    if (_sub_token) {
        if (!save._sub_token) save._sub_token = DeepPtr<TokenSave>(TokenSave{});
        // A sub piece is saved without an ability, matching load_token, which loads it as a child.
        _sub_token->save_token(*save._sub_token, false);
    } else {
        save._sub_token = nullptr;
    }
}

// Finds the piece whose ability a loaded child shares. Tier 9 and up goes by name even if
// spawnable, tiers 1 to 8 go by tier number alone, and the rest by name among the spawnables: a
// spawnable of tier 3 is looked up by name, any other piece of tier 3 as the reference of tier 3.
std::shared_ptr<Token> Token::find_parent_token() {
    if (!run_) return nullptr;
    if (_tier >= 9) return run_->get_tier_9_reference(_token_name);
    if (_tier >= 1 && !_is_spawnable) return run_->get_token_reference(_tier);
    return run_->get_spawnable_reference(_token_name);
}

// Restores a piece from its record. Name, tier and the spawnable flag must be in place before the
// reference is looked up, and the pieces serving as references must already have their abilities,
// or a child ends up with one of its own.
void Token::load_token(const TokenSave& save, bool parent) {
    dead = save.dead;
    _tier = save._tier;
    _active = save._active;
    _index = save._index;
    _token_name = save._token_name;
    _extra_damage = save._extra_damage;
    _extra_targets = save._extra_targets;
    _extra_multistrike = save._extra_multistrike;
    _extra_base_multistrike = save._extra_base_multistrike;
    // Stored as saved: the raise rule is for raises during play, not for restoring one.
    temporary_damage_ = save._temporary_damage;
    _extra_base_damage = save._extra_base_damage;
    _extra_power = save._extra_power;
    _countdown = save._countdown;
    _max_countdown = save._max_countdown;
    _upgraded = save._upgraded;
    _is_spawnable = save._is_spawnable;
    _extra_base_targets = save._extra_base_targets;
    _extra_data = save._extra_data;
    _local_name = get_local_name();

    std::shared_ptr<Token> reference = parent ? nullptr : find_parent_token();
    // A reference that is this very piece, or has no ability, cannot supply one, so such a child
    // takes the branch below.
    if (!parent && reference && reference.get() != this && reference->_token_ability) {
        _token_ability = reference->_token_ability;
        _parent_token = reference;
    } else {
        // A parent makes its own ability; so does a child whose reference cannot be found (a
        // piece loaded outside a run), which the console reports.
        if (!parent)
            console_line("No reference for loaded piece \"" + _token_name +
                         "\"; it gets an ability of its own");
        const AbilityFamily family = ability_family();
        setup_ability_from_registry(family);
        if (family != AbilityFamily::token) {
            // A persistent's ability rebuilds its run state here, so it must know its run.
            _token_ability->property_setup(*this);
            _token_ability->resetup(*this);
        }
        std::vector<TAG_TYPES> foreign;
        if (parent && save._token_ability)
            foreign = listener_tags_not_of_kind(*_token_ability, family, _token_name, *save._token_ability);
        // One foreign listener tag refuses the whole ability record, not just that tag. The new
        // ability then keeps only the saved edition and builds the rest through initialize.
        if (parent && save._token_ability && foreign.empty()) {
            _token_ability->load_token_ability(*save._token_ability);
        } else {
            if (!foreign.empty()) {
                std::string names;
                for (const TAG_TYPES tag : foreign) names += (names.empty() ? "" : ", ") + std::string(to_string(tag));
                console_line("Saved ability of \"" + _token_name + "\" is refused: its kind never has the tag " +
                             names + "; the kind starts afresh");
            } else if (parent) {
                console_line("Saved parent \"" + _token_name + "\" has no ability record");
            }
            // Set before initialize, which builds the ability for the edition the flag names.
            _token_ability->_upgraded = save._upgraded;
            _token_ability->initialize();
        }
        // A piece with its own ability is its own parent. The link is set only if a shared pointer
        // owns the piece.
        if (auto self = weak_from_this().lock()) _parent_token = self;
    }

    if (save._sub_token) {
        auto sub = std::make_shared<Token>(run_);
        sub->load_token(*save._sub_token, false);
        change_sub_token(std::move(sub));
    } else {
        // Drops a sub piece left from before the load, so the piece matches its record.
        change_sub_token(nullptr);
    }

    // Comes after the ability is chosen, as upgraded compares the saved flag with the ability's
    // and rebuilds only on a difference.
    upgraded(save._upgraded);
    activate(save._active);
    _token_ability->property_setup(*this);
    // Needs the loaded countdown and the ability's tags, so it closes the load.
    status_check();
}

}  // namespace tierfall
